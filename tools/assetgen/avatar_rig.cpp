/*
 * Turns a figure's proportions into a bind pose and that pose into a skeleton. make_rig places
 * each bone in model space, as a start point and an axis frame. The RigPose methods derive
 * parent-relative transforms from those placements through the constant parent table, and
 * make_skeleton passes them on bone by bone. Only positions depend on the proportions; the frames
 * are the same for every figure.
 */
#include "tools/assetgen/avatar_rig.h"

#include "engine/render/skeleton.h"

namespace assetgen {

using vr::mat3;
using vr::mat4;
using vr::vec3;

namespace {

struct BoneDef {
  const char* name;
  int parent;
};

// Rows must stay in Bone enum order, because the enum value is the index. Each parent also stands
// in an earlier row than its children, and -1 marks the root.
constexpr BoneDef BONES[BONE_COUNT] = {
    {"Bip01", -1},          {"Bip01 Pelvis", ROOT},     {"Bip01 Spine", PELVIS},      {"Bip01 Spine1", SPINE},
    {"Bip01 Spine2", SPINE1}, {"Bip01 Neck", SPINE2},   {"Bip01 Head", NECK},         {"Bip01 L Clavicle", SPINE2},
    {"Bip01 L UpperArm", L_CLAVICLE}, {"Bip01 L Forearm", L_UPPERARM}, {"Bip01 L Hand", L_FOREARM},
    {"Bip01 R Clavicle", SPINE2}, {"Bip01 R UpperArm", R_CLAVICLE}, {"Bip01 R Forearm", R_UPPERARM},
    {"Bip01 R Hand", R_FOREARM}, {"Bip01 L Thigh", PELVIS}, {"Bip01 L Calf", L_THIGH}, {"Bip01 L Foot", L_CALF},
    {"Bip01 R Thigh", PELVIS},  {"Bip01 R Calf", R_THIGH}, {"Bip01 R Foot", R_CALF},
};

// Frames as columns (x, y, z axes in model space). The figure faces +z, its left is +x.
const mat3 SPINE_FRAME(vec3(0, 1, 0), vec3(0, 0, 1), vec3(1, 0, 0));
const mat3 LEFT_ARM_FRAME(vec3(1, 0, 0), vec3(0, 0, -1), vec3(0, 1, 0));
const mat3 RIGHT_ARM_FRAME(vec3(-1, 0, 0), vec3(0, 0, -1), vec3(0, -1, 0));
const mat3 LEG_FRAME(vec3(0, -1, 0), vec3(0, 0, 1), vec3(-1, 0, 0));

// The turn is applied in the arm's own axes, about its local y. The two T-pose frames have
// opposite z axes, so the angle needs opposite signs for both arms to drop: with 1.15 the left x
// axis becomes about (0.41, -0.91, 0) and the right (-0.41, -0.91, 0).
mat3 arm_frame(int side) {
  const float a = side == 0 ? ARM_BIND : -ARM_BIND;
  return (side == 0 ? LEFT_ARM_FRAME : RIGHT_ARM_FRAME) * glm::mat3_cast(glm::angleAxis(a, vec3(0, 1, 0)));
}

}  // namespace

vec3 arm_direction(int side) { return arm_frame(side)[0]; }

const char* bone_name(int bone) { return BONES[bone].name; }
int bone_parent(int bone) { return BONES[bone].parent; }

mat4 RigPose::global(int bone) const {
  mat4 m(frame[static_cast<size_t>(bone)]);
  m[3] = vr::vec4(head[static_cast<size_t>(bone)], 1.0f);
  return m;
}

mat4 RigPose::local(int bone) const {
  int p = bone_parent(bone);
  return p < 0 ? global(bone) : glm::inverse(global(p)) * global(bone);
}

vr::quat RigPose::local_rotation(int bone) const {
  int p = bone_parent(bone);
  // The transpose serves as the inverse here because the frames are orthonormal; a scaled or
  // skewed frame would break this.
  mat3 r = p < 0 ? frame[static_cast<size_t>(bone)] : glm::transpose(frame[static_cast<size_t>(p)]) * frame[static_cast<size_t>(bone)];
  return glm::normalize(glm::quat_cast(r));
}

RigPose make_rig(const Frame& f) {
  const float h = f.height;
  RigPose r;
  auto set = [&](int b, vec3 at, const mat3& fr) {
    r.head[static_cast<size_t>(b)] = at;
    r.frame[static_cast<size_t>(b)] = fr;
  };
  set(ROOT, vec3(0), mat3(1.0f));
  set(PELVIS, vec3(0, 0.53f * h, 0), SPINE_FRAME);
  set(SPINE, vec3(0, 0.575f * h, 0), SPINE_FRAME);
  set(SPINE1, vec3(0, 0.645f * h, 0), SPINE_FRAME);
  set(SPINE2, vec3(0, 0.715f * h, 0), SPINE_FRAME);
  set(NECK, vec3(0, 0.835f * h, 0), SPINE_FRAME);
  set(HEAD, vec3(0, 0.875f * h, 0), SPINE_FRAME);
  const float shoulder_x = 0.105f * h * f.shoulder;
  const float arm_y = 0.812f * h;
  for (int side = 0; side < 2; ++side) {
    const float s = side == 0 ? 1.0f : -1.0f;
    // The offsets from base and leg below rely on the enum listing clavicle, upper arm, forearm,
    // hand and thigh, calf, foot consecutively on both sides.
    const int base = side == 0 ? L_CLAVICLE : R_CLAVICLE;
    const vec3 shoulder(s * shoulder_x, arm_y, -0.005f * h), along = arm_direction(side);
    set(base, vec3(s * 0.018f * h, arm_y, -0.005f * h), side == 0 ? LEFT_ARM_FRAME : RIGHT_ARM_FRAME);
    set(base + 1, shoulder, arm_frame(side));
    set(base + 2, shoulder + along * (0.17f * h), arm_frame(side));
    set(base + 3, shoulder + along * (0.318f * h), arm_frame(side));
    const float hip_x = 0.054f * h * f.hips;
    const int leg = side == 0 ? L_THIGH : R_THIGH;
    set(leg, vec3(s * hip_x, 0.515f * h, 0), LEG_FRAME);
    set(leg + 1, vec3(s * hip_x, 0.285f * h, 0.004f * h), LEG_FRAME);
    set(leg + 2, vec3(s * hip_x, 0.048f * h, 0), LEG_FRAME);
  }
  return r;
}

std::unique_ptr<vr::Skeleton3D> make_skeleton(const RigPose& rig) {
  auto sk = std::make_unique<vr::Skeleton3D>("Skeleton3D");
  // Ascending order adds each parent before its children.
  for (int b = 0; b < BONE_COUNT; ++b) sk->add_bone(bone_name(b), bone_parent(b), rig.local(b));
  return sk;
}

}  // namespace assetgen
