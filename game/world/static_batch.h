#pragma once
// StaticBatch: collapses every plain mesh instance under a group into one mesh per
// material object, baked into the group's space, so a built model or the run's stage
// costs one draw per distinct material.

#include <cstddef>

#include "engine/scene/node3d.h"

namespace game {

struct BatchStats {
  size_t materials = 0;      // merged meshes made (one per distinct material object)
  size_t meshes_merged = 0;  // mesh instances merged and removed
  size_t seen = 0;           // plain mesh instances visited
  size_t skipped = 0;        // left in place: no mesh, a camera-facing surface, or none that could merge
};

class StaticBatch {
 public:
  // Prints "BATCH materials=<n> merged_from=<n> seen=<n> skipped=<n>".
  static BatchStats batch(vr::Node3D& root);
};

}  // namespace game
