#pragma once
// SurfaceMerger: gathers surfaces, each moved by its own transform, into one triangle
// list for one material. The stage's static batching and the figures' per-joint merging
// both build their meshes with it.

#include "engine/core/math.h"
#include "engine/render/mesh.h"

namespace game {

class SurfaceMerger {
 public:
  // Appends `a` moved by `to_target`. Normals follow the inverse transpose (a missing
  // one points up); a mirroring transform has its triangles turned round so they keep
  // facing out. Triangles with a corner outside the vertices are dropped.
  void add(const vr::SurfaceArrays& a, const vr::mat4& to_target);
  bool empty() const { return out_.indices.empty(); }

  // The gathered surface, and the merger emptied. Uvs and colours are kept when any added
  // surface had them (zero uvs and white elsewhere); `weld` folds identical vertices.
  vr::SurfaceArrays take(bool weld);

 private:
  vr::SurfaceArrays out_;
};

}  // namespace game
