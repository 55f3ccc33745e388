/*
 * Computes how an omni light's strength falls with distance, down to zero at its range.
 */
#include "engine/render/light.h"

#include <algorithm>

namespace vr {

float omni_attenuation(float d, float range) {
  if (range <= 0.0f || d >= range) return 0.0f;
  float x = d / range;
  float f = std::max(0.0f, 1.0f - x * x * x * x);
  return f * f / std::max(d, 1e-4f);
}

}  // namespace vr
