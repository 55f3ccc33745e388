/*
 * Builds skinned triangle surfaces out of lofted rings and ellipsoids. Both shape methods pass
 * each point through the vertex method, which stores position, texture coordinate and bone weights
 * side by side under one index, then join those indices through the triangle method. All of it
 * gathers in one shared set of arrays, so several shapes can go into one surface. Normals are left
 * until finish, which needs the complete triangle list to compute them, and which hands the arrays
 * over and leaves the builder empty.
 */
#include "tools/assetgen/avatar_mesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace assetgen {

using vr::vec2;
using vr::vec3;

// At either end one influence comes back instead of a pair with a zero weight; t = 0.25 gives a
// 0.75 and b 0.25.
Weights blend(int a, int b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  if (t <= 0.0f || a == b) return {{a, 1.0f}};
  if (t >= 1.0f) return {{b, 1.0f}};
  return {{a, 1.0f - t}, {b, t}};
}

float smooth01(float x, float lo, float hi) { return vr::ramp(x, lo, hi); }

uint32_t SkinnedBuilder::vertex(vec3 p, vec2 uv, const Weights& w) {
  // Merge equal bones, keep the four strongest, normalise.
  Weights merged;
  for (const Influence& in : w) {
    if (in.weight <= 0.0f) continue;
    auto it = std::find_if(merged.begin(), merged.end(), [&](const Influence& m) { return m.bone == in.bone; });
    if (it != merged.end()) it->weight += in.weight;
    else merged.push_back(in);
  }
  // The sum is taken after the cut, so the kept weights still add up to one: 0.4, 0.3, 0.2, 0.06,
  // 0.04 loses the last, and the first becomes 0.4 / 0.96, about 0.417.
  std::sort(merged.begin(), merged.end(), [](const Influence& x, const Influence& y) { return x.weight > y.weight; });
  if (merged.size() > 4) merged.resize(4);
  float sum = 0.0f;
  for (const Influence& m : merged) sum += m.weight;
  glm::u16vec4 bones(0);
  vr::vec4 weights(0.0f);
  for (size_t i = 0; i < merged.size(); ++i) {
    bones[static_cast<int>(i)] = static_cast<uint16_t>(merged[i].bone);
    weights[static_cast<int>(i)] = merged[i].weight / sum;
  }
  // With no positive influence the vertex is bound wholly to bone 0.
  if (merged.empty()) weights.x = 1.0f;
  a_.positions.push_back(p);
  a_.uvs.push_back(uv);
  a_.bones.push_back(bones);
  a_.weights.push_back(weights);
  return static_cast<uint32_t>(a_.positions.size() - 1);
}

// Callers may give the corners in either order: two are swapped when the face normal points toward
// the inside point, so that point must lie on the inner side of the face.
void SkinnedBuilder::triangle(uint32_t a, uint32_t b, uint32_t c, vec3 inside) {
  const vec3 pa = a_.positions[a], pb = a_.positions[b], pc = a_.positions[c];
  vec3 n = glm::cross(pb - pa, pc - pa);
  if (glm::dot(n, (pa + pb + pc) / 3.0f - inside) < 0.0f) std::swap(b, c);
  a_.indices.insert(a_.indices.end(), {a, b, c});
}

void SkinnedBuilder::loft(const std::vector<Ring>& rings, int segments, const LoftUvFn& uv, const WeightFn& weights,
                          bool cap_start, bool cap_end) {
  const size_t n = rings.size();
  // With a single ring, the division by n - 1 below would be by zero.
  if (n < 2 || segments < 3) return;
  std::vector<uint32_t> first(n);
  for (size_t r = 0; r < n; ++r) {
    first[r] = static_cast<uint32_t>(a_.positions.size());
    for (int k = 0; k < segments; ++k) {
      float th = vr::TAU * static_cast<float>(k) / static_cast<float>(segments);
      const Ring& g = rings[r];
      vec3 p = g.center + g.axis_u * (g.ru * std::cos(th)) + g.axis_v * (g.rv * std::sin(th));
      vertex(p, uv(static_cast<float>(r) / static_cast<float>(n - 1), static_cast<float>(k) / static_cast<float>(segments)), weights(p));
    }
  }
  const uint32_t seg = static_cast<uint32_t>(segments);
  for (size_t r = 0; r + 1 < n; ++r) {
    const vec3 inside = (rings[r].center + rings[r + 1].center) * 0.5f;
    for (uint32_t k = 0; k < seg; ++k) {
      // The modulo closes the tube: with 8 segments, column 7 joins column 0.
      uint32_t a = first[r] + k, b = first[r] + (k + 1) % seg;
      uint32_t c = first[r + 1] + k, d = first[r + 1] + (k + 1) % seg;
      triangle(a, c, d, inside);
      triangle(a, d, b, inside);
    }
  }
  auto cap = [&](size_t r, size_t next) {
    const vec3 c = rings[r].center;
    // The ring's own centre lies in the cap's plane and could not tell the two sides apart, so the
    // reference point sits halfway toward the neighbouring ring.
    const vec3 inside = c + (rings[next].center - c) * 0.5f;
    uint32_t mid = vertex(c, uv(static_cast<float>(r) / static_cast<float>(n - 1), 0.5f), weights(c));
    for (uint32_t k = 0; k < seg; ++k) triangle(mid, first[r] + k, first[r] + (k + 1) % seg, inside);
  };
  if (cap_start) cap(0, 1);
  if (cap_end) cap(n - 1, n - 2);
}

