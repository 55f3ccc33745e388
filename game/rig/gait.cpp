#include "game/rig/gait.h"

#include <algorithm>
#include <cmath>

namespace game {

using vr::vec3;

namespace {

GaitShape mix(const GaitShape& a, const GaitShape& b, float w) {
  auto m = [w](float x, float y) { return x + (y - x) * w; };
  return {m(a.stance, b.stance), m(a.stride, b.stride), m(a.lift, b.lift), m(a.dip, b.dip), m(a.rise, b.rise)};
}

float hump(float x, float a, float b, float c, float d) { return vr::ramp(x, a, b) * (1.0f - vr::ramp(x, c, d)); }

}  // namespace

GaitShape walk_shape() { return {0.62f, 0.8f, 0.13f, 0.01f, 0.0f}; }

GaitShape run_shape(float v) {
  constexpr GaitShape JOG = {0.36f, 0.75f, 0.31f, 0.055f, 0.045f};
  constexpr GaitShape SPRINT = {0.22f, 0.84f, 0.49f, 0.07f, 0.078f};
  GaitShape g = mix(JOG, SPRINT, vr::ramp(v, 3.6f, 7.5f));
  // At the run's own speeds a foot is down for ever less of the cycle; otherwise the
  // legs would have to turn over faster still to keep pace with the ground.
  g.stance -= 0.06f * vr::ramp(v, 13.0f, 24.0f);
  return g;
}

FootPlace foot_place(const GaitShape& g, float u, float half, float lift, float speed, float cycle) {
  FootPlace f;
  if (u < g.stance) {
    f.z = half * (1.0f - 2.0f * u / g.stance);  // even pace backward: the ground passing under
    f.down = true;
    return f;
  }
  const float w = (u - g.stance) / std::max(1e-3f, 1.0f - g.stance);
  // Leaves and meets the ground moving back at some of the ground's pace, so the foot
  // does not stop dead under the body; a little heel kick behind, a reach ahead.
  const float m = -0.35f * speed * (1.0f - g.stance) * cycle;
  const float w2 = w * w, w3 = w2 * w;
  f.z = -half * (2 * w3 - 3 * w2 + 1) + m * (w3 - 2 * w2 + w) + half * (3 * w2 - 2 * w3) + m * (w3 - w2);
  f.y = lift * std::pow(std::sin(vr::PI * w), 0.7f);
  // The toe points down as the foot leaves, and comes up to meet the ground.
  f.pitch = 26.0f * hump(w, 0.0f, 0.15f, 0.3f, 0.6f) - 9.0f * vr::ramp(w, 0.7f, 0.95f);
  return f;
}

LegAngles solve_leg(float dz, float dy, float a, float b) {
  const float d = std::clamp(std::hypot(dz, dy), std::fabs(a - b) + 1e-3f, (a + b) * 0.9995f);
  const float aim = std::atan2(dz, -dy);
  const float at_hip = std::acos(std::clamp((a * a + d * d - b * b) / (2 * a * d), -1.0f, 1.0f));
  const float at_knee = std::acos(std::clamp((a * a + b * b - d * d) / (2 * a * b), -1.0f, 1.0f));
  LegAngles out;
  out.thigh = -vr::rad_to_deg(aim + at_hip);
  out.knee = vr::rad_to_deg(vr::PI - at_knee);
  return out;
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
