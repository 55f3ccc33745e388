#pragma once
// glTF 2.0 import: a binary (.glb) or JSON (.gltf) scene becomes a node tree.
//
// The returned root (named after the file) holds the scene's nodes as Node3Ds. Every
// skin becomes a Skeleton3D (skins sharing joints share one) whose bones are the joint
// nodes; skinned meshes sit under their skeleton as MeshInstance3Ds with a Skin. Meshes
// keep all their triangle primitives as surfaces with metallic-roughness
// StandardMaterials. Animations become clips in the default library of a ClipPlayer
// named "AnimationPlayer" under the root; bone tracks are addressed as
// "<path to skeleton>:<bone name>".
//
// A corrupt, truncated or unsupported file gives nullptr and one line on stderr; what
// the file does that the engine cannot follow (an optional extension, a missing
// picture) is one warning line each and the rest loads.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/node3d.h"

namespace vr {

// What a file holds, as the file counts it; filled by an import that gets as far as
// reading the file.
struct GltfSummary {
  int nodes = 0;
  int meshes = 0;
  int skins = 0;
  int joints = 0;  // over all skins
  int clips = 0;
  int morph_targets = 0;  // over all meshes (the largest primitive of each)
  std::vector<std::string> extensions;  // extensionsUsed
  std::string error;  // why the file was refused, empty when it loaded
};

std::unique_ptr<Node3D> import_gltf_file(const std::string& path, GltfSummary* summary = nullptr);
// `base_dir` is where external files (textures, buffers) are looked up; files outside
// it are refused. `label` names the source in warnings and the root node.
std::unique_ptr<Node3D> import_gltf_memory(const uint8_t* data, size_t size, const std::string& base_dir,
                                           const std::string& label, GltfSummary* summary = nullptr);

// The same import, shared between the trees of one file: a file imported this way
// before (same path, same contents) gives a new tree of its own nodes, skeletons and
// clips over the meshes, materials and textures the first import made, so the file is
// read, decoded and uploaded once. Change a sharer's look through its instance
// (GeometryInstance3D::set_surface_material), never through a shared mesh or material.
// Morphing meshes stay each tree's own. The last SHARED_FILES files are kept.
std::unique_ptr<Node3D> import_gltf_shared(const std::string& path, GltfSummary* summary = nullptr);
inline constexpr size_t SHARED_FILES = 24;
// Files kept for shared imports; forgetting them frees what no tree still holds.
size_t shared_gltf_count();
void forget_shared_gltf();

}  // namespace vr
