/*
 * Blends colours and converts them to and from hex text, one byte per channel. Blending leaves
 * channels above 1 as they are, while writing text clamps them.
 */
#include "engine/core/color.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vr {

Color Color::lightened(float f) const {
  return Color(r + (1.0f - r) * f, g + (1.0f - g) * f, b + (1.0f - b) * f, a);
}

Color Color::darkened(float f) const { return Color(r * (1.0f - f), g * (1.0f - f), b * (1.0f - f), a); }

// Clamped before rounding, so the result always fits two hex digits: 0.5 becomes 127.5, then 128,
// written as 80.
static int to_byte(float c) { return static_cast<int>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f)); }

std::string Color::to_hex8() const {
  char buf[9];
  std::snprintf(buf, sizeof buf, "%02x%02x%02x%02x", to_byte(r), to_byte(g), to_byte(b), to_byte(a));
  return buf;
}

static int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool Color::from_hex(const std::string& hex, Color& out) {
  size_t start = (!hex.empty() && hex[0] == '#') ? 1 : 0;
  size_t n = hex.size() - start;
  if (n != 6 && n != 8) return false;
  // Six digits fill only three channels, so alpha keeps this 1.
  float ch[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < n / 2; ++i) {
    int hi = hex_digit(hex[start + 2 * i]), lo = hex_digit(hex[start + 2 * i + 1]);
    if (hi < 0 || lo < 0) return false;
    ch[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  // Written only once every digit has parsed: on failure the caller's colour is unchanged.
  out = Color(ch[0], ch[1], ch[2], ch[3]);
  return true;
}

Color lerp(const Color& a, const Color& b, float t) {
  return Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t);
}

}  // namespace vr
