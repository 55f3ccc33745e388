#pragma once
// The avatar skeleton shared by every generated avatar and clip: bone names, parents,
// and the bone frames. Each bone points along its own +x. The frames are chosen so
// that the game's pose rotations read naturally: on an arm, Y lowers it from the
// T-pose and -Z bends the elbow forward; on a leg, +Z swings it forward and -Z bends
// the knee back; on the spine, +Z bends forward.
//
// The clavicles keep the T-pose frame; the arms are bound hanging ARM_BIND radians
// below it (an upper arm's rest rotation is Y(ARM_BIND) on the left, Y(-ARM_BIND) on the
// right), so the skin bends little between the bind pose and the poses it is seen in.

#include <array>
#include <memory>
#include <string>

#include "engine/core/math.h"

namespace vr {
class Skeleton3D;
}

namespace assetgen {

enum Bone {
  ROOT, PELVIS, SPINE, SPINE1, SPINE2, NECK, HEAD,
  L_CLAVICLE, L_UPPERARM, L_FOREARM, L_HAND,
  R_CLAVICLE, R_UPPERARM, R_FOREARM, R_HAND,
  L_THIGH, L_CALF, L_FOOT, R_THIGH, R_CALF, R_FOOT,
  BONE_COUNT
};

constexpr float ARM_BIND = 1.15f;

const char* bone_name(int bone);
int bone_parent(int bone);

// Proportions of one figure, in metres.
struct Frame {
  float height = 1.75f;
  float shoulder = 1.0f;  // shoulder width factor
  float hips = 1.0f;      // hip width factor
};

// Bind (T-pose) placement of every bone in model space: position and frame.
struct RigPose {
  std::array<vr::vec3, BONE_COUNT> head;  // where the bone starts
  std::array<vr::mat3, BONE_COUNT> frame;
  vr::mat4 global(int bone) const;
  // The bone's rest transform relative to its parent.
  vr::mat4 local(int bone) const;
  vr::quat local_rotation(int bone) const;
};

RigPose make_rig(const Frame& f);
// Unit direction of an arm in the bind pose, side 0 left (+x), 1 right.
vr::vec3 arm_direction(int side);
// A Skeleton3D holding the rig at rest.
std::unique_ptr<vr::Skeleton3D> make_skeleton(const RigPose& rig);

}  // namespace assetgen
