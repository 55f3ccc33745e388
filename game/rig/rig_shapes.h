#pragma once
// Geometry of the procedural figures' own shapes: lofted tubes (torso, sleeves, hands,
// nose), shoe wedges and tapered blocks. Lofts are smooth (shared vertices, averaged
// normals); wedges and blocks are flat (a normal per face).

#include <vector>

#include "engine/core/math.h"
#include "engine/render/mesh.h"

namespace game {

// A loft ring: an ellipse of radii rx, rz at height y around (0, y, cz).
struct LoftRing {
  float y, rx, rz, cz = 0.0f;
};
// A nose ring: an ellipse of radii rx, rz at height y around (0, y, cz).
struct NoseRing {
  float cz, y, rx, rz;
};

constexpr int LOFT_SIDES = 24;
constexpr int NOSE_SIDES = 16;

// Rings joined side by side; the first closed by a fan to (0, y_first - cap_lo, 0),
// the last by a fan to (0, y_last - 0.012, 0). Empty arrays for fewer than one ring.
vr::SurfaceArrays loft_body_arrays(const std::vector<LoftRing>& rings, float cap_lo);
// The nose: first ring closed toward (0, y_first - 0.0035, cz_first), last toward
// (0, y_last + 0.004, cz_last).
vr::SurfaceArrays loft_nose_arrays(const std::vector<NoseRing>& rings);

// Shoe upper: bottom corners (+-wb/2, 0, z0), (+-wf/2, 0, z1), top corners at heights
// hb (back) and hf (front); top, back, front and two sides, no bottom.
vr::SurfaceArrays wedge_z_arrays(float wb, float wf, float z0, float z1, float hb, float hf);
// A block from a wb x db rectangle at y 0 to a wt x dt rectangle at y h, both centred
// on the vertical axis; with_bottom false leaves the bottom face open.
vr::SurfaceArrays taper_arrays(float wb, float db, float wt, float dt, float h, bool with_bottom);

}  // namespace game
