/*
 * Samples keyframed tracks at a given time and splits their target paths. Sampling checks that the
 * array sizes agree, finds the segment around the time, then holds, blends or evaluates a cubic
 * according to the interpolation mode. Rotations take their own route, so that keys are normalized
 * and blended as quaternions.
 */
#include "engine/assets/clip.h"

#include <algorithm>

namespace vr {

std::string Track::node_path() const {
  // Only the first colon splits: "Rig/Skeleton:Hand:L" gives the node path "Rig/Skeleton" and the
  // sub-name "Hand:L".
  auto colon = path.find(':');
  return colon == std::string::npos ? path : path.substr(0, colon);
}

std::string Track::sub_name() const {
  auto colon = path.find(':');
  return colon == std::string::npos ? std::string() : path.substr(colon + 1);
}

bool Track::valid() const {
  if (times.empty()) return false;
  size_t per_key = interpolation == Interpolation::CubicSpline ? 3 : 1;
  if (values.size() != times.size() * per_key) return false;
  // The negated comparison makes a NaN on either side fail the track, while equal neighbouring
  // times pass.
  for (size_t i = 1; i < times.size(); ++i)
    if (!(times[i] >= times[i - 1])) return false;
  return true;
}

namespace {

// Index k of the segment [times[k], times[k+1]] holding t, and the fraction within it.
// Returns false when t lies at or outside the ends (k is then the end key).
bool find_segment(const std::vector<float>& times, float t, size_t& k, float& s) {
  if (t <= times.front()) {
    k = 0;
    return false;
  }
  if (t >= times.back()) {
    k = times.size() - 1;
    return false;
  }
  // upper_bound finds the first key after t, so one step back is the segment's start: times 0, 1,
  // 3 with t = 1.5 give k = 1 and s = 0.25. The end checks above guarantee that k + 1 exists.
  auto it = std::upper_bound(times.begin(), times.end(), t);
  k = static_cast<size_t>(it - times.begin()) - 1;
  float span = times[k + 1] - times[k];
  s = span > 0.0f ? (t - times[k]) / span : 0.0f;
  return true;
}

vec4 key_value(const Track& tr, size_t k) {
  return tr.interpolation == Interpolation::CubicSpline ? tr.values[k * 3 + 1] : tr.values[k];
}

// Joins the out-tangent of key k to the in-tangent of key k + 1. Tangents are slopes per second,
// hence the factor span. At s = 0 the result is v0, at s = 1 it is v1.
vec4 hermite(const Track& tr, size_t k, float s) {
  float span = tr.times[k + 1] - tr.times[k];
  const vec4 v0 = tr.values[k * 3 + 1], b0 = tr.values[k * 3 + 2];
  const vec4 a1 = tr.values[(k + 1) * 3], v1 = tr.values[(k + 1) * 3 + 1];
  float s2 = s * s, s3 = s2 * s;
  return (2 * s3 - 3 * s2 + 1) * v0 + span * (s3 - 2 * s2 + s) * b0 + (-2 * s3 + 3 * s2) * v1 +
         span * (s3 - s2) * a1;
}

quat to_quat(vec4 v) { return quat(v.w, v.x, v.y, v.z); }

quat normalized_or_identity(quat q) {
  float len = glm::length(q);
  return len > 1e-8f ? q / len : quat(1, 0, 0, 0);
}

}  // namespace

// Guards the indexing on each sample without the ordering scan that valid() makes.
bool Track::_sizes_agree() const {
  return !times.empty() && values.size() == times.size() * (interpolation == Interpolation::CubicSpline ? 3 : 1);
}

vec4 Track::sample(float t) const {
  if (!_sizes_agree()) return type == TrackType::Rotation3D ? vec4(0, 0, 0, 1) : vec4(type == TrackType::Scale3D ? 1.0f : 0.0f);
  size_t k = 0;
  float s = 0.0f;
  if (!find_segment(times, t, k, s)) return key_value(*this, k);
  switch (interpolation) {
    case Interpolation::Step:
      return values[k];
    case Interpolation::Linear:
      return glm::mix(values[k], values[k + 1], s);
    case Interpolation::CubicSpline:
      return hermite(*this, k, s);
  }
  return values[k];
}

quat Track::sample_rotation(float t) const {
  if (!_sizes_agree()) return quat(1, 0, 0, 0);
  size_t k = 0;
  float s = 0.0f;
  if (!find_segment(times, t, k, s)) return normalized_or_identity(to_quat(key_value(*this, k)));
  switch (interpolation) {
    case Interpolation::Step:
      return normalized_or_identity(to_quat(values[k]));
    case Interpolation::Linear: {
      quat a = normalized_or_identity(to_quat(values[k]));
      quat b = normalized_or_identity(to_quat(values[k + 1]));
      // q and -q are the same rotation, but slerp between opposite signs would take the long arc.
      if (glm::dot(a, b) < 0.0f) b = -b;  // the short way round
      return glm::normalize(glm::slerp(a, b, s));
    }
    case Interpolation::CubicSpline:
      return normalized_or_identity(to_quat(hermite(*this, k, s)));
  }
  return quat(1, 0, 0, 0);
}

ClipPtr duplicate_clip(const Clip& clip) { return std::make_shared<Clip>(clip); }

const char* track_type_name(TrackType t) {
  switch (t) {
    case TrackType::Position3D:
      return "position_3d";
    case TrackType::Rotation3D:
      return "rotation_3d";
    case TrackType::Scale3D:
      return "scale_3d";
    case TrackType::MorphWeight:
      return "morph_weight";
  }
  return "?";
}

}  // namespace vr
