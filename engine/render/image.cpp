#include "engine/render/image.h"

#include <algorithm>
#include <cmath>

namespace vr {

static uint8_t to_byte(float c) { return static_cast<uint8_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f)); }

Image::Image(int width, int height, Color fill_color) {
  raw_.width = std::max(0, width);
  raw_.height = std::max(0, height);
  raw_.pixels.resize(static_cast<size_t>(raw_.width) * raw_.height * 4);
  fill(fill_color);
}

void Image::set_pixel(int x, int y, Color c) {
  if (x < 0 || y < 0 || x >= raw_.width || y >= raw_.height) return;
  uint8_t* p = &raw_.pixels[(static_cast<size_t>(y) * raw_.width + x) * 4];
  p[0] = to_byte(c.r);
  p[1] = to_byte(c.g);
  p[2] = to_byte(c.b);
  p[3] = to_byte(c.a);
}

Color Image::get_pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= raw_.width || y >= raw_.height) return Color(0, 0, 0, 0);
  const uint8_t* p = &raw_.pixels[(static_cast<size_t>(y) * raw_.width + x) * 4];
  return Color(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f);
}

void Image::fill(Color c) {
  uint8_t b[4] = {to_byte(c.r), to_byte(c.g), to_byte(c.b), to_byte(c.a)};
  for (size_t i = 0; i < raw_.pixels.size(); i += 4) std::copy(b, b + 4, &raw_.pixels[i]);
}

bool Image::load(const std::string& path) {
  Rgba8Image img;
  if (!read_image(path, img)) {
    raw_ = Rgba8Image();
    return false;
  }
  raw_ = std::move(img);
  return true;
}

}  // namespace vr
