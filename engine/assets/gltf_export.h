#pragma once
// glTF 2.0 binary export of a node tree: Node3Ds, MeshInstance3Ds (skinned ones with
// their Skin), Skeleton3Ds (their bones become joint nodes at rest; the skeleton node
// itself folds into its root bones), StandardMaterials with albedo and normal
// textures embedded as PNG, and clips as animations. Import gives back the same tree,
// with the skeleton as "Skeleton3D" where it stood.

#include <string>
#include <vector>

#include "engine/assets/clip.h"
#include "engine/scene/node.h"

namespace vr {

// The children of `root` become the scene's root nodes; clip track paths are read
// relative to `root`. Tracks whose target is not in the tree are left out.
std::string export_glb_bytes(const Node& root, const std::vector<ClipPtr>& clips);
// Writes the file atomically; false (one warning line) on failure.
bool export_glb(const Node& root, const std::vector<ClipPtr>& clips, const std::string& path);

}  // namespace vr
