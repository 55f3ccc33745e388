#pragma once
// Fitting skinned meshes to the renderer's bone palette: a skin with more joints than
// the palette holds is drawn as parts that each use fewer, and no vertex may name a
// joint its skin does not have.

#include <memory>
#include <vector>

#include "engine/render/mesh.h"
#include "engine/render/skeleton.h"

namespace vr {

// The mesh itself when every weighted bone index is below `bone_count`; otherwise a
// copy in which such weights are dropped and the rest renormalised.
MeshPtr weights_within(const MeshPtr& mesh, size_t bone_count);

struct SkinPart {
  MeshPtr mesh;  // one surface, bone indices into `skin`
  SkinPtr skin;  // at most `palette` binds
  size_t surface = 0;              // the surface of the split mesh it comes from
  std::vector<uint32_t> vertices;  // for each of its vertices, the one it copies there
};
// Splits every surface into parts whose triangles together name at most `palette`
// bones (a triangle names at most twelve). Triangles keep their order within a part.
std::vector<SkinPart> split_by_palette(const Mesh& mesh, const Skin& skin, size_t palette);

}  // namespace vr
