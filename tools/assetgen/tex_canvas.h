#pragma once
// Texture canvases for the generated textures: a linear colour and a height per texel,
// filled by a function of the texel's position, written as PNG or JPEG, with tangent
// space normal maps (OpenGL convention, +y up in the picture) derived from the heights.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace tex {

using vr::vec2;
using vr::vec3;

struct Texel {
  vec3 color{0.5f};  // 0-1, written as sRGB-encoded bytes as they are
  float height = 0.5f;
};

class Canvas {
 public:
  Canvas(int width, int height);
  int width() const { return w_; }
  int height() const { return h_; }

  // Calls f(u, v) at every texel centre, u and v in [0, 1) with v = 0 at the top row.
  void fill(const std::function<Texel(float u, float v)>& f);
  Texel& at(int x, int y) { return texels_[static_cast<size_t>(y) * w_ + x]; }
  const Texel& at(int x, int y) const { return texels_[static_cast<size_t>(y) * w_ + x]; }

  // The normal map of the height field; `strength` scales the slopes (height units per
  // texel). Edges wrap, so a tiling texture gets a tiling normal map.
  Canvas normal_map(float strength) const;

  bool save_png(const std::string& path) const;
  bool save_jpg(const std::string& path, int quality = 90) const;

 private:
  std::vector<uint8_t> bytes(int channels) const;
  int w_, h_;
  std::vector<Texel> texels_;
};

// Writes the colour map as "<base>.png" and its normal map as "<base>_n.png".
bool save_pair_png(const Canvas& c, const std::string& base, float normal_strength);

}  // namespace tex
