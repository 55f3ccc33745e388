/*
 * Builds the basic shapes as vertex arrays and wraps them in single-surface meshes without a
 * material. The curved shapes share one scheme: a grid of vertices is laid out row by row, then
 * each grid cell is filled with up to two triangles. Indices run counter-clockwise seen from the
 * front, which back-face culling depends on. Segment counts that are too small for a solid shape
 * are raised.
 */
#include <cmath>

#include "engine/render/mesh.h"

namespace vr {

static MeshPtr mesh_of(SurfaceArrays a) {
  auto m = std::make_shared<Mesh>();
  m->add_surface(std::move(a));
  return m;
}

SurfaceArrays box_arrays(vec3 size) {
  SurfaceArrays a;
  vec3 h = size * 0.5f;
  // Each face: normal, and the two in-plane axes (u to the right, v up as seen from outside).
  struct Face {
    // Each row keeps cross(u, v) = n, which makes the corner order below counter-clockwise from
    // outside.
    vec3 n, u, v;
  } faces[6] = {
      {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
      {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},   {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
  };
  for (const Face& f : faces) {
    // Corners are not shared between faces, since each face needs its own normal and uvs: 24
    // vertices in all.
    uint32_t base = static_cast<uint32_t>(a.positions.size());
    const vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (vec2 c : corners) {
      vec3 p = (f.n + f.u * c.x + f.v * c.y) * h;
      a.positions.push_back(p);
      a.normals.push_back(f.n);
      // Texture v runs downward, so the bottom-left corner (-1, -1) gets uv (0, 1).
      a.uvs.push_back(vec2((c.x + 1) * 0.5f, 1.0f - (c.y + 1) * 0.5f));
    }
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) a.indices.push_back(base + i);
  }
  return a;
}

SurfaceArrays cylinder_arrays(float top_r, float bottom_r, float height, int radial, int rings, bool cap_top,
                              bool cap_bottom) {
  SurfaceArrays a;
  radial = std::max(3, radial);
  rings = std::max(1, rings);
  float hh = height * 0.5f;
  // The side normal leans by the cone's slope.
  float slope = (bottom_r - top_r) / std::max(height, 1e-6f);
  for (int r = 0; r <= rings; ++r) {
    float t = static_cast<float>(r) / rings;
    float y = hh - height * t;
    float rad = top_r + (bottom_r - top_r) * t;
    // The last column repeats the first position with u = 1 instead of 0; sharing it would squeeze
    // the whole texture backwards into the last segment. 14 segments thus give 15 columns.
    for (int s = 0; s <= radial; ++s) {
      float ang = TAU * s / radial;
      float sx = std::sin(ang), cz = std::cos(ang);
      a.positions.push_back(vec3(sx * rad, y, cz * rad));
      a.normals.push_back(glm::normalize(vec3(sx, slope, cz)));
      a.uvs.push_back(vec2(static_cast<float>(s) / radial, t));
    }
  }
  int row = radial + 1;
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < radial; ++s) {
      uint32_t i0 = r * row + s, i1 = i0 + 1, i2 = i0 + row, i3 = i2 + 1;
      // Seen from outside, i1 is right of i0 and i2 below it, so both triangles run
      // counter-clockwise.
      for (uint32_t i : {i0, i2, i1, i1, i2, i3}) a.indices.push_back(i);
    }
  auto cap = [&](float y, float rad, float ny) {
    if (rad <= 0.0f) return;
    uint32_t center = static_cast<uint32_t>(a.positions.size());
    // The cap has its own rim vertices because the side's normals point outward, not along y.
    a.positions.push_back(vec3(0, y, 0));
    a.normals.push_back(vec3(0, ny, 0));
    a.uvs.push_back(vec2(0.5f, 0.5f));
    for (int s = 0; s <= radial; ++s) {
      float ang = TAU * s / radial;
      a.positions.push_back(vec3(std::sin(ang) * rad, y, std::cos(ang) * rad));
      a.normals.push_back(vec3(0, ny, 0));
      a.uvs.push_back(vec2(0.5f + 0.5f * std::sin(ang), 0.5f + 0.5f * std::cos(ang)));
    }
    for (int s = 0; s < radial; ++s) {
      uint32_t p0 = center + 1 + s, p1 = p0 + 1;
      if (ny > 0) {
        for (uint32_t i : {center, p0, p1}) a.indices.push_back(i);
      } else {
        // Seen from below the rim runs the other way round, so the last two corners swap.
        for (uint32_t i : {center, p1, p0}) a.indices.push_back(i);
      }
    }
  };
  if (cap_top) cap(hh, top_r, 1.0f);
  if (cap_bottom) cap(-hh, bottom_r, -1.0f);
  return a;
}

SurfaceArrays sphere_arrays(float radius, float height, int radial, int rings) {
  SurfaceArrays a;
  radial = std::max(3, radial);
  // One ring would leave only the two poles and no triangles.
  rings = std::max(2, rings);
  float hh = height * 0.5f;
  for (int r = 0; r <= rings; ++r) {
    float v = static_cast<float>(r) / rings;
    float phi = PI * v;  // 0 at the top
    float y = std::cos(phi), ring = std::sin(phi);
    for (int s = 0; s <= radial; ++s) {
      float ang = TAU * s / radial;
      vec3 unit(std::sin(ang) * ring, y, std::cos(ang) * ring);
      a.positions.push_back(vec3(unit.x * radius, unit.y * hh, unit.z * radius));
      // The ellipsoid's normal scales inversely with its axes.
      vec3 n(unit.x / std::max(radius, 1e-6f), unit.y / std::max(hh, 1e-6f), unit.z / std::max(radius, 1e-6f));
      // For radius 1 and height 4, unit (0.6, 0.8, 0) lies at (0.6, 1.6, 0) and gets n = (0.6,
      // 0.4, 0) before normalizing.
      a.normals.push_back(glm::length(n) > 0 ? glm::normalize(n) : vec3(0, 1, 0));
      a.uvs.push_back(vec2(static_cast<float>(s) / radial, v));
    }
  }
  int row = radial + 1;
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < radial; ++s) {
      uint32_t i0 = r * row + s, i1 = i0 + 1, i2 = i0 + row, i3 = i2 + 1;
      // At the top pole i0 and i1 meet, so this triangle would have no area; at the bottom the
      // same holds for i2 and i3.
      if (r != 0)
        for (uint32_t i : {i0, i2, i1}) a.indices.push_back(i);
      if (r != rings - 1)
        for (uint32_t i : {i1, i2, i3}) a.indices.push_back(i);
    }
  return a;
}

