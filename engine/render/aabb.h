/*
 * Grows a box around points. The `empty` flag, not the values of min and max, decides whether the
 * box holds anything, so the first point replaces the zeros instead of stretching the box to the
 * origin.
 */
#pragma once
// Axis-aligned bounding box.

#include <algorithm>

#include "engine/core/math.h"

namespace vr {

struct Aabb {
  vec3 min{0.0f};
  vec3 max{0.0f};
  bool empty = true;

  void expand(vec3 p) {
    if (empty) {
      min = max = p;
      empty = false;
      return;
    }
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
  void merge(const Aabb& o) {
    if (o.empty) return;
    expand(o.min);
    expand(o.max);
  }
  vec3 size() const { return empty ? vec3(0.0f) : max - min; }
  vec3 center() const { return empty ? vec3(0.0f) : (min + max) * 0.5f; }
  // The box around this one after transforming it.
  Aabb transformed(const mat4& m) const {
    Aabb out;
    if (empty) return out;
    for (int i = 0; i < 8; ++i) {
      vec3 c((i & 1) ? max.x : min.x, (i & 2) ? max.y : min.y, (i & 4) ? max.z : min.z);
      // Re-enclosing the turned corners can loosen the fit: a unit square rotated 45 degrees comes
      // out about 1.41 wide.
      out.expand(transform_point(m, c));
    }
    return out;
  }
};

}  // namespace vr
