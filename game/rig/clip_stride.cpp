/*
 * Measures how well feet keep pace with the ground, working on sampled foot positions. One
 * function poses a clip's skeleton at even times and turns the backward travel of the planted foot
 * into a speed. The others compare foot velocities with a given ground speed; the overload without
 * flags works out which foot is down and hands over to the one that takes them. Both ways of
 * finding a planted foot use the lower foot and the same height band.
 */
#include "game/rig/clip_stride.h"

#include <algorithm>
#include <vector>

namespace game {

float clip_ground_speed(const vr::Skeleton3D& sk, const vr::Clip& clip, int left_foot, int right_foot) {
  const int n = sk.bone_count();
  if (left_foot < 0 || right_foot < 0 || left_foot >= n || right_foot >= n || clip.length <= 0.0f) return 0.0f;
  // One slot per bone, holding its rotation track or null for the rest pose. If two tracks name
  // the same bone, the later one wins.
  std::vector<const vr::Track*> track(static_cast<size_t>(n), nullptr);
  for (const vr::Track& t : clip.tracks) {
    if (t.type != vr::TrackType::Rotation3D || !t.valid() || t.key_count() == 0) continue;
    const int b = sk.find_bone(t.sub_name());
    if (b >= 0) track[static_cast<size_t>(b)] = &t;
  }
  constexpr int SAMPLES = 120;
  const float dt = clip.length / SAMPLES;
  std::vector<vr::mat4> global(static_cast<size_t>(n));
  std::vector<char> done(static_cast<size_t>(n));
  std::vector<vr::vec3> left, right;
  // The end is included, so 121 poses bound 120 intervals of dt.
  for (int i = 0; i <= SAMPLES; ++i) {
    const float t = dt * static_cast<float>(i);
    std::fill(done.begin(), done.end(), 0);
    // Bones in any order: a bone is placed once its parent is.
    auto place = [&](auto&& self, int b) -> const vr::mat4& {
      const size_t k = static_cast<size_t>(b);
      // Each bone is worked out once per sample; the second foot reuses the ancestors it shares
      // with the first.
      if (done[k]) return global[k];
      vr::mat4 local = sk.bone_rest(b);
      if (const vr::Track* tr = track[k]) {
        // The cast below replaces the whole matrix, so the rest offset is saved first and put back
        // to keep the bone's length.
        const vr::vec3 at(local[3]);
        local = glm::mat4_cast(tr->sample_rotation(t));
        local[3] = vr::vec4(at, 1.0f);
      }
      const int p = sk.bone_parent(b);
      global[k] = p >= 0 ? self(self, p) * local : local;
      done[k] = 1;
      return global[k];
    };
    left.emplace_back(place(place, left_foot)[3]);
    right.emplace_back(place(place, right_foot)[3]);
  }
  float low = 1e9f;
  for (size_t i = 0; i < left.size(); ++i) low = std::min({low, left[i].y, right[i].y});
  double travel = 0.0;
  int steps = 0;
  for (size_t i = 1; i < left.size(); ++i) {
    const bool l0 = left[i - 1].y <= right[i - 1].y, l1 = left[i].y <= right[i].y;
    // When the lower foot changes within an interval, neither foot carries it throughout, so the
    // interval is dropped.
    if (l0 != l1) continue;
    const vr::vec3 a = l1 ? left[i - 1] : right[i - 1], b = l1 ? left[i] : right[i];
    if (a.y > low + PLANTED_BAND || b.y > low + PLANTED_BAND) continue;
    // Positive when the foot moves toward -z. A foot going from z = 0.10 to 0.08 in 0.005 s adds
    // 0.02, a pace of 4 m/s.
    travel += a.z - b.z;
    ++steps;
  }
  if (steps == 0 || travel <= 0.0) return 0.0f;
  // Divides by planted time alone, so airborne intervals do not dilute the speed.
  return static_cast<float>(travel / (steps * static_cast<double>(dt)));
}

FootSlip foot_slip(const std::vector<vr::vec3>& left, const std::vector<vr::vec3>& right, float dt, float speed) {
  const size_t n = std::min(left.size(), right.size());
  float low = 1e9f;
  for (size_t i = 0; i < n; ++i) low = std::min({low, left[i].y, right[i].y});
  // The lower foot is down while it is within the band of the lowest point.
  std::vector<bool> down_l(n), down_r(n);
  for (size_t i = 0; i < n; ++i) {
    // A tie goes to the left foot, so at most one foot is down in any sample here.
    const bool l = left[i].y <= right[i].y;
    down_l[i] = l && left[i].y <= low + PLANTED_BAND;
    down_r[i] = !l && right[i].y <= low + PLANTED_BAND;
  }
  return foot_slip(left, right, down_l, down_r, dt, speed);
}

FootSlip foot_slip(const std::vector<vr::vec3>& left, const std::vector<vr::vec3>& right,
                   const std::vector<bool>& down_l, const std::vector<bool>& down_r, float dt, float speed) {
  FootSlip out;
  const size_t n = std::min({left.size(), right.size(), down_l.size(), down_r.size()});
  if (n < 2 || dt <= 0.0f) return out;
  const std::vector<vr::vec3>* feet[2] = {&left, &right};
  const std::vector<bool>* down[2] = {&down_l, &down_r};
  double sum[2] = {0, 0};
  int count[2] = {0, 0}, planted = 0;
  for (size_t i = 1; i < n; ++i) {
    bool any = false;
    for (int s = 0; s < 2; ++s) {
      if (!(*down[s])[i] || !(*down[s])[i - 1]) continue;
      const vr::vec3 v = ((*feet[s])[i] - (*feet[s])[i - 1]) / dt;
      // The ground moves at -speed along z, so adding speed leaves the slip. At speed 5, a
      // velocity of (0.3, -4.6) gives (0.3, 0.4), a slip of 0.5; height is ignored.
      sum[s] += glm::length(vr::vec2(v.x, v.z + speed));
      ++count[s];
      any = true;
    }
    // An interval with both feet down enters both means but counts once here.
    if (any) ++planted;
  }
  // A foot that was never down also reports 0, so read this together with the planted fraction.
  out.left = count[0] ? static_cast<float>(sum[0] / count[0]) : 0.0f;
  out.right = count[1] ? static_cast<float>(sum[1] / count[1]) : 0.0f;
  out.planted = static_cast<float>(planted) / static_cast<float>(n - 1);
  return out;
}

}  // namespace game
