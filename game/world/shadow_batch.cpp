#include "game/world/shadow_batch.h"

#include <cmath>
#include <map>
#include <utility>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/skeleton.h"
#include "engine/render/visual_instance.h"

namespace game {

namespace {

// Whether the instance's whole shadow can be drawn by a plain depth-only mesh: every
// surface either casts as an opaque solid, or casts nothing (blended surfaces never do).
bool mergeable(const vr::MeshInstance3D& mi) {
  if (!mi.mesh || mi.skeleton || mi.cast_shadow != vr::ShadowCasting::On) return false;
  bool any = false;
  for (size_t s = 0; s < mi.mesh->surface_count(); ++s) {
    const vr::MaterialPtr& mat = mi.material_for(*mi.mesh, s);
    if (!mat || mi.mesh->surface_arrays(s).positions.empty()) continue;
    if (!mat->is_shader_material()) {
      const auto& m = static_cast<const vr::StandardMaterial&>(*mat);
      if (m.is_transparent() || m.sdf_text) continue;
      if (m.transparency == vr::Transparency::AlphaScissor || m.billboard) return false;
    }
    any = true;
  }
  return any;
}

// How a part's triangles go into a merged mesh, which the shadow pass draws culled at the
// back like a plain material: as they are, turned round, or both ways.
enum class Winding { Same, Reversed, Both };

// A part drawn from both sides casts from both; one culled at the front, or mirrored by
// its transform (which turns its triangles round as it merges), goes in reversed.
Winding winding_for(const vr::Material& mat, bool mirrored) {
  vr::CullMode cull = vr::CullMode::Off;  // shader materials: from both sides, to be safe
  if (!mat.is_shader_material()) cull = static_cast<const vr::StandardMaterial&>(mat).cull_mode;
  if (cull == vr::CullMode::Off) return Winding::Both;
  return (cull == vr::CullMode::Front) != mirrored ? Winding::Reversed : Winding::Same;
}

bool casts_as_solid(const vr::Material& mat) {
  if (mat.is_shader_material()) return true;
  const auto& m = static_cast<const vr::StandardMaterial&>(mat);
  return !m.is_transparent() && !m.sdf_text;
}

}  // namespace

ShadowBatchStats ShadowBatch::merge(vr::Node3D& space, const std::vector<vr::Node*>& subtrees, float cell) {
  ShadowBatchStats st;
  const vr::mat4 to_space = glm::inverse(space.global_transform());
  std::map<std::pair<int, int>, vr::SurfaceArrays> cells;

  struct Part {
    vr::MeshInstance3D* mi;
    vr::mat4 x;
    vr::Aabb box;
  };
  std::vector<Part> parts;
  vr::Aabb all;
  std::vector<vr::Node*> stack(subtrees.begin(), subtrees.end());
  while (!stack.empty()) {
    vr::Node* n = stack.back();
    stack.pop_back();
    if (!n->visible()) continue;  // shown later on its own terms
    for (auto& c : n->children()) stack.push_back(c.get());
    auto* mi = dynamic_cast<vr::MeshInstance3D*>(n);
    if (!mi || !mergeable(*mi)) continue;
    const vr::mat4 x = to_space * mi->global_transform();
    parts.push_back(Part{mi, x, mi->mesh->aabb().transformed(x)});
    all.merge(parts.back().box);
  }
  // A group smaller than a cell is one mesh, wherever the grid lines would cut it.
  const vr::vec3 extent = all.size();
  if (extent.x <= cell && extent.z <= cell) cell = 0.0f;

  for (const Part& p : parts) {
    std::pair<int, int> key{0, 0};
    if (cell > 0.0f) {
      const vr::vec3 c = p.box.center() - all.min;
      key = {static_cast<int>(std::floor(c.x / cell)), static_cast<int>(std::floor(c.z / cell))};
    }
    vr::SurfaceArrays& out = cells[key];
    const vr::Mesh& mesh = *p.mi->mesh;
    for (size_t s = 0; s < mesh.surface_count(); ++s) {
      const vr::MaterialPtr& mat = p.mi->material_for(mesh, s);
      const vr::SurfaceArrays& a = mesh.surface_arrays(s);
      if (!mat || a.positions.empty() || !casts_as_solid(*mat)) continue;
      const auto base = static_cast<uint32_t>(out.positions.size());
      for (const vr::vec3& v : a.positions) out.positions.push_back(vr::transform_point(p.x, v));
      const Winding w = winding_for(*mat, glm::determinant(vr::mat3(p.x)) < 0.0f);
      for (size_t i = 0; i + 2 < a.index_count(); i += 3) {
        const uint32_t c0 = base + a.corner(i), c1 = base + a.corner(i + 1), c2 = base + a.corner(i + 2);
        if (w != Winding::Reversed) out.indices.insert(out.indices.end(), {c0, c1, c2});
        if (w != Winding::Same) out.indices.insert(out.indices.end(), {c0, c2, c1});
      }
    }
    p.mi->cast_shadow = vr::ShadowCasting::Off;
    ++st.casters;
  }

  for (auto& [key, arrays] : cells) {
    if (arrays.positions.empty()) continue;
    // The depth pass reads positions only; flat normals would be memory for nothing.
    arrays.normals.assign(arrays.positions.size(), vr::vec3(0.0f, 1.0f, 0.0f));
    auto mesh = std::make_shared<vr::Mesh>();
    mesh->name = "ShadowBatch";
    mesh->add_surface(std::move(arrays));
    mesh->set_keeps_cpu_copy(false);
    auto* caster = space.add<vr::MeshInstance3D>(std::move(mesh), nullptr, "ShadowBatch");
    caster->cast_shadow = vr::ShadowCasting::ShadowsOnly;
    ++st.meshes;
  }
  return st;
}

ShadowBatchStats ShadowBatch::merge_all(vr::Node3D& space, float cell) {
  std::vector<vr::Node*> children;
  for (auto& c : space.children()) children.push_back(c.get());
  return merge(space, children, cell);
}

}  // namespace game
