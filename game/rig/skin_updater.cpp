/*
 * Each process call copies the pivots' local transforms to the bones of the same index, from 1 on
 * because bone 0 is the body itself, and does nothing without a skeleton.
 */
#include "game/rig/skin_updater.h"

#include "engine/render/skeleton.h"

namespace game {

void SkinUpdater::process(float /*dt*/) { update(); }

void SkinUpdater::update() {
  if (!skel) return;
  const int n = std::min(static_cast<int>(pivots.size()), skel->bone_count());
  for (int i = 1; i < n; ++i) {
    const vr::Node3D* p = pivots[static_cast<size_t>(i)];
    skel->set_bone_pose_position(i, p->position());
    skel->set_bone_pose_rotation(i, glm::quat_cast(p->basis()));
    skel->set_bone_pose_scale(i, p->scale());
  }
}

}  // namespace game
