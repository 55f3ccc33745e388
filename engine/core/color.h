#pragma once
// Colour with channels 0-1; tints above 1 brighten.

#include <string>

namespace vr {

struct Color {
  float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

  // Each channel moves the fraction f toward 1 (alpha kept).
  Color lightened(float f) const;
  // Each channel multiplied by 1 - f (alpha kept).
  Color darkened(float f) const;
  Color with_alpha(float alpha) const { return Color(r, g, b, alpha); }

  // "rrggbbaa", each channel clamped to 0-1 and rounded to 8 bits.
  std::string to_hex8() const;
  // Accepts "rrggbb" or "rrggbbaa", with or without a leading '#'. False on bad input.
  static bool from_hex(const std::string& hex, Color& out);

  bool operator==(const Color& o) const = default;
};

Color lerp(const Color& a, const Color& b, float t);

}  // namespace vr
