#pragma once
// Signed distances of flat shapes for painting texture layouts in metres: negative
// inside, positive outside.

#include <algorithm>
#include <cmath>
#include <functional>

#include "tools/assetgen/tex_canvas.h"

namespace tex {

// A rectangle from (x0, y0) to (x1, y1) with rounded corners of radius r.
inline float rect_sd(vec2 p, vec2 lo, vec2 hi, float r = 0.0f) {
  vec2 c = (lo + hi) * 0.5f, h = (hi - lo) * 0.5f - vec2(r);
  vec2 q = glm::abs(p - c) - h;
  return glm::length(glm::max(q, vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

inline float circle_sd(vec2 p, vec2 c, float r) { return glm::length(p - c) - r; }

// 1 inside, 0 outside, with an edge `soft` wide.
inline float inside(float sd, float soft = 0.004f) { return 1.0f - std::clamp(sd / soft + 0.5f, 0.0f, 1.0f); }

inline vec3 mix3(vec3 a, vec3 b, float t) { return a + (b - a) * t; }

// Fills a canvas that covers `size` metres; f gets the position in metres with y up
// from the bottom edge.
inline void fill_metres(Canvas& c, vec2 size, const std::function<Texel(vec2 p)>& f) {
  c.fill([&](float u, float v) { return f(vec2(u * size.x, (1.0f - v) * size.y)); });
}

}  // namespace tex
