#pragma once
// How fast a locomotion clip's planted foot passes under the body. Clips play in place,
// so a foot on the ground moves backward at the pace the body would move forward; the
// playback rate that makes a runner's feet keep pace with the ground is its speed
// divided by that pace.

#include <vector>

#include "engine/assets/clip.h"
#include "engine/render/skeleton.h"

namespace game {

// The lower foot counts as planted within this height of its lowest point.
constexpr float PLANTED_BAND = 0.02f;

// Mean backward speed (m/s at rate 1) of whichever foot is lower while it is planted,
// the clip's rotation tracks posed over the skeleton's rest. 0 when the clip plants no
// foot or moves it forward, or the feet are not bones of the skeleton.
float clip_ground_speed(const vr::Skeleton3D& sk, const vr::Clip& clip, int left_foot, int right_foot);

// How far each planted foot strays from the ground's pace, from foot positions sampled
// every dt while the body runs in place at `speed` toward +z (the ground passing
// backward under it): the mean of |foot velocity - ground velocity| over the samples in
// which that foot is the lower one and within the planted band.
struct FootSlip {
  float left = 0.0f, right = 0.0f;  // m/s
  float planted = 0.0f;             // fraction of samples with a planted foot
  float worst() const { return left > right ? left : right; }
};
FootSlip foot_slip(const std::vector<vr::vec3>& left, const std::vector<vr::vec3>& right, float dt, float speed);
// The same over the samples in which a foot is known to be down (from its own and the
// previous sample's flag), for a gait that says when its feet are planted.
FootSlip foot_slip(const std::vector<vr::vec3>& left, const std::vector<vr::vec3>& right,
                   const std::vector<bool>& down_l, const std::vector<bool>& down_r, float dt, float speed);

}  // namespace game
