#pragma once
// Image: RGBA8 pixels built in memory or loaded from PNG/JPEG, turned into textures.

#include <string>

#include "engine/core/color.h"
#include "engine/core/image_io.h"

namespace vr {

class Image {
 public:
  Image() = default;
  Image(int width, int height, Color fill = Color(0, 0, 0, 0));
  explicit Image(Rgba8Image raw) : raw_(std::move(raw)) {}

  int width() const { return raw_.width; }
  int height() const { return raw_.height; }
  bool empty() const { return raw_.empty(); }

  // Out-of-range coordinates are ignored on set and read as transparent black.
  void set_pixel(int x, int y, Color c);
  Color get_pixel(int x, int y) const;
  void fill(Color c);

  // False (one warning line) when missing or unreadable; the image is left empty.
  bool load(const std::string& path);
  bool save_png(const std::string& path) const { return write_png(path, raw_); }

  const Rgba8Image& raw() const { return raw_; }
  Rgba8Image& raw() { return raw_; }

 private:
  Rgba8Image raw_;
};

// The picture at half its width and height (at least 1 each; an odd last row or column
// is left out): each pixel the mean of the 2x2 block it covers, as a GPU builds its mip
// levels. With `srgb` the colour channels of a four-channel picture are sRGB encoded
// and averaged as light (decoded, averaged, encoded again); alpha is averaged as is.
Rgba8Image half_size(const Rgba8Image& img, bool srgb = false);

}  // namespace vr
