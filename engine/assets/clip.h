#pragma once
// Clip: keyframed tracks that move nodes or skeleton bones over time. A track names
// its target by a path relative to the player's root node; a bone is addressed as
// "path/to/Skeleton3D:Bone Name" (the part after the first colon is the sub-name), a
// morph target's weight as "path/to/MorphWeights:<target index>" (the value's x).
// Clips are plain values: copying one is a deep copy, free to filter and re-point.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace vr {

enum class TrackType { Position3D, Rotation3D, Scale3D, MorphWeight };
enum class Interpolation { Step, Linear, CubicSpline };
enum class LoopMode { None, Linear };

struct Track {
  TrackType type = TrackType::Rotation3D;
  Interpolation interpolation = Interpolation::Linear;
  std::string path;
  std::vector<float> times;  // ascending seconds
  // One value a key (xyz for position and scale, xyzw quaternion for rotation); cubic
  // splines keep three a key: in-tangent, value, out-tangent.
  std::vector<vec4> values;

  // The node part of the path and the part after the colon ("" when none).
  std::string node_path() const;
  std::string sub_name() const;
  size_t key_count() const { return times.size(); }
  // Whether times and values agree (sorted times, the right number of values).
  bool valid() const;
  // The value at time t, clamped to the first and last key.
  vec4 sample(float t) const;
  quat sample_rotation(float t) const;

 private:
  bool _sizes_agree() const;
};

class Clip {
 public:
  std::string name;
  float length = 0.0f;  // seconds
  LoopMode loop_mode = LoopMode::None;
  std::vector<Track> tracks;

  size_t track_count() const { return tracks.size(); }
  // Keeps the tracks for which keep(track) is true, in order.
  template <class Pred>
  void filter_tracks(Pred keep) {
    std::vector<Track> kept;
    for (auto& t : tracks)
      if (keep(t)) kept.push_back(std::move(t));
    tracks = std::move(kept);
    ++revision;
  }
  // Bumped by edits made through the clip's own methods; players re-resolve targets.
  uint32_t revision = 0;
};

using ClipPtr = std::shared_ptr<Clip>;

// A deep copy of the clip.
ClipPtr duplicate_clip(const Clip& clip);

const char* track_type_name(TrackType t);

}  // namespace vr
