/*
 * Holds a grid of texels that a callback paints, and turns it into image files or into a second
 * canvas of normals. Colour and height are set together, but only colour reaches a file: both save
 * methods pack it through bytes. For a normal map the slopes of the height become the colours of a
 * new canvas, which is then saved the same way.
 */
#include "tools/assetgen/tex_canvas.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace tex {

Canvas::Canvas(int width, int height) : w_(width), h_(height), texels_(static_cast<size_t>(width) * height) {}

void Canvas::fill(const std::function<Texel(float, float)>& f) {
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x)
      at(x, y) = f((static_cast<float>(x) + 0.5f) / static_cast<float>(w_),
                   (static_cast<float>(y) + 0.5f) / static_cast<float>(h_));
}

Canvas Canvas::normal_map(float strength) const {
  Canvas out(w_, h_);
  // Adding the size before the remainder keeps -1 from staying negative: with a width of 256, x =
  // -1 reads column 255 and x = 256 reads column 0.
  auto h = [&](int x, int y) { return at((x + w_) % w_, (y + h_) % h_).height; };
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      float dx = (h(x + 1, y) - h(x - 1, y)) * 0.5f;
      // Rows run downward while the normal map's +y points up the picture.
      float dup = (h(x, y - 1) - h(x, y + 1)) * 0.5f;
      vec3 n = glm::normalize(vec3(-dx * strength, -dup * strength, 1.0f));
      // Moves each component from -1..1 to 0..1, so level ground, (0, 0, 1), becomes (0.5, 0.5,
      // 1).
      out.at(x, y).color = n * 0.5f + vec3(0.5f);
    }
  return out;
}

std::vector<uint8_t> Canvas::bytes(int channels) const {
  std::vector<uint8_t> b(static_cast<size_t>(w_) * h_ * channels);
  size_t i = 0;
  for (const Texel& t : texels_) {
    for (int c = 0; c < 3; ++c) b[i++] = static_cast<uint8_t>(std::lround(std::clamp(t.color[c], 0.0f, 1.0f) * 255.0f));
    if (channels == 4) b[i++] = 255;
  }
  return b;
}

bool Canvas::save_png(const std::string& path) const {
  auto b = bytes(3);
  if (stbi_write_png(path.c_str(), w_, h_, 3, b.data(), w_ * 3)) return true;
  vr::log_warn("assetgen: cannot write " + path);
  return false;
}

bool Canvas::save_jpg(const std::string& path, int quality) const {
  auto b = bytes(3);
  if (stbi_write_jpg(path.c_str(), w_, h_, 3, b.data(), quality)) return true;
  vr::log_warn("assetgen: cannot write " + path);
  return false;
}

bool save_pair_png(const Canvas& c, const std::string& base, float normal_strength) {
  return c.save_png(base + ".png") && c.normal_map(normal_strength).save_png(base + "_n.png");
}

}  // namespace tex
