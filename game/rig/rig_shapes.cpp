#include "game/rig/rig_shapes.h"

#include <algorithm>
#include <cmath>

namespace game {

using vr::SurfaceArrays;
using vr::vec2;
using vr::vec3;

namespace {

// Appends ring vertices; returns the index of the first.
uint32_t add_ring(SurfaceArrays& a, float y, float rx, float rz, float cz, int sides, float v) {
  uint32_t base = static_cast<uint32_t>(a.positions.size());
  for (int i = 0; i < sides; ++i) {
    float ang = vr::TAU * static_cast<float>(i) / static_cast<float>(sides);
    a.positions.push_back(vec3(rx * std::cos(ang), y, cz + rz * std::sin(ang)));
    a.uvs.push_back(vec2(static_cast<float>(i) / static_cast<float>(sides), v));
  }
  return base;
}

// Sides between two rings, front faces outward.
void join_rings(SurfaceArrays& a, uint32_t lower, uint32_t upper, int sides) {
  for (int i = 0; i < sides; ++i) {
    uint32_t j = static_cast<uint32_t>((i + 1) % sides);
    uint32_t li = lower + static_cast<uint32_t>(i), lj = lower + j;
    uint32_t ui = upper + static_cast<uint32_t>(i), uj = upper + j;
    for (uint32_t k : {li, uj, lj, li, ui, uj}) a.indices.push_back(k);
  }
}

// A fan from a ring to a centre point; `down` faces the cap toward -y.
void cap_ring(SurfaceArrays& a, uint32_t ring, int sides, vec3 centre, bool down) {
  uint32_t c = static_cast<uint32_t>(a.positions.size());
  a.positions.push_back(centre);
  a.uvs.push_back(vec2(0.5f, down ? 0.0f : 1.0f));
  for (int i = 0; i < sides; ++i) {
    uint32_t p0 = ring + static_cast<uint32_t>(i), p1 = ring + static_cast<uint32_t>((i + 1) % sides);
    if (down) {
      for (uint32_t k : {c, p0, p1}) a.indices.push_back(k);
    } else {
      for (uint32_t k : {c, p1, p0}) a.indices.push_back(k);
    }
  }
}

// One flat quad (corners counter-clockwise seen from outside).
void flat_quad(SurfaceArrays& a, vec3 p0, vec3 p1, vec3 p2, vec3 p3) {
  vec3 n = glm::cross(p1 - p0, p2 - p0);
  if (glm::length(n) < 1e-12f) n = glm::cross(p2 - p0, p3 - p0);
  n = glm::length(n) > 1e-12f ? glm::normalize(n) : vec3(0, 1, 0);
  uint32_t base = static_cast<uint32_t>(a.positions.size());
  const vec3 ps[4] = {p0, p1, p2, p3};
  const vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  for (int i = 0; i < 4; ++i) {
    a.positions.push_back(ps[i]);
    a.normals.push_back(n);
    a.uvs.push_back(uv[i]);
  }
  for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) a.indices.push_back(base + k);
}

// Top and bottom rectangles of a block with corners listed back-left, back-right,
// front-right, front-left (x left to right, z back to front).
void block_faces(SurfaceArrays& a, const vec3 bot[4], const vec3 top[4], bool with_bottom, bool with_top) {
  if (with_top) flat_quad(a, top[3], top[2], top[1], top[0]);
  if (with_bottom) flat_quad(a, bot[0], bot[1], bot[2], bot[3]);
  flat_quad(a, bot[1], bot[0], top[0], top[1]);  // back (-z)
  flat_quad(a, bot[3], bot[2], top[2], top[3]);  // front (+z)
  flat_quad(a, bot[0], bot[3], top[3], top[0]);  // left (-x)
  flat_quad(a, bot[2], bot[1], top[1], top[2]);  // right (+x)
}

// Rings joined in order, each end closed by a fan to its own centre point.
SurfaceArrays loft(const std::vector<LoftRing>& rings, int sides, vec3 bottom_centre, vec3 top_centre) {
  SurfaceArrays a;
  std::vector<uint32_t> starts;
  for (size_t r = 0; r < rings.size(); ++r) {
    float v = static_cast<float>(r) / static_cast<float>(std::max<size_t>(1, rings.size() - 1));
    starts.push_back(add_ring(a, rings[r].y, rings[r].rx, rings[r].rz, rings[r].cz, sides, v));
    if (r > 0) join_rings(a, starts[r - 1], starts[r], sides);
  }
  cap_ring(a, starts.front(), sides, bottom_centre, true);
  cap_ring(a, starts.back(), sides, top_centre, false);
  vr::compute_normals(a, vr::NormalWeights::Equal);
  return a;
}

}  // namespace

SurfaceArrays loft_body_arrays(const std::vector<LoftRing>& rings, float cap_lo) {
  if (rings.empty()) return {};
  // Both cap centres lie on the vertical axis whatever the rings' cz.
  return loft(rings, LOFT_SIDES, vec3(0, rings.front().y - cap_lo, 0), vec3(0, rings.back().y - 0.012f, 0));
}

SurfaceArrays loft_nose_arrays(const std::vector<NoseRing>& rings) {
  if (rings.empty()) return {};
  std::vector<LoftRing> as_loft;
  for (const NoseRing& r : rings) as_loft.push_back({r.y, r.rx, r.rz, r.cz});
  return loft(as_loft, NOSE_SIDES, vec3(0, rings.front().y - 0.0035f, rings.front().cz),
              vec3(0, rings.back().y + 0.004f, rings.back().cz));
}

SurfaceArrays wedge_z_arrays(float wb, float wf, float z0, float z1, float hb, float hf) {
  SurfaceArrays a;
  const vec3 bot[4] = {{-wb / 2, 0, z0}, {wb / 2, 0, z0}, {wf / 2, 0, z1}, {-wf / 2, 0, z1}};
  const vec3 top[4] = {{-wb / 2, hb, z0}, {wb / 2, hb, z0}, {wf / 2, hf, z1}, {-wf / 2, hf, z1}};
  block_faces(a, bot, top, false, true);
  return a;
}

SurfaceArrays taper_arrays(float wb, float db, float wt, float dt, float h, bool with_bottom) {
  SurfaceArrays a;
  const vec3 bot[4] = {{-wb / 2, 0, -db / 2}, {wb / 2, 0, -db / 2}, {wb / 2, 0, db / 2}, {-wb / 2, 0, db / 2}};
  const vec3 top[4] = {{-wt / 2, h, -dt / 2}, {wt / 2, h, -dt / 2}, {wt / 2, h, dt / 2}, {-wt / 2, h, dt / 2}};
  block_faces(a, bot, top, with_bottom, true);
  return a;
}

}  // namespace game
