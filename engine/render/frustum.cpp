/*
 * Extracts six planes from a matrix and tests boxes against them. Normals point inward, so a
 * negative distance means outside.
 */
#include "engine/render/frustum.h"

namespace vr {

Frustum Frustum::from_matrix(const mat4& m) {
  Frustum f;
  // GLM indexes columns first, so each vector gathers one row.
  vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
  vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
  vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
  vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
  f.planes[0] = r3 + r0;
  f.planes[1] = r3 - r0;
  f.planes[2] = r3 + r1;
  f.planes[3] = r3 - r1;
  f.planes[4] = r3 + r2;
  f.planes[5] = r3 - r2;
  for (vec4& p : f.planes) {
    float l = glm::length(vec3(p));
    if (l > 0.0f) p /= l;
  }
  return f;
}

bool Frustum::intersects(const Aabb& b) const {
  if (b.empty) return false;
  for (const vec4& p : planes) {
    // The corner farthest along the plane normal.
    vec3 c(p.x >= 0 ? b.max.x : b.min.x, p.y >= 0 ? b.max.y : b.min.y, p.z >= 0 ? b.max.z : b.min.z);
    if (glm::dot(vec3(p), c) + p.w < 0.0f) return false;
  }
  // Conservative: a box outside near a frustum corner can pass, as no single plane excludes it.
  return true;
}

}  // namespace vr
