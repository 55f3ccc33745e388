/*
 * Copies one skeleton bone's global pose onto a node, skipping the work while the pose version is
 * unchanged.
 */
#include "engine/assets/bone_follower.h"

#include "engine/render/skeleton.h"

namespace vr {

BoneFollower::BoneFollower(std::string name, Skeleton3D* skeleton, int bone)
    : Node3D(std::move(name)), skeleton_(skeleton), bone_(bone) {
  sync();
}

void BoneFollower::sync() {
  // A null skeleton or an out-of-range bone leaves the transform as it was.
  if (!skeleton_ || bone_ < 0 || bone_ >= skeleton_->bone_count()) return;
  if (skeleton_->pose_version() == seen_version_) return;
  seen_version_ = skeleton_->pose_version();
  vec3 p, s;
  quat q;
  decompose_transform(skeleton_->bone_global_pose(bone_), p, q, s);
  set_position(p);
  set_basis(glm::mat3_cast(q));
  set_scale(s);
}

}  // namespace vr
