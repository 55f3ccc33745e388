/*
 * Paints a black square whose alpha alone carries the spot, working out each texel from its
 * distance to the centre.
 */
#include "game/world/soft_disc.h"

#include <algorithm>
#include <cmath>

namespace game {

vr::Image soft_disc_image(const SoftDisc& disc) {
  const int px = std::max(1, disc.px);
  const float middle = (static_cast<float>(px) - 1.0f) * 0.5f;
  const float c = disc.centre < 0.0f ? middle : disc.centre;
  const float r = disc.radius < 0.0f ? middle : disc.radius;
  const bool smooth = disc.falloff == SoftDisc::Falloff::Smooth;
  vr::Image img(px, px, vr::Color(0, 0, 0, 0));
  for (int y = 0; y < px; ++y)
    for (int x = 0; x < px; ++x) {
      // A one-texel image has radius 0; d is then 0, which avoids the division and gives full
      // peak.
      const float d = r > 0.0f ? std::hypot(static_cast<float>(x) - c, static_cast<float>(y) - c) / r : 0.0f;
      const float t = std::clamp(1.0f - d, 0.0f, 1.0f);
      // Halfway out, t = 0.5 gives 0.5 of the peak when smooth and 0.25 when square.
      img.set_pixel(x, y, vr::Color(0, 0, 0, disc.peak * t * t * (smooth ? 3.0f - 2.0f * t : 1.0f)));
    }
  return img;
}

}  // namespace game
