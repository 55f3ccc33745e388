#pragma once
// One glTF mesh primitive as surface arrays: triangles, strips and fans become a
// triangle list; every attribute is checked against the positions. Internal to the
// importer.

#include <string>

#include "engine/render/mesh.h"

namespace tinygltf {
class Model;
struct Primitive;
}  // namespace tinygltf

namespace vr::gltf {

struct DecodeBudget;

// 1 with a surface, 0 for a primitive that is not drawn (points, lines, no positions),
// -1 on a malformed file (with `error` set).
int read_primitive(const tinygltf::Model& model, const tinygltf::Primitive& prim, SurfaceArrays& a, bool& has_colors,
                   std::string& error, DecodeBudget& budget);

}  // namespace vr::gltf
