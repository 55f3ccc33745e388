#include "game/rig/gait.h"

#include <algorithm>
#include <cmath>

namespace game {

using vr::vec3;

LegAngles leg_cycle(float t01, float sf, float s_max, const LegGeometry& leg) {
  constexpr float STANCE_KNEE = 6.0f;
  // Ankle offset = reach * sin(thigh - lean): the bent knee adds a constant lean.
  float reach = leg.rod, lean = 0.0f;
  if (leg.thigh > 0.0f && leg.shin > 0.0f) {
    const float k = vr::deg_to_rad(STANCE_KNEE);
    const float fwd = leg.thigh + leg.shin * std::cos(k), side = leg.shin * std::sin(k);
    reach = std::hypot(fwd, side);
    lean = std::atan2(side, fwd);
  }
  auto thigh_for = [&](float offset) {
    return vr::rad_to_deg(std::asin(std::clamp(offset / reach, -1.0f, 1.0f)) + lean);
  };
  const float sweep = leg.rod * s_max;
  LegAngles a;
  if (t01 < sf) {
    const float u = t01 / sf;
    a.thigh = thigh_for(sweep * (1.0f - 2.0f * u));
    a.knee = STANCE_KNEE;
    a.foot = -7.0f * (1.0f - u) + 24.0f * std::max(0.0f, u - 0.74f) / 0.26f;
  } else {
    const float w = (t01 - sf) / std::max(0.001f, 1.0f - sf);
    const float back = thigh_for(-sweep), front = thigh_for(sweep);
    const float sw = std::sin(vr::PI * w);
    a.thigh = back + (front - back) * w * w * (3.0f - 2.0f * w);
    a.knee = 8.0f + 52.0f * sw;
    a.foot = -6.0f - 18.0f * sw;
  }
  return a;
}

LegAngles gait_keys(float t, float amp) {
  struct Key {
    float t, thigh, knee, foot;
  };
  static const Key keys[] = {{0.0f, 24, 6, 0},   {0.12f, 15, 15, -12}, {0.3f, -1, 4, 0},   {0.5f, -17, 8, 0},
                             {0.6f, -13, 36, 10}, {0.72f, 7, 60, 26},  {0.86f, 21, 30, -4}, {1.0f, 24, 6, -12}};
  constexpr int n = static_cast<int>(sizeof keys / sizeof keys[0]);
  int seg = n - 2;  // beyond the second-last key: the last pair
  for (int i = 0; i + 1 < n; ++i)
    if (keys[i + 1].t >= t) {
      seg = i;
      break;
    }
  const Key& a = keys[seg];
  const Key& b = keys[seg + 1];
  const float u = vr::ramp(t, a.t, b.t);
  LegAngles out;
  out.thigh = (a.thigh + (b.thigh - a.thigh) * u) * amp;
  out.knee = (a.knee + (b.knee - a.knee) * u) * amp;
  out.foot = a.foot + (b.foot - a.foot) * u;
  return out;
}

ArmSwing arm_swing(float tl, float tr) {
  ArmSwing s;
  s.arm_l = vec3(0.62f * tr, 0, -7.0f - 0.05f * std::abs(tr));
  s.arm_r = vec3(0.62f * tl, 0, 7.0f + 0.05f * std::abs(tl));
  s.fore_l = vec3(-19.0f - 1.15f * std::max(0.0f, tr) - 0.35f * std::max(0.0f, -tr), 0, 0);
  s.fore_r = vec3(-19.0f - 1.15f * std::max(0.0f, tl) - 0.35f * std::max(0.0f, -tl), 0, 0);
  return s;
}

}  // namespace game
