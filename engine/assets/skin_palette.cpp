/*
 * Fits skinned geometry to a limited number of bones in two separate ways. One checks a mesh
 * against a bone count and copies it only when an influence must go. The other walks each
 * surface's triangles in order, gathers the bones they need, and closes a part when the next
 * triangle would not fit. A builder then copies that part's vertices and renumbers their bones
 * against a smaller skin.
 */
#include "engine/assets/skin_palette.h"

#include <algorithm>

namespace vr {

MeshPtr weights_within(const MeshPtr& mesh, size_t bone_count) {
  auto out_of_range = [&](const SurfaceArrays& a, size_t v, int k) {
    return a.weights[v][k] > 0.0f && a.bones[v][k] >= bone_count;
  };
  bool clean = true;
  for (size_t si = 0; si < mesh->surface_count() && clean; ++si) {
    const SurfaceArrays& a = mesh->surface_arrays(si);
    // Both array sizes bound the loop, so a surface without bones or weights passes unchecked.
    for (size_t v = 0; v < a.bones.size() && v < a.weights.size() && clean; ++v)
      for (int k = 0; k < 4; ++k) clean = clean && !out_of_range(a, v, k);
  }
  if (clean) return mesh;
  auto copy = std::make_shared<Mesh>();
  copy->name = mesh->name;
  for (size_t si = 0; si < mesh->surface_count(); ++si) {
    SurfaceArrays a = mesh->surface_arrays(si);
    for (size_t v = 0; v < a.bones.size() && v < a.weights.size(); ++v) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) {
        // The second test also resets an out-of-range index whose weight is zero, which the first
        // pass lets through.
        if (out_of_range(a, v, k) || a.bones[v][k] >= bone_count) {
          a.weights[v][k] = 0.0f;
          a.bones[v][k] = 0;
        }
        sum += a.weights[v][k];
      }
      // Weights (0.5, 0.3, 0.2, 0) that lose the 0.2 sum to 0.8 and become (0.625, 0.375, 0, 0).
      // With nothing left, the vertex follows its first slot alone, which is bone 0 if that slot
      // was dropped.
      a.weights[v] = sum > 0.0f ? a.weights[v] / sum : vec4(1, 0, 0, 0);
    }
    copy->add_surface(std::move(a), mesh->surface_material(si));
  }
  return copy;
}

namespace {

// Builds one part from the chosen triangles of a surface.
SkinPart make_part(const SurfaceArrays& a, size_t surface, const std::vector<size_t>& triangles,
                   const std::vector<int>& bones, const Skin& skin, const MaterialPtr& material) {
  // Maps a bind of the whole skin to its place in the part's skin, -1 when absent: bones {7, 2}
  // give 7 -> 0 and 2 -> 1.
  std::vector<int> local_bone(skin.binds.size(), -1);
  auto part_skin = std::make_shared<Skin>();
  part_skin->name = skin.name;
  for (int b : bones) {
    local_bone[static_cast<size_t>(b)] = static_cast<int>(part_skin->binds.size());
    const Skin::Bind& bind = skin.binds[static_cast<size_t>(b)];
    part_skin->add_bind(bind.bone, bind.inverse_bind, bind.bone_name);
  }
  SurfaceArrays out;
  std::vector<uint32_t> remap(a.vertex_count(), UINT32_MAX), copied;
  auto copy_vertex = [&](uint32_t v) {
    if (remap[v] != UINT32_MAX) return remap[v];
    remap[v] = static_cast<uint32_t>(out.positions.size());
    copied.push_back(v);
    out.positions.push_back(a.positions[v]);
    // Optional arrays are copied when they have one entry per vertex, so each output array is
    // empty or as long as the positions.
    if (a.normals.size() == a.vertex_count()) out.normals.push_back(a.normals[v]);
    if (a.tangents.size() == a.vertex_count()) out.tangents.push_back(a.tangents[v]);
    if (a.uvs.size() == a.vertex_count()) out.uvs.push_back(a.uvs[v]);
    if (a.uvs1.size() == a.vertex_count()) out.uvs1.push_back(a.uvs1[v]);
    if (a.colors.size() == a.vertex_count()) out.colors.push_back(a.colors[v]);
    glm::u16vec4 b(0);
    vec4 w(0.0f);
    for (int k = 0; k < 4; ++k) {
      if (a.weights[v][k] <= 0.0f) continue;
      const int local = local_bone[a.bones[v][k]];
      b[k] = static_cast<uint16_t>(local < 0 ? 0 : local);
      w[k] = local < 0 ? 0.0f : a.weights[v][k];
    }
    out.bones.push_back(b);
    out.weights.push_back(w);
    return remap[v];
  };
  for (size_t t : triangles)
    for (size_t c = 0; c < 3; ++c) out.indices.push_back(copy_vertex(a.corner(t * 3 + c)));
  auto mesh = std::make_shared<Mesh>();
  mesh->add_surface(std::move(out), material);
  return {mesh, part_skin, surface, std::move(copied)};
}

}  // namespace

std::vector<SkinPart> split_by_palette(const Mesh& mesh, const Skin& skin, size_t palette) {
  std::vector<SkinPart> parts;
  // Shared by all surfaces, so flush() must clear the flags of the part it closes.
  std::vector<char> in_part(skin.binds.size(), 0);
  for (size_t si = 0; si < mesh.surface_count(); ++si) {
    const SurfaceArrays& a = mesh.surface_arrays(si);
    if (a.bones.size() != a.vertex_count() || a.weights.size() != a.vertex_count()) continue;
    std::vector<size_t> triangles;
    std::vector<int> bones;  // of the part being filled
    auto flush = [&]() {
      if (!triangles.empty()) parts.push_back(make_part(a, si, triangles, bones, skin, mesh.surface_material(si)));
      for (int b : bones) in_part[static_cast<size_t>(b)] = 0;
      triangles.clear();
      bones.clear();
    };
    // Three corners with four influences each give at most twelve bones.
    int fresh[12];
    size_t n_fresh = 0;
    // The bones triangle t needs that the part does not hold yet.
    auto collect = [&](size_t t) {
      n_fresh = 0;
      for (size_t c = 0; c < 3; ++c) {
        const uint32_t v = a.corner(t * 3 + c);
        if (v >= a.vertex_count()) continue;
        for (int k = 0; k < 4; ++k) {
          const int b = a.bones[v][k];
          if (a.weights[v][k] <= 0.0f || b >= static_cast<int>(skin.binds.size()) || in_part[static_cast<size_t>(b)]) continue;
          if (std::find(fresh, fresh + n_fresh, b) == fresh + n_fresh) fresh[n_fresh++] = b;
        }
      }
    };
    for (size_t t = 0; t < a.triangle_count(); ++t) {
      collect(t);
      // With a palette of 24, 22 held bones and 3 fresh ones force a flush. The palette must be at
      // least 12 for any single triangle to fit.
      if (bones.size() + n_fresh > palette) {
        flush();
        // Counted again because bones shared with the closed part are now missing from the new
        // one.
        collect(t);
      }
      for (size_t i = 0; i < n_fresh; ++i) {
        in_part[static_cast<size_t>(fresh[i])] = 1;
        bones.push_back(fresh[i]);
      }
      triangles.push_back(t);
    }
    flush();
  }
  return parts;
}

}  // namespace vr