SurfaceArrays torus_arrays(float inner_r, float outer_r, int rings, int ring_segments) {
  SurfaceArrays a;
  rings = std::max(3, rings);
  ring_segments = std::max(3, ring_segments);
  // Inner 1 and outer 2 give a tube of radius 0.5 whose centre circles at 1.5.
  float tube = (outer_r - inner_r) * 0.5f;
  float centre = (outer_r + inner_r) * 0.5f;
  for (int i = 0; i <= rings; ++i) {
    float u = TAU * i / rings;
    vec3 dir(std::sin(u), 0, std::cos(u));
    for (int j = 0; j <= ring_segments; ++j) {
      float v = TAU * j / ring_segments;
      vec3 n = dir * std::cos(v) + vec3(0, std::sin(v), 0);
      a.positions.push_back(dir * centre + n * tube);
      a.normals.push_back(n);
      a.uvs.push_back(vec2(static_cast<float>(i) / rings, static_cast<float>(j) / ring_segments));
    }
  }
  int row = ring_segments + 1;
  for (int i = 0; i < rings; ++i)
    for (int j = 0; j < ring_segments; ++j) {
      // Here i1 is further round the tube and i2 further along the ring, and the same index order
      // still faces outward.
      uint32_t i0 = i * row + j, i1 = i0 + 1, i2 = i0 + row, i3 = i2 + 1;
      for (uint32_t k : {i0, i2, i1, i1, i2, i3}) a.indices.push_back(k);
    }
  return a;
}

SurfaceArrays plane_arrays(vec2 size) {
  SurfaceArrays a;
  vec2 h = size * 0.5f;
  a.positions = {{-h.x, 0, -h.y}, {h.x, 0, -h.y}, {h.x, 0, h.y}, {-h.x, 0, h.y}};
  a.normals.assign(4, vec3(0, 1, 0));
  a.uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  // The corners are listed clockwise seen from above, so the indices go 0, 2, 1 to face +y.
  a.indices = {0, 2, 1, 0, 3, 2};
  return a;
}

SurfaceArrays quad_arrays(vec2 size) {
  SurfaceArrays a;
  vec2 h = size * 0.5f;
  a.positions = {{-h.x, -h.y, 0}, {h.x, -h.y, 0}, {h.x, h.y, 0}, {-h.x, h.y, 0}};
  a.normals.assign(4, vec3(0, 0, 1));
  // Having v = 1 at the bottom keeps pictures upright.
  a.uvs = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  a.indices = {0, 1, 2, 0, 2, 3};
  return a;
}

MeshPtr make_box_mesh(vec3 size) { return mesh_of(box_arrays(size)); }
MeshPtr make_cylinder_mesh(float top_r, float bottom_r, float height, int radial, int rings, bool cap_top,
                           bool cap_bottom) {
  return mesh_of(cylinder_arrays(top_r, bottom_r, height, radial, rings, cap_top, cap_bottom));
}
MeshPtr make_sphere_mesh(float radius, float height, int radial, int rings) {
  return mesh_of(sphere_arrays(radius, height, radial, rings));
}
MeshPtr make_torus_mesh(float inner_r, float outer_r, int rings, int ring_segments) {
  return mesh_of(torus_arrays(inner_r, outer_r, rings, ring_segments));
}
MeshPtr make_plane_mesh(vec2 size) { return mesh_of(plane_arrays(size)); }
MeshPtr make_quad_mesh(vec2 size) { return mesh_of(quad_arrays(size)); }

}  // namespace vr
