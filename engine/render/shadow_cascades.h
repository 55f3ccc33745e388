#pragma once
// Directional shadow cascades: the camera's view range up to the light's max distance
// is cut into slices, each covered by an orthographic light view fitted around the
// slice's bounding sphere and snapped to whole shadow texels (no shimmer as the camera
// moves).

#include "engine/core/math.h"
#include "engine/render/aabb.h"
#include "engine/render/frustum.h"

namespace vr {

struct ShadowCascade {
  mat4 light_view_proj{1.0f};  // world -> clip space of this cascade's light view
  mat4 light_view{1.0f};
  float split_near = 0.0f, split_far = 0.0f;  // distances from the camera along its view
  float radius = 0.0f;       // half the light view's width (metres)
  float texel_world = 0.0f;  // one shadow texel in metres
  float depth_range = 0.0f;  // metres covered by the depth range
  // The slice itself (with the seam blended from the cascade before it) in light view
  // space, padded by the filter's reach: only what overlaps it across and stands
  // toward the light from its far side can shadow it.
  Aabb receivers;
  // The same slice as a frustum in world space (padded alike), and how a caster's box is
  // swept along the light down to the lowest caster: only a box whose sweep meets the
  // slice can darken it. This drops what stands in the slice's light-space box but
  // throws its shadow elsewhere (beside the view, or into a nearer slice).
  Frustum slice;
  vec3 light_dir{0, -1, 0};
  float floor_y = -1.0e30f;
  float max_sweep = 0.0f;
};

struct CascadeInput {
  mat4 camera_world{1.0f};  // camera transform (looks along its local -z)
  float fov_y = 1.2f;       // radians
  float aspect = 1.0f;
  float center_shift = 0.0f;  // the field's centre above its axis, in tangent units
  float near = 0.05f;
  float far = 100.0f;
  vec3 light_dir{0, -1, 0};  // the direction the light travels
  float max_distance = 100.0f;
  int splits = 4;
  vec3 split_ratios{0.1f, 0.2f, 0.5f};
  int tile_size = 1024;  // texels across one cascade's tile
  // Shadow casters may stand outside a slice toward the light; their box extends the
  // depth range so they still cast into it.
  Aabb casters;
};

struct CascadeSet {
  int count = 0;
  ShadowCascade cascades[4];
};

void compute_cascades(const CascadeInput& in, CascadeSet& out);

// Whether a world box can cast a shadow on the cascade's slice of the view.
bool cascade_overlaps(const ShadowCascade& c, const Aabb& world_box);

}  // namespace vr
