#include "game/rig/rig_merge.h"

#include <meshoptimizer.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/visual_instance.h"

namespace game {

using vr::MeshInstance3D;
using vr::Node;
using vr::vec2;
using vr::vec3;
using vr::vec4;

namespace {

struct MergeVertex {
  vec3 position;
  vec3 normal;
  vec2 uv;
  vec4 color;
};

bool is_mergeable_piece(const Node* n) {
  auto* mi = dynamic_cast<const MeshInstance3D*>(n);
  if (!mi || !mi->mesh || mi->mesh->surface_count() == 0) return false;
  // A skinned mesh follows its bones, not its parent joint; a piece with children would
  // take them along when it is freed.
  if (mi->skeleton || mi->skin || mi->child_count() > 0) return false;
  for (size_t s = 0; s < mi->mesh->surface_count(); ++s)
    if (!mi->mesh->surface_arrays(s).bones.empty()) return false;
  return true;
}

vr::MaterialPtr piece_material(const MeshInstance3D* mi) {
  if (mi->material_override) return mi->material_override;
  return mi->mesh->surface_count() ? mi->mesh->surface_material(0) : nullptr;
}

// Every surface of every piece in the piece's parent frame, identical vertices welded.
vr::MeshPtr merged_mesh(const std::vector<MeshInstance3D*>& pieces, const vr::MaterialPtr& material) {
  std::vector<MergeVertex> verts;
  std::vector<uint32_t> indices;
  bool any_color = false;
  for (MeshInstance3D* mi : pieces) {
    const vr::mat4 m = mi->transform();
    const vr::mat3 nm = glm::transpose(glm::inverse(vr::mat3(m)));
    const bool mirrored = glm::determinant(vr::mat3(m)) < 0.0f;
    for (size_t s = 0; s < mi->mesh->surface_count(); ++s) {
      const vr::SurfaceArrays& a = mi->mesh->surface_arrays(s);
      const uint32_t base = static_cast<uint32_t>(verts.size());
      any_color = any_color || !a.colors.empty();
      for (size_t i = 0; i < a.positions.size(); ++i) {
        MergeVertex v{};
        v.position = vr::transform_point(m, a.positions[i]);
        const vec3 n = i < a.normals.size() ? nm * a.normals[i] : vec3(0, 1, 0);
        v.normal = glm::length(n) > 1e-12f ? glm::normalize(n) : vec3(0, 1, 0);
        v.uv = i < a.uvs.size() ? a.uvs[i] : vec2(0.0f);
        const vr::Color c = i < a.colors.size() ? a.colors[i] : vr::Color(1, 1, 1, 1);
        v.color = vec4(c.r, c.g, c.b, c.a);
        verts.push_back(v);
      }
      const size_t corners = a.index_count() / 3 * 3;
      for (size_t i = 0; i < corners; i += 3) {
        uint32_t c0 = a.corner(i), c1 = a.corner(i + 1), c2 = a.corner(i + 2);
        if (c0 >= a.positions.size() || c1 >= a.positions.size() || c2 >= a.positions.size()) continue;
        if (mirrored) std::swap(c1, c2);
        for (uint32_t c : {c0, c1, c2}) indices.push_back(base + c);
      }
    }
  }
  if (indices.empty()) return nullptr;
  std::vector<unsigned int> remap(verts.size());
  const size_t unique = meshopt_generateVertexRemap(remap.data(), indices.data(), indices.size(), verts.data(),
                                                    verts.size(), sizeof(MergeVertex));
  std::vector<uint32_t> welded_idx(indices.size());
  meshopt_remapIndexBuffer(welded_idx.data(), indices.data(), indices.size(), remap.data());
  std::vector<MergeVertex> welded(unique);
  meshopt_remapVertexBuffer(welded.data(), verts.data(), verts.size(), sizeof(MergeVertex), remap.data());

  vr::SurfaceArrays out;
  out.positions.reserve(unique);
  for (const MergeVertex& v : welded) {
    out.positions.push_back(v.position);
    out.normals.push_back(v.normal);
    out.uvs.push_back(v.uv);
    if (any_color) out.colors.push_back(vr::Color(v.color.r, v.color.g, v.color.b, v.color.a));
  }
  out.indices = std::move(welded_idx);
  auto mesh = std::make_shared<vr::Mesh>();
  mesh->add_surface(std::move(out), material);
  return mesh;
}

void merge_direct_pieces(vr::Node3D* object) {
  // Groups by material identity, in the order met.
  std::vector<std::pair<vr::MaterialPtr, std::vector<MeshInstance3D*>>> groups;
  for (const auto& c : object->children()) {
    if (!is_mergeable_piece(c.get())) continue;
    auto* mi = static_cast<MeshInstance3D*>(c.get());
    vr::MaterialPtr mat = piece_material(mi);
    auto it = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == mat; });
    if (it == groups.end())
      groups.push_back({mat, {mi}});
    else
      it->second.push_back(mi);
  }
  for (auto& [mat, pieces] : groups) {
    if (pieces.size() < 2) continue;
    vr::MeshPtr mesh = merged_mesh(pieces, mat);
    if (!mesh) continue;
    auto* merged = object->add<MeshInstance3D>(std::move(mesh), mat, "mrg");
    merged->cast_shadow = pieces.front()->cast_shadow;
    for (MeshInstance3D* p : pieces) object->remove_child(p);  // freed at once
  }
}

void merge_tree(Node* n) {
  for (size_t i = 0; i < n->child_count(); ++i) merge_tree(n->child(i));
  if (n->is_node3d()) merge_direct_pieces(static_cast<vr::Node3D*>(n));
}

}  // namespace

int RigMerge::count_meshes(const Node* object) {
  if (!object) return 0;
  int n = dynamic_cast<const MeshInstance3D*>(object) ? 1 : 0;
  for (const auto& c : object->children()) n += count_meshes(c.get());
  return n;
}

int RigMerge::merge_body(Node* root) {
  if (!root) return 0;
  const int before = count_meshes(root);
  merge_tree(root);
  const int after = count_meshes(root);
  vr::out_line("MERGE body=" + root->name() + " meshes_before=" + std::to_string(before) +
               " meshes_after=" + std::to_string(after));
  return after;
}

}  // namespace game
