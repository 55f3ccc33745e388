#pragma once
// Reading and writing RGBA8 pictures (PNG/JPEG in, PNG out) through stb.

#include <cstdint>
#include <string>
#include <vector>

namespace vr {

struct Rgba8Image {
  int width = 0;
  int height = 0;
  // 4 (RGBA), or 1 for a picture of one channel (red) such as the glyph atlas, which
  // then takes a quarter of the memory here and on the GPU.
  int channels = 4;
  std::vector<uint8_t> pixels;  // rows top to bottom, `channels` bytes a pixel

  bool empty() const { return width <= 0 || height <= 0; }
};

// False (with one warning line) when the file is missing or not a picture.
bool read_image(const std::string& path, Rgba8Image& out);
bool decode_image(const uint8_t* data, size_t size, Rgba8Image& out);
// A picture's size from its header alone, before committing memory to its pixels.
bool image_dimensions(const uint8_t* data, size_t size, int& width, int& height);
bool write_png(const std::string& path, const Rgba8Image& img);

}  // namespace vr