void SkinnedBuilder::ellipsoid(vec3 center, vec3 radii, int rings, int segments,
                               const std::function<float(float)>& theta_max,
                               const std::function<vec2(float, float)>& uv, const WeightFn& weights) {
  std::vector<uint32_t> grid;
  // The extra column repeats the first one's positions, with u = 1 instead of 0.
  const int cols = segments + 1;
  for (int r = 0; r <= rings; ++r)
    for (int k = 0; k < cols; ++k) {
      float u = static_cast<float>(k) / static_cast<float>(segments);
      float phi = vr::TAU * u;
      float v = static_cast<float>(r) / static_cast<float>(rings);
      // The rows share out the angle from the top pole to theta_max, which may differ by column; a
      // constant half pi gives the upper half only.
      float th = theta_max(phi) * v;
      vec3 dir(std::sin(th) * std::sin(phi), std::cos(th), std::sin(th) * std::cos(phi));
      vec3 p = center + dir * radii;
      grid.push_back(vertex(p, uv(u, v), weights(p)));
    }
  for (int r = 0; r < rings; ++r)
    for (int k = 0; k < segments; ++k) {
      uint32_t a = grid[static_cast<size_t>(r * cols + k)], b = grid[static_cast<size_t>(r * cols + k + 1)];
      uint32_t c = grid[static_cast<size_t>((r + 1) * cols + k)], d = grid[static_cast<size_t>((r + 1) * cols + k + 1)];
      // The first row starts at the top pole; a row ending at theta = pi closes on the
      // bottom one. Their other triangles would have no area.
      if (r > 0) triangle(a, c, b, center);
      const float phi_c = vr::TAU * static_cast<float>(k) / static_cast<float>(segments);
      if (r + 1 < rings || theta_max(phi_c) < vr::PI - 1e-4f) triangle(b, c, d, center);
    }
}

vr::SurfaceArrays SkinnedBuilder::finish() {
  vr::SurfaceArrays out = std::move(a_);
  a_ = {};
  // Area-weighted face normals, shared by every vertex at the same place, so that the
  // seams of the lofts and ellipsoids (and their poles) shade smoothly.
  std::vector<vec3> sum(out.positions.size(), vec3(0.0f));
  for (size_t i = 0; i + 2 < out.indices.size(); i += 3) {
    const uint32_t a = out.indices[i], b = out.indices[i + 1], c = out.indices[i + 2];
    // The cross product is left unnormalised because its length, twice the triangle's area, is the
    // weighting.
    const vec3 n = glm::cross(out.positions[b] - out.positions[a], out.positions[c] - out.positions[a]);
    sum[a] += n;
    sum[b] += n;
    sum[c] += n;
  }
  std::map<std::array<int64_t, 3>, vec3> at_place;
  // Rounding to a hundred-thousandth of a unit lets points that differ only by float error share a
  // key.
  auto place = [](vec3 p) {
    return std::array<int64_t, 3>{std::llround(p.x * 1e5), std::llround(p.y * 1e5), std::llround(p.z * 1e5)};
  };
  for (size_t i = 0; i < sum.size(); ++i) at_place[place(out.positions[i])] += sum[i];
  out.normals.resize(out.positions.size());
  for (size_t i = 0; i < sum.size(); ++i) {
    const vec3 n = at_place[place(out.positions[i])];
    const float l = glm::length(n);
    // Vertices in no triangle, or whose face normals cancel out, get straight up instead of a
    // division by zero.
    out.normals[i] = l > 1e-12f ? n / l : vec3(0, 1, 0);
  }
  return out;
}

}  // namespace assetgen
