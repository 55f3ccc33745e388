#pragma once
// View frustum as six planes, for culling boxes.

#include "engine/core/math.h"
#include "engine/render/aabb.h"

namespace vr {

struct Frustum {
  vec4 planes[6];  // xyz inward normal, w offset: inside when dot(n, p) + w >= 0

  // From a combined projection * view matrix (OpenGL clip space).
  static Frustum from_matrix(const mat4& view_proj);
  // False only when the box lies wholly outside one plane.
  bool intersects(const Aabb& box) const;
};

}  // namespace vr
