#pragma once
// RigMerge: folds, inside every joint of a character, the pieces that share one
// material into a single mesh. Joints are never merged away, so the merged pieces keep
// moving with them and animation is unaffected.

#include "engine/scene/node.h"

namespace game {

class RigMerge {
 public:
  // Mesh instances in the subtree, the object itself included.
  static int count_meshes(const vr::Node* object);
  // Merges the whole subtree and prints "MERGE body=<name> meshes_before=<n>
  // meshes_after=<m>"; returns the mesh instances left (0, and no line, for no root).
  // Skinned meshes and pieces with children of their own are left as they are.
  static int merge_body(vr::Node* root);
};

}  // namespace game
