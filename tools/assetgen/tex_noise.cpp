/*
 * Builds repeating noise from an integer hash of lattice coordinates and keeps no state, so equal
 * arguments give equal results. Lattice indices are wrapped by the period before they are hashed,
 * which makes opposite edges meet, and fbm doubles the period along with the frequency to preserve
 * that. The period must be positive, since wrapping divides by it.
 */
#include "tools/assetgen/tex_noise.h"

#include <algorithm>
#include <cmath>

namespace tex {

namespace {
// The remainder takes the sign of i, so negatives need the addition: i = -1 with period 4 gives
// -1, then 3.
int wrap(int i, int period) { return ((i % period) + period) % period; }
float fade(float t) { return t * t * (3.0f - 2.0f * t); }
}  // namespace

uint32_t hash(int x, int y, uint32_t seed) {
  uint32_t h = seed * 0x9E3779B1u ^ static_cast<uint32_t>(x) * 0x85EBCA77u ^ static_cast<uint32_t>(y) * 0xC2B2AE3Du;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return h;
}

// Keeps the top 24 bits, which a float holds exactly; a full 32-bit value could round up and give
// 1.
float hashf(int x, int y, uint32_t seed) { return static_cast<float>(hash(x, y, seed) >> 8) / 16777216.0f; }
float hashf(int x, uint32_t seed) { return hashf(x, 0x5bd1e995, seed); }

float value_noise(float x, float y, uint32_t seed, int period) {
  float fx = std::floor(x), fy = std::floor(y);
  int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
  float tx = fade(x - fx), ty = fade(y - fy);
  auto v = [&](int dx, int dy) { return hashf(wrap(ix + dx, period), wrap(iy + dy, period), seed); };
  float a = v(0, 0) + (v(1, 0) - v(0, 0)) * tx;
  float b = v(0, 1) + (v(1, 1) - v(0, 1)) * tx;
  return a + (b - a) * ty;
}

float fbm(float x, float y, uint32_t seed, int period, int octaves) {
  float sum = 0, weight = 1, total = 0;
  for (int o = 0; o < octaves; ++o) {
    sum += value_noise(x, y, seed + static_cast<uint32_t>(o) * 101u, period) * weight;
    total += weight;
    x *= 2;
    y *= 2;
    period *= 2;
    weight *= 0.5f;
  }
  return sum / total;
}

Cell voronoi(float x, float y, uint32_t seed, int period, float jitter) {
  int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
  Cell c;
  c.f1 = c.f2 = 1e9f;
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      int cx = ix + dx, cy = iy + dy;
      int wx = wrap(cx, period), wy = wrap(cy, period);
      // The unwrapped cell places the point beside the sample while the wrapped one picks its
      // jitter, so distances stay right across the seam.
      float px = static_cast<float>(cx) + 0.5f + (hashf(wx, wy, seed) - 0.5f) * jitter;
      float py = static_cast<float>(cy) + 0.5f + (hashf(wx, wy, seed + 7u) - 0.5f) * jitter;
      vr::vec2 off(x - px, y - py);
      float d = glm::length(off);
      if (d < c.f1) {
        c.f2 = c.f1;
        c.f1 = d;
        c.id = hash(wx, wy, seed + 13u);
        c.offset = off;
      } else if (d < c.f2) {
        c.f2 = d;
      }
    }
  return c;
}

float smoothstep(float a, float b, float x) {
  float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

float fract(float x) { return x - std::floor(x); }

}  // namespace tex
