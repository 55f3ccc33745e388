#pragma once
// Small helpers for the scenery tests: walking a built model and measuring it in its
// own space.

#include <functional>
#include <set>
#include <vector>

#include "engine/render/aabb.h"
#include "engine/render/visual_instance.h"

namespace world_test {

inline void collect(vr::Node& n, std::vector<vr::MeshInstance3D*>& out) {
  for (auto& c : n.children()) {
    if (auto* mi = dynamic_cast<vr::MeshInstance3D*>(c.get())) out.push_back(mi);
    collect(*c, out);
  }
}

inline std::vector<vr::MeshInstance3D*> meshes_of(vr::Node& root) {
  std::vector<vr::MeshInstance3D*> out;
  collect(root, out);
  return out;
}

// The box of one instance in the space of `root`.
inline vr::Aabb bounds_in(vr::Node3D& root, vr::MeshInstance3D& mi) {
  return mi.mesh->aabb().transformed(glm::inverse(root.global_transform()) * mi.global_transform());
}

// The box of every mesh under root (optionally only those the filter keeps).
inline vr::Aabb bounds_of(vr::Node3D& root, std::function<bool(vr::MeshInstance3D&)> keep = nullptr) {
  vr::Aabb box;
  for (auto* mi : meshes_of(root))
    if (!keep || keep(*mi)) box.merge(bounds_in(root, *mi));
  return box;
}

inline std::set<const vr::Material*> materials_of(vr::Node& root) {
  std::set<const vr::Material*> out;
  for (auto* mi : meshes_of(root)) out.insert(mi->material_override.get());
  return out;
}

}  // namespace world_test
