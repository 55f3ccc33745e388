#pragma once
// Keys of the material caches: colours at 8 bits a channel, numbers at a fixed number
// of decimals, so requests that differ only by float noise share one material.

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/color.h"

namespace game::cache_key {

// "rrggbbaa"-like, but channels above 1 are kept (a tint of 1.25 must not collide with
// one of 1.3 the way a clamped hex colour would).
inline std::string color(const vr::Color& c) {
  auto q = [](float v) { return std::lround(static_cast<double>(v) * 255.0); };
  char buf[64];
  std::snprintf(buf, sizeof buf, "%02lx%02lx%02lx%02lx", q(c.r), q(c.g), q(c.b), q(c.a));
  return buf;
}

// The value rounded to `decimals` places, as a whole number of those units.
inline std::string number(float v, int decimals) {
  double scale = std::pow(10.0, decimals);
  return std::to_string(std::lround(static_cast<double>(v) * scale));
}

}  // namespace game::cache_key
