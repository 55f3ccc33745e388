#include "game/world/static_batch.h"

#include <map>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/core/hash.h"
#include "engine/core/log.h"
#include "engine/render/skeleton.h"
#include "engine/render/visual_instance.h"
#include "game/world/surface_merger.h"

namespace game {

namespace {

struct MaterialGroup {
  vr::MaterialPtr material;
  SurfaceMerger surfaces;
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

// A 64-bit digest of every array of a surface, eight bytes at a time.
uint64_t digest(const vr::SurfaceArrays& a) {
  uint64_t h = vr::HASH_BASIS;
  auto add = [&h](const auto& v) {
    const size_t bytes = v.size() * sizeof(v[0]);
    h = vr::hash_mix((h ^ bytes) * vr::HASH_PRIME, v.data(), bytes);
  };
  add(a.positions);
  add(a.normals);
  add(a.tangents);
  add(a.uvs);
  add(a.uvs1);
  add(a.colors);
  add(a.bones);
  add(a.weights);
  add(a.indices);
  return h;
}

// Models built alike (the run's pooled obstacles, one per slot) merge into identical
// batches: those share one mesh, keyed by material and contents, so it is uploaded once.
vr::MeshPtr batch_mesh(vr::SurfaceArrays arrays, const vr::MaterialPtr& material) {
  using Key = std::tuple<uint64_t, uint64_t, size_t, size_t>;
  static std::map<Key, std::weak_ptr<vr::Mesh>> made;
  const Key key{material->id(), digest(arrays), arrays.positions.size(), arrays.indices.size()};
  if (vr::MeshPtr mesh = made[key].lock()) return mesh;
  if (made.size() % 256 == 0) std::erase_if(made, [](const auto& m) { return m.second.expired(); });
  auto mesh = std::make_shared<vr::Mesh>();
  mesh->add_surface(std::move(arrays), material);
  mesh->set_keeps_cpu_copy(false);  // nothing reads a batch back; the GPU copy is enough
  made[key] = mesh;
  return mesh;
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
    bool took_any = false;
    for (size_t s = 0; s < mi->mesh->surface_count(); ++s) {
      const vr::MaterialPtr& mat = mi->material_for(*mi->mesh, s);
      const vr::SurfaceArrays& a = mi->mesh->surface_arrays(s);
      if (!mat || a.positions.empty()) continue;
      auto [it, fresh] = group_of.try_emplace(mat.get(), groups.size());
      if (fresh) groups.push_back(MaterialGroup{mat, {}});
      groups[it->second].surfaces.add(a, x);
      took_any = true;
    }
    if (took_any) {
      merged.push_back(mi);
    } else {
      ++st.skipped;
    }
  }

  for (MaterialGroup& g : groups) {
    if (g.surfaces.empty()) continue;
    root.add<vr::MeshInstance3D>(batch_mesh(g.surfaces.take(false), g.material), g.material, "batched");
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
