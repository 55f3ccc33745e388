/*
 * Builds, edits and loads pictures held as rows of bytes, and makes the halved copies that stand
 * in for left-out mip levels. Pixel access and fill() turn 0-1 colours into bytes through
 * to_byte() and count on four channels, whereas half_size() follows the channel count of its
 * input. Loading swaps the whole picture at once.
 */
#include "engine/render/image.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/render/color_math.h"

namespace vr {

// Clamps before rounding, so 1.7 gives 255 rather than wrapping round, and 0.5 gives 128.
static uint8_t to_byte(float c) { return static_cast<uint8_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f)); }

Image::Image(int width, int height, Color fill_color) {
  raw_.width = std::max(0, width);
  raw_.height = std::max(0, height);
  // The cast comes first so that the product is worked out in size_t and a large picture does not
  // overflow int.
  raw_.pixels.resize(static_cast<size_t>(raw_.width) * raw_.height * 4);
  fill(fill_color);
}

void Image::set_pixel(int x, int y, Color c) {
  if (x < 0 || y < 0 || x >= raw_.width || y >= raw_.height) return;
  // At width 10, pixel (3, 2) is number 23 and starts at byte 92.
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
  // Reads into a local picture first; a failed load leaves raw_ empty instead of keeping the
  // previous picture.
  if (!read_image(path, img)) {
    raw_ = Rgba8Image();
    return false;
  }
  raw_ = std::move(img);
  return true;
}

Rgba8Image half_size(const Rgba8Image& img, bool srgb) {
  Rgba8Image out;
  if (img.empty()) return out;
  const int ch = img.channels;
  out.channels = ch;
  out.width = std::max(1, img.width / 2);
  out.height = std::max(1, img.height / 2);
  out.pixels.resize(static_cast<size_t>(out.width) * out.height * ch);
  const auto at = [&](int x, int y, int c) {
    return static_cast<unsigned>(img.pixels[(static_cast<size_t>(y) * img.width + x) * ch + c]);
  };
  const bool as_light = srgb && ch == 4;
  // Filled on the first call and kept, so decoding a byte is a lookup rather than a curve
  // evaluation for each sample.
  static const std::array<float, 256> linear = [] {
    std::array<float, 256> t{};
    for (int i = 0; i < 256; ++i) t[static_cast<size_t>(i)] = srgb_to_linear(static_cast<float>(i) / 255.0f);
    return t;
  }();
  for (int y = 0; y < out.height; ++y) {
    // The clamp matters when a side is 1: both rows are then row 0, counted twice. At height 5 the
    // output has 2 rows, read from rows 0 to 3.
    const int y0 = std::min(2 * y, img.height - 1), y1 = std::min(2 * y + 1, img.height - 1);
    for (int x = 0; x < out.width; ++x) {
      const int x0 = std::min(2 * x, img.width - 1), x1 = std::min(2 * x + 1, img.width - 1);
      uint8_t* p = &out.pixels[(static_cast<size_t>(y) * out.width + x) * ch];
      for (int c = 0; c < ch; ++c) {
        if (as_light && c < 3) {
          // Two black and two white samples average to 0.5 in light, which encodes to about 188;
          // averaging the bytes would give 128 and darken fine detail.
          const float mean = 0.25f * (linear[at(x0, y0, c)] + linear[at(x1, y0, c)] + linear[at(x0, y1, c)] +
                                      linear[at(x1, y1, c)]);
          p[c] = static_cast<uint8_t>(std::lround(std::clamp(linear_to_srgb(mean), 0.0f, 1.0f) * 255.0f));
        } else {
          // Adding 2 rounds to nearest: 10, 10, 11 and 11 sum to 42 and give 11.
          p[c] = static_cast<uint8_t>((at(x0, y0, c) + at(x1, y0, c) + at(x0, y1, c) + at(x1, y1, c) + 2) / 4);
        }
      }
    }
  }
  return out;
}

}  // namespace vr
