#pragma once
// ShadowBatch: the shadow pass draws depth only, so it needs no materials. The opaque
// casters under a group, which never move within it, are merged into one shadow-only
// mesh per cell of the ground plan (cells keep the per-cascade culling useful), and the
// originals stop casting: a built hall or a stage casts in a handful of draws instead
// of one per part and material.

#include <cstddef>
#include <vector>

#include "engine/scene/node3d.h"

namespace game {

struct ShadowBatchStats {
  size_t casters = 0;  // mesh instances whose shadow moved into a merged mesh
  size_t meshes = 0;   // shadow-only meshes made
};

class ShadowBatch {
 public:
  // Merges the casters found under `subtrees` (each under `space`, hidden branches
  // left alone) into shadow-only children of `space`, one per `cell` x `cell` metres
  // of its x-z plane (0: a single mesh). Instances with a skeleton, alpha-scissored or
  // not casting are left as they are.
  static ShadowBatchStats merge(vr::Node3D& space, const std::vector<vr::Node*>& subtrees, float cell);
  // Every child of `space`.
  static ShadowBatchStats merge_all(vr::Node3D& space, float cell);
};

}  // namespace game
