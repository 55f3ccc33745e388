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
      for (int sx = -1; sx <= 1; sx += 2)
        out[k++] = transform_point(in.camera_world, vec3(sx * tx * d, (sy * ty + in.center_shift) * d, -d));
}

// The view's projection between two depths.
static mat4 slice_projection(const CascadeInput& in, float near, float far) {
  const float ty = std::tan(in.fov_y * 0.5f), tx = ty * in.aspect;
  return glm::frustum(-tx * near, tx * near, (in.center_shift - ty) * near, (in.center_shift + ty) * near, near, far);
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
  float start = near, prev_start = near;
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
    // The receivers: the slice from where the seam with the cascade before starts (the
    // last tenth of that one samples this one too).
    vec3 reach[8];
    slice_corners(in, std::max(near, start - 0.1f * (start - prev_start)), end, reach);
    c.receivers = Aabb();
    for (const vec3& r : reach) c.receivers.expand(transform_point(view, r));
    const float pad = 4.0f * texel;
    c.receivers.expand(c.receivers.min - vec3(pad));
    c.receivers.expand(c.receivers.max + vec3(pad));
    const float reach_near = std::max(near, start - 0.1f * (start - prev_start));
    const mat4 slice_proj = slice_projection(in, std::max(1e-3f, reach_near - pad), end + pad);
    c.slice = Frustum::from_matrix(slice_proj * glm::inverse(in.camera_world));
    // Widen the sides by the pad too: move every plane outward.
    for (vec4& pl : c.slice.planes) pl.w += pad * glm::length(vec3(pl));
    c.light_dir = dir;
    c.floor_y = in.casters.empty ? -1.0e30f : in.casters.min.y;
    c.max_sweep = in.casters.empty ? 1.0e4f : z_near - z_far;
    prev_start = start;
    start = end;
  }
  out.count = n;
}

bool cascade_overlaps(const ShadowCascade& c, const Aabb& box) {
  if (box.empty || c.receivers.empty) return false;
  // Smaller than a couple of shadow texels: nothing of it would show.
  if (glm::length(box.size()) < 2.0f * c.texel_world) return false;
  Aabb lb = box.transformed(c.light_view);
  const Aabb& r = c.receivers;
  // Across the light: overlap. Along it (larger z is nearer the light): some of the box
  // must be nearer the light than the slice's far side.
  if (!(lb.max.x >= r.min.x && lb.min.x <= r.max.x && lb.max.y >= r.min.y && lb.min.y <= r.max.y &&
        lb.max.z >= r.min.z))
    return false;
  // The box swept along the light down to the floor (or over the whole depth range when
  // the light runs level): its shadow lies inside that sweep.
  float sweep = c.max_sweep;
  if (c.light_dir.y < -1e-3f) sweep = std::min(sweep, std::max(0.0f, (box.max.y - c.floor_y) / -c.light_dir.y));
  Aabb swept = box;
  swept.expand(box.min + c.light_dir * sweep);
  swept.expand(box.max + c.light_dir * sweep);
  return c.slice.intersects(swept);
}

}  // namespace vr
