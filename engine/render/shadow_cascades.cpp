#include "engine/render/shadow_cascades.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace vr {

static void slice_corners(const CascadeInput& in, float d0, float d1, vec3 out[8]) {
  float ty = std::tan(in.fov_y * 0.5f), tx = ty * in.aspect;
  int k = 0;
  for (float d : {d0, d1})
    for (int sy = -1; sy <= 1; sy += 2)
      for (int sx = -1; sx <= 1; sx += 2) out[k++] = transform_point(in.camera_world, vec3(sx * tx * d, sy * ty * d, -d));
}

void compute_cascades(const CascadeInput& in, CascadeSet& out) {
  int n = in.splits >= 4 ? 4 : (in.splits >= 2 ? 2 : 1);
  float far = std::min(in.far, in.max_distance);
  float near = std::max(in.near, 1e-3f);
  out.count = 0;
  if (far <= near) return;
  float ends[4];
  if (n == 4) {
    ends[0] = in.split_ratios.x * far;
    ends[1] = in.split_ratios.y * far;
    ends[2] = in.split_ratios.z * far;
    ends[3] = far;
  } else if (n == 2) {
    ends[0] = in.split_ratios.x * far;
    ends[1] = far;
  } else {
    ends[0] = far;
  }
  vec3 dir = glm::length(in.light_dir) > 0 ? glm::normalize(in.light_dir) : vec3(0, -1, 0);
  vec3 up = std::fabs(dir.y) > 0.99f ? vec3(0, 0, 1) : vec3(0, 1, 0);
  float start = near;
  for (int i = 0; i < n; ++i) {
    float end = std::max(ends[i], start + 1e-3f);
    vec3 corners[8];
    slice_corners(in, start, end, corners);
    vec3 center(0.0f);
    for (const vec3& c : corners) center += c;
    center /= 8.0f;
    float radius = 0.0f;
    for (const vec3& c : corners) radius = std::max(radius, glm::length(c - center));
    radius = std::ceil(radius * 16.0f) / 16.0f;  // steady size as the camera turns

    // Light view at the origin, then the centre snapped to whole texels in it.
    mat4 rot = glm::lookAt(vec3(0.0f), dir, up);
    float texel = 2.0f * radius / static_cast<float>(std::max(1, in.tile_size));
    vec3 lc = transform_point(rot, center);
    lc.x = std::floor(lc.x / texel) * texel;
    lc.y = std::floor(lc.y / texel) * texel;
    // Depth: the slice's sphere, extended toward the light over every caster.
    float z_near = lc.z + radius;  // view space looks along -z: larger z is nearer the light
    if (!in.casters.empty) {
      Aabb lb = in.casters.transformed(rot);
      z_near = std::max(z_near, lb.max.z);
    }
    float z_far = lc.z - radius;
    mat4 view = glm::translate(mat4(1.0f), -vec3(lc.x, lc.y, 0.0f)) * rot;
    mat4 proj = glm::ortho(-radius, radius, -radius, radius, -z_near, -z_far);

    ShadowCascade& c = out.cascades[i];
    c.light_view = view;
    c.light_view_proj = proj * view;
    c.split_near = start;
    c.split_far = end;
    c.radius = radius;
    c.texel_world = texel;
    c.depth_range = z_near - z_far;
    start = end;
  }
  out.count = n;
}

bool cascade_overlaps(const ShadowCascade& c, const Aabb& box) {
  if (box.empty) return false;
  Aabb lb = box.transformed(c.light_view_proj);
  return lb.max.x >= -1.0f && lb.min.x <= 1.0f && lb.max.y >= -1.0f && lb.min.y <= 1.0f && lb.max.z >= -1.0f &&
         lb.min.z <= 1.0f;
}

}  // namespace vr
