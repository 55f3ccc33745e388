#pragma once
// Tangents for normal-mapped primitives that come without them. glTF asks for the
// MikkTSpace tangent space in that case: the one the artists' baking tools assume, so a
// baked normal map lights without seams only under these tangents. Internal to the
// importer.

#include <cstdint>
#include <vector>

#include "engine/render/mesh.h"

namespace vr::gltf {

// Fills a.tangents from the positions, normals and the texture coordinates the normal
// map reads (`uv_set` 0: a.uvs, 1: a.uvs1). MikkTSpace gives every triangle corner its
// own tangent; a vertex whose corners disagree (on a seam, or where mirrored
// coordinates meet) is split into copies, one per tangent, appended to the arrays.
// `source` gets, for every vertex after, the vertex it copies (its own index for the
// vertices kept), so per-vertex data held elsewhere (morph targets) can follow.
// Returns false and leaves `a` alone when the surface lacks normals or those
// coordinates.
bool generate_tangents(SurfaceArrays& a, int uv_set, std::vector<uint32_t>& source);

}  // namespace vr::gltf
