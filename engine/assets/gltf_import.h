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

#include <cstddef>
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

// What one import may cost. Each bound is checked before the work it bounds: a file past
// one is refused with one line, and never costs more than a few times its size.
struct GltfLimits {
  // The file itself, which must be a regular file.
  static constexpr size_t FILE_BYTES = size_t{256} << 20;
  // Reading it: the JSON's tree, the model made of it and the copies its data URIs
  // need, estimated by a first pass over the text that builds none of them.
  static constexpr size_t read_bytes(size_t file_bytes) { return 8 * file_bytes + (size_t{32} << 20); }
  static constexpr int JSON_DEPTH = 64;
  // All buffers as the file declares them; an external buffer file must have its
  // declared size, and is measured before it is read.
  static constexpr size_t BUFFER_BYTES = size_t{256} << 20;
  // An external picture file, measured before it is read.
  static constexpr size_t PICTURE_FILE_BYTES = size_t{64} << 20;
  // Accessors read and pictures decoded (the pixels' size is read from a picture's
  // header before it is decoded).
  static constexpr size_t DECODED_BYTES = size_t{256} << 20;
  // The scene: its nodes, and the surfaces and triangles a frame would draw, counted
  // over every node that draws a mesh.
  static constexpr size_t NODES = 16384;
  static constexpr size_t DRAWN_SURFACES = 4096;
  static constexpr size_t DRAWN_TRIANGLES = size_t{4} << 20;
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
