// Main: the two start-up probes — which environment governs the view, and which mesh
// is the largest in the scene and whether it casts a shadow.

#include <cmath>
#include <cstdio>

#include "engine/render/sub_viewport.h"
#include "engine/render/visual_instance.h"
#include "engine/scene/scene_tree.h"
#include "game/shell/main_scene.h"

namespace game {

namespace {

// Finds the environment in force and the largest visible-kind mesh by walking the node tree depth
// first, then prints both as one-line reports. _print_probes() starts at the tree's root, or at
// Main itself when it is in no tree. The helpers look at a node's descendants, not the node
// itself, and keep no state between calls. _show_world() runs the probes once the hall, train and
// hero stand, so all of them are counted.
std::string env_name(const vr::WorldEnvironment* we) {
  if (!we || !we->environment) return "none";
  const vr::Environment& e = *we->environment;
  return (e.name.empty() ? std::string("Environment") : e.name) + "#" + std::to_string(e.id());
}

// A parent is tested before its descendants, and the first match ends the search. Nodes without an
// environment resource are passed over.
vr::WorldEnvironment* first_environment(vr::Node* n) {
  for (auto& c : n->children()) {
    if (dynamic_cast<vr::SubViewport*>(c.get())) continue;  // its own world
    if (auto* we = dynamic_cast<vr::WorldEnvironment*>(c.get()); we && we->environment) return we;
    if (auto* found = first_environment(c.get())) return found;
  }
  return nullptr;
}

struct Largest {
  vr::MeshInstance3D* mesh = nullptr;
  vr::vec3 size{0.0f};
  // Starts below zero so that even a flat mesh of volume 0 beats "nothing found".
  float volume = -1.0f;
};

void find_largest(vr::Node* n, Largest& out) {
  for (auto& c : n->children()) {
    auto* mi = dynamic_cast<vr::MeshInstance3D*>(c.get());
    // Shadow-only meshes (merged casters) are never seen.
    if (mi && mi->mesh && mi->cast_shadow != vr::ShadowCasting::ShadowsOnly) {
      const vr::mat4& g = mi->global_transform();
      // The lengths of the matrix's first three columns are the scales along the mesh's own axes,
      // whatever its rotation. A 1 x 2 x 3 box scaled by 2 gives 2 x 4 x 6, volume 48.
      const vr::vec3 world_scale(glm::length(vr::vec3(g[0])), glm::length(vr::vec3(g[1])), glm::length(vr::vec3(g[2])));
      const vr::vec3 s = mi->mesh->aabb().size() * world_scale;
      const float vol = s.x * s.y * s.z;
      // On a tie the mesh met first stays.
      if (vol > out.volume) out = Largest{mi, s, vol};
    }
    find_largest(c.get(), out);
  }
}

vr::MeshInstance3D* first_mesh(vr::Node* n) {
  for (auto& c : n->children()) {
    if (auto* mi = dynamic_cast<vr::MeshInstance3D*>(c.get())) return mi;
    if (auto* found = first_mesh(c.get())) return found;
  }
  return nullptr;
}

}  // namespace

void Main::_print_probes() {
  vr::Node* root = tree() ? tree()->root() : this;
  vr::WorldEnvironment* view_env = root ? first_environment(root) : nullptr;
  _say("ENVPROBE viewport_env=" + env_name(view_env) + " main_env=" + env_name(lobby_.environment) +
       " same=" + (view_env == lobby_.environment ? "true" : "false"));

  Largest big;
  find_largest(root, big);
  vr::MeshInstance3D* hero_mesh = lobby_.hero ? first_mesh(lobby_.hero) : nullptr;
  char buf[256];
  // Without a mesh the volume prints as 0.0 and the shadow mode as -1. The mesh's name is joined
  // on outside the buffer, so a long one is not cut.
  std::snprintf(buf, sizeof buf, " size=(%.2f, %.2f, %.2f) vol=%.1f cast_shadow=%d hero_cast=%d",
                static_cast<double>(big.size.x), static_cast<double>(big.size.y), static_cast<double>(big.size.z),
                static_cast<double>(std::max(0.0f, big.volume)),
                big.mesh ? static_cast<int>(big.mesh->cast_shadow) : -1,
                hero_mesh ? static_cast<int>(hero_mesh->cast_shadow) : -1);
  _say("CASTPROBE largest=" + (big.mesh ? big.mesh->name() : std::string("none")) + buf);
}

}  // namespace game
