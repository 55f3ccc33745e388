#include "game/world/static_batch.h"

#include <unordered_map>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/skeleton.h"
#include "engine/render/visual_instance.h"

namespace game {

namespace {

struct MaterialGroup {
  vr::MaterialPtr material;
  std::vector<vr::vec3> positions;
  std::vector<vr::vec3> normals;
  std::vector<vr::vec2> uvs;
  std::vector<uint32_t> indices;
  bool has_uvs = false;
};

// Plain mesh instances only: multimeshes, lights and labels are left alone.
vr::MeshInstance3D* as_plain_mesh(vr::Node* n) { return dynamic_cast<vr::MeshInstance3D*>(n); }

// A camera-facing quad turns about its own node's origin; baked into a shared mesh it
// would turn about the group's instead, so such instances stay as they are.
bool faces_camera(const vr::MeshInstance3D& mi) {
  for (size_t s = 0; s < mi.mesh->surface_count(); ++s) {
    const auto* m = dynamic_cast<const vr::StandardMaterial*>(mi.material_for(*mi.mesh, s).get());
    if (m && m->billboard) return true;
  }
  return false;
}

}  // namespace

BatchStats StaticBatch::batch(vr::Node3D& root) {
  BatchStats st;
  const vr::mat4 to_root = glm::inverse(root.global_transform());

  std::vector<MaterialGroup> groups;
  std::unordered_map<const vr::Material*, size_t> group_of;
  std::vector<vr::MeshInstance3D*> merged;

  std::vector<vr::Node*> stack;
  for (auto& c : root.children()) stack.push_back(c.get());
  while (!stack.empty()) {
    vr::Node* n = stack.back();
    stack.pop_back();
    for (auto& c : n->children()) stack.push_back(c.get());
    vr::MeshInstance3D* mi = as_plain_mesh(n);
    if (!mi) continue;
    ++st.seen;
    if (!mi->mesh || faces_camera(*mi)) {
      ++st.skipped;
      continue;
    }
    const vr::mat4 x = to_root * mi->global_transform();
    // Normals follow the inverse transpose, which equals the rotation for the
    // unscaled and evenly scaled parts the builders make.
    const vr::mat3 turn = glm::transpose(glm::inverse(vr::mat3(x)));
    bool took_any = false;
    for (size_t s = 0; s < mi->mesh->surface_count(); ++s) {
      const vr::MaterialPtr& mat = mi->material_for(*mi->mesh, s);
      const vr::SurfaceArrays& a = mi->mesh->surface_arrays(s);
      if (!mat || a.positions.empty()) continue;
      auto [it, fresh] = group_of.try_emplace(mat.get(), groups.size());
      if (fresh) {
        groups.push_back(MaterialGroup{});
        groups.back().material = mat;
        groups.back().has_uvs = !a.uvs.empty();
      }
      MaterialGroup& g = groups[it->second];
      const uint32_t base = static_cast<uint32_t>(g.positions.size());
      for (const vr::vec3& p : a.positions) g.positions.push_back(vr::transform_point(x, p));
      if (g.has_uvs && a.uvs.size() == a.positions.size()) {
        g.uvs.insert(g.uvs.end(), a.uvs.begin(), a.uvs.end());
      } else {
        g.has_uvs = false;
      }
      for (const vr::vec3& nrm : a.normals) {
        vr::vec3 t = turn * nrm;
        float l = glm::length(t);
        g.normals.push_back(l > 0.0f ? t / l : nrm);
      }
      if (!a.indices.empty()) {
        for (uint32_t i : a.indices) g.indices.push_back(i + base);
      } else {
        for (uint32_t k = 0; k < a.positions.size(); ++k) g.indices.push_back(base + k);
      }
      took_any = true;
    }
    if (took_any) {
      merged.push_back(mi);
    } else {
      ++st.skipped;
    }
  }

  for (MaterialGroup& g : groups) {
    if (g.positions.empty()) continue;
    vr::SurfaceArrays arrays;
    const size_t count = g.positions.size();
    if (g.normals.size() == count) arrays.normals = std::move(g.normals);
    if (g.has_uvs && g.uvs.size() == count) arrays.uvs = std::move(g.uvs);
    arrays.positions = std::move(g.positions);
    arrays.indices = std::move(g.indices);
    auto mesh = std::make_shared<vr::Mesh>();
    mesh->add_surface(std::move(arrays), g.material);
    root.add<vr::MeshInstance3D>(std::move(mesh), g.material, "batched");
  }
  st.materials = groups.size();

  // Children are visited after their parents, so going backwards frees the deepest
  // merged instances first; anything else hanging under a merged instance (a light, a
  // label, a multimesh) moves up to its grandparent in place instead of going with it.
  for (auto it = merged.rbegin(); it != merged.rend(); ++it) {
    vr::MeshInstance3D* mi = *it;
    vr::Node* parent = mi->parent();
    if (!parent) continue;
    while (mi->child_count() > 0) {
      vr::Node* c = mi->child(mi->child_count() - 1);
      std::unique_ptr<vr::Node> owned = mi->remove_child(c);
      if (auto* c3 = dynamic_cast<vr::Node3D*>(owned.get())) {
        vr::vec3 pos, scale;
        vr::quat rot;
        vr::decompose_transform(mi->transform() * c3->transform(), pos, rot, scale);
        c3->set_position(pos);
        c3->set_basis(glm::mat3_cast(rot));
        c3->set_scale(scale);
      }
      parent->add_child(std::move(owned));
    }
    parent->remove_child(mi);  // the returned owner frees it here
  }
  st.meshes_merged = merged.size();

  vr::out_line("BATCH materials=" + std::to_string(st.materials) + " merged_from=" + std::to_string(st.meshes_merged) +
               " seen=" + std::to_string(st.seen) + " skipped=" + std::to_string(st.skipped));
  return st;
}

}  // namespace game
