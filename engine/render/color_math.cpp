/*
 * Converts between sRGB and linear light and maps HDR values to the 0-1 range through a filmic
 * curve scaled by its value at white.
 */
#include "engine/render/color_math.h"

#include <algorithm>
#include <cmath>

namespace vr {

float srgb_to_linear(float c) {
  return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

float linear_to_srgb(float c) {
  c = std::max(c, 0.0f);
  return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}

vec3 srgb_to_linear(const Color& c) { return vec3(srgb_to_linear(c.r), srgb_to_linear(c.g), srgb_to_linear(c.b)); }

float filmic_curve(float x) {
  const float A = 0.22f, B = 0.30f, C = 0.10f, D = 0.20f, E = 0.01f, F = 0.30f;
  // Subtracting E / F makes the curve 0 at x = 0, where the fraction is D * E / (D * F).
  return (x * (A * x + C * B) + D * E) / (x * (A * x + B) + D * F) - E / F;
}

float filmic_tonemap(float hdr, float exposure, float white) {
  // The floor keeps the divisor above zero.
  float w = filmic_curve(std::max(white, 1e-3f));
  return std::clamp(filmic_curve(std::max(hdr * exposure, 0.0f)) / w, 0.0f, 1.0f);
}

}  // namespace vr
