/*
 * Rebuilds a body's separate mesh pieces as one skinned mesh. convert lists the 3D objects parents
 * first, makes a bone for each, bakes the pieces' triangles into body space grouped by material,
 * then adds the skinned instance and a SkinUpdater to the body. Object, bone and pivot share one
 * index, while vertices carry bind indices, which are counted separately. The updater keeps plain
 * pointers to the gathered objects, so these must stay alive as long as it runs.
 */
#include "game/rig/rig_skin.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/skeleton.h"
#include "engine/render/visual_instance.h"
#include "game/rig/skin_updater.h"

namespace game {

using vr::mat4;
using vr::MeshInstance3D;
using vr::Node;
using vr::Node3D;
using vr::vec2;
using vr::vec3;

namespace {

// Depth-first pre-order of the 3D objects under `n`, each with the index of its
// nearest gathered ancestor (-1 for the body).
void gather(Node* n, int parent_index, std::vector<Node3D*>& out, std::vector<int>& parents) {
  int here = parent_index;
  if (n->is_node3d()) {
    out.push_back(static_cast<Node3D*>(n));
    parents.push_back(parent_index);
    here = static_cast<int>(out.size()) - 1;
  }
  for (const auto& c : n->children()) gather(c.get(), here, out, parents);
}

struct Group {
  vr::MaterialPtr material;
  vr::SurfaceArrays arrays;
};

}  // namespace

MeshInstance3D* RigSkin::convert(Node3D* body) {
  if (!body) return nullptr;
  std::vector<Node3D*> objects;
  std::vector<int> parents;
  // Gathered before the skeleton and the skinned mesh are added, so that neither becomes a bone.
  gather(body, -1, objects, parents);

  auto* skel = body->add<vr::Skeleton3D>("Skin");
  auto skin = std::make_shared<vr::Skin>();
  std::vector<mat4> chain(objects.size(), mat4(1.0f));
  for (size_t i = 0; i < objects.size(); ++i) {
    Node3D* o = objects[i];
    // The body gets an identity rest because the skeleton hangs below it: its own transform
    // already applies to everything there, and baking it in would apply it twice.
    const mat4 rest = i == 0 ? mat4(1.0f) : o->transform();
    const int bone = skel->add_bone(o->name(), parents[i], rest);
    if (i > 0) {
      skel->set_bone_pose_position(bone, o->position());
      skel->set_bone_pose_rotation(bone, glm::quat_cast(o->basis()));
      skel->set_bone_pose_scale(bone, o->scale());
      // Parents come earlier in the list, so the parent's body-space matrix is already final here.
      chain[i] = chain[static_cast<size_t>(parents[i])] * rest;
    }
  }
  // Binds only for the bones that carry vertices (the joints), so that the skin stays
  // within what the renderer uploads per draw; a vertex's bone index is its bind's.
  std::vector<int> bind_of(objects.size(), -1);
  // The inverse of the joint's rest matrix cancels that matrix at rest, so vertices stay where
  // they were until a joint moves. A body with one joint holding two pieces has four bones but one
  // bind, made for the first piece and reused for the second.
  auto bind_for = [&](int bone) {
    if (bind_of[static_cast<size_t>(bone)] < 0) {
      bind_of[static_cast<size_t>(bone)] = static_cast<int>(skin->binds.size());
      skin->add_bind(bone, glm::inverse(chain[static_cast<size_t>(bone)]), objects[static_cast<size_t>(bone)]->name());
    }
    return bind_of[static_cast<size_t>(bone)];
  };

  size_t verts_before = 0;
  std::vector<Group> groups;
  std::vector<MeshInstance3D*> collected;
  for (size_t i = 1; i < objects.size(); ++i) {
    auto* mi = dynamic_cast<MeshInstance3D*>(objects[i]);
    if (!mi || !mi->mesh || parents[i] < 0) continue;
    collected.push_back(mi);
    const int bone = parents[i];
    const uint16_t bind = static_cast<uint16_t>(bind_for(bone));
    const mat4 m = chain[static_cast<size_t>(bone)] * mi->transform();
    // The inverse transpose keeps normals perpendicular to their surface under uneven scale; their
    // length is restored below.
    const vr::mat3 nm = glm::transpose(glm::inverse(vr::mat3(m)));
    for (size_t s = 0; s < mi->mesh->surface_count(); ++s) {
      const vr::SurfaceArrays& a = mi->mesh->surface_arrays(s);
      verts_before += a.positions.size();
      const vr::MaterialPtr& mat = mi->material_for(*mi->mesh, s);
      auto it = std::find_if(groups.begin(), groups.end(), [&](const Group& g) { return g.material == mat; });
      if (it == groups.end()) {
        groups.push_back({mat, {}});
        it = groups.end() - 1;
      }
      vr::SurfaceArrays& out = it->arrays;
      // Corners are written out one by one without an index list: a quad of 4 vertices and 6
      // indices becomes 6 vertices, so verts_after can exceed verts_before. Rounding down drops an
      // incomplete last triangle, 8 corners giving 6.
      const size_t corners = a.index_count() / 3 * 3;
      for (size_t t = 0; t < corners; t += 3) {
        const uint32_t tri[3] = {a.corner(t), a.corner(t + 1), a.corner(t + 2)};
        if (tri[0] >= a.positions.size() || tri[1] >= a.positions.size() || tri[2] >= a.positions.size()) continue;
        for (uint32_t v : tri) {
          out.positions.push_back(vr::transform_point(m, a.positions[v]));
          const vec3 n = v < a.normals.size() ? nm * a.normals[v] : vec3(0, 1, 0);
          out.normals.push_back(glm::length(n) > 1e-12f ? glm::normalize(n) : vec3(0, 1, 0));
          out.uvs.push_back(v < a.uvs.size() ? a.uvs[v] : vec2(0.0f));
          out.bones.push_back(glm::u16vec4(bind, 0, 0, 0));
          out.weights.push_back(vr::vec4(1, 0, 0, 0));
        }
      }
    }
  }

  auto mesh = std::make_shared<vr::Mesh>();
  size_t verts_after = 0;
  for (Group& g : groups) {
    verts_after += g.arrays.positions.size();
    mesh->add_surface(std::move(g.arrays), g.material);
  }
  auto* skinned = body->add<MeshInstance3D>("skinned");
  skinned->mesh = mesh;
  skinned->skin = skin;
  skinned->skeleton = skel;
  for (MeshInstance3D* mi : collected) mi->hide();

  auto* updater = body->add<SkinUpdater>();
  updater->skel = skel;
  updater->pivots = objects;

  vr::out_line("SKIN body=" + body->name() + " bones=" + std::to_string(skel->bone_count()) +
               " surfaces=" + std::to_string(mesh->surface_count()) + " verts_before=" + std::to_string(verts_before) +
               " verts_after=" + std::to_string(verts_after));
  return skinned;
}

}  // namespace game
