/*
 * Joins many surfaces into one, so that they can be drawn together. Each add moves a surface into
 * the target's space and appends it to out_; take hands over the result and leaves the merger
 * empty for the next batch. Between calls out_ holds one normal per position, and its uvs and
 * colors are either empty or just as long. The welding step indexes by that rule.
 */
#include "game/world/surface_merger.h"

#include <meshoptimizer.h>

#include <utility>
#include <vector>

namespace game {

using vr::vec2;
using vr::vec3;
using vr::vec4;

void SurfaceMerger::add(const vr::SurfaceArrays& a, const vr::mat4& to_target) {
  // The inverse transpose keeps normals perpendicular under uneven scale: stretching x by 2 turns
  // (1, 1, 0) into (0.5, 1, 0) before normalising.
  const vr::mat3 turn = glm::transpose(glm::inverse(vr::mat3(to_target)));
  const bool mirrored = glm::determinant(vr::mat3(to_target)) < 0.0f;
  const size_t base = out_.positions.size();
  // An attribute the earlier surfaces lacked starts with their fill values.
  const bool with_uvs = !out_.uvs.empty() || !a.uvs.empty();
  const bool with_colors = !out_.colors.empty() || !a.colors.empty();
  // If 4 vertices without uvs came first and this surface has some, 4 zero uvs go in ahead of
  // them; otherwise later entries would belong to the wrong vertices.
  if (with_uvs) out_.uvs.resize(base, vec2(0.0f));
  if (with_colors) out_.colors.resize(base, vr::Color(1, 1, 1, 1));

  for (size_t i = 0; i < a.positions.size(); ++i) {
    out_.positions.push_back(vr::transform_point(to_target, a.positions[i]));
    const vec3 n = i < a.normals.size() ? turn * a.normals[i] : vec3(0, 1, 0);
    const float len = glm::length(n);
    out_.normals.push_back(len > 1e-12f ? n / len : vec3(0, 1, 0));
    if (with_uvs) out_.uvs.push_back(i < a.uvs.size() ? a.uvs[i] : vec2(0.0f));
    if (with_colors) out_.colors.push_back(i < a.colors.size() ? a.colors[i] : vr::Color(1, 1, 1, 1));
  }

  // Rounds down to whole triangles: 8 corners become 6.
  const size_t corners = a.index_count() / 3 * 3;
  const size_t count = a.positions.size();
  for (size_t i = 0; i < corners; i += 3) {
    uint32_t c0 = a.corner(i), c1 = a.corner(i + 1), c2 = a.corner(i + 2);
    // Once base is added, an out-of-range corner could land on another surface's vertex, so the
    // whole triangle is dropped.
    if (c0 >= count || c1 >= count || c2 >= count) continue;
    // Mirroring reverses the winding; swapping two corners restores it, so the face is not culled
    // from the front.
    if (mirrored) std::swap(c1, c2);
    for (uint32_t c : {c0, c1, c2}) out_.indices.push_back(static_cast<uint32_t>(base) + c);
  }
}

namespace {

// Compared byte by byte, so only exact matches merge. Plain floats leave no padding whose stray
// bytes could differ.
struct WeldVertex {
  vec3 position;
  vec3 normal;
  vec2 uv;
  vec4 color;
};

void weld(vr::SurfaceArrays& s) {
  const size_t n = s.positions.size();
  std::vector<WeldVertex> verts(n);
  for (size_t i = 0; i < n; ++i) {
    const vr::Color c = s.colors.empty() ? vr::Color(1, 1, 1, 1) : s.colors[i];
    verts[i] = {s.positions[i], s.normals[i], s.uvs.empty() ? vec2(0.0f) : s.uvs[i], vec4(c.r, c.g, c.b, c.a)};
  }
  std::vector<unsigned int> remap(n);
  // Vertices that no index uses get no slot in the remap, so those left behind by dropped
  // triangles disappear here.
  const size_t unique = meshopt_generateVertexRemap(remap.data(), s.indices.data(), s.indices.size(), verts.data(),
                                                    n, sizeof(WeldVertex));
  std::vector<uint32_t> indices(s.indices.size());
  meshopt_remapIndexBuffer(indices.data(), s.indices.data(), s.indices.size(), remap.data());
  std::vector<WeldVertex> welded(unique);
  meshopt_remapVertexBuffer(welded.data(), verts.data(), n, sizeof(WeldVertex), remap.data());

  // Must be read before the arrays are cleared below.
  const bool with_uvs = !s.uvs.empty(), with_colors = !s.colors.empty();
  s.positions.clear();
  s.normals.clear();
  s.uvs.clear();
  s.colors.clear();
  for (const WeldVertex& v : welded) {
    s.positions.push_back(v.position);
    s.normals.push_back(v.normal);
    if (with_uvs) s.uvs.push_back(v.uv);
    if (with_colors) s.colors.push_back(vr::Color(v.color.r, v.color.g, v.color.b, v.color.a));
  }
  s.indices = std::move(indices);
}

}  // namespace

vr::SurfaceArrays SurfaceMerger::take(bool weld_identical) {
  vr::SurfaceArrays s = std::move(out_);
  // Resets the moved-from member, so the next add starts again at base 0.
  out_ = {};
  if (weld_identical && !s.indices.empty()) weld(s);
  return s;
}

}  // namespace game
