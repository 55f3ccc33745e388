// The game's own builders behind the run's kit.

#include <unordered_map>

#include "engine/render/material.h"
#include "engine/render/visual_instance.h"
#include "game/rig/actor_base.h"
#include "game/rig/chase_dog.h"
#include "game/rig/rig_merge.h"
#include "game/run/run_constants.h"
#include "game/run/run_kit.h"
#include "game/world/shadow_batch.h"
#include "game/world/static_batch.h"
#include "game/world/world_kit.h"

namespace game {

namespace {

// A rim of light on the run's characters, so they stand out from the track behind
// them. Each of their materials is copied once (the hall's hero and the caches keep
// theirs), so pieces that shared a material still share one and merge as before.
void give_rim(vr::Node* n, std::unordered_map<const vr::Material*, vr::MaterialPtr>& copies) {
  const auto rimmed = [&](const vr::MaterialPtr& m) -> vr::MaterialPtr {
    auto* sm = dynamic_cast<const vr::StandardMaterial*>(m.get());
    if (!sm || sm->unshaded || sm->is_transparent() || sm->rim > 0.0f) return m;
    vr::MaterialPtr& copy = copies[sm];
    if (!copy) {
      auto c = sm->duplicate();
      c->rim = RUNNER_RIM;
      c->rim_tint = 0.3f;
      copy = c;
    }
    return copy;
  };
  if (auto* mi = dynamic_cast<vr::MeshInstance3D*>(n); mi && mi->mesh) {
    if (mi->material_override) {
      mi->material_override = rimmed(mi->material_override);
    } else {
      for (size_t s = 0; s < mi->mesh->surface_count(); ++s)
        if (const vr::MaterialPtr& m = mi->material_for(*mi->mesh, s)) mi->set_surface_material(s, rimmed(m));
    }
  }
  for (const auto& c : n->children()) give_rim(c.get(), copies);
}

template <class T>
std::unique_ptr<T> with_rim(std::unique_ptr<T> actor) {
  std::unordered_map<const vr::Material*, vr::MaterialPtr> copies;
  if (actor) give_rim(actor.get(), copies);
  return actor;
}

}  // namespace

RunKit RunKit::standard(const RunSwitches& switches) {
  RunKit k;
  k.switches = switches;
  const WorldSwitches world = switches.world;
  const RigSwitches rig = switches.rig;
  k.make_environment = [] { return WorldKit::make_environment(); };
  k.make_sun = [] { return WorldKit::make_sun(); };
  // The theme applied to a run also gives its stage's look, which the builders after it
  // (the stage and the tunnels) take.
  auto look = std::make_shared<StageLook>();
  k.apply_theme = [look](vr::WorldEnvironment& we, vr::DirectionalLight3D& sun, const Record& th) {
    WorldKit::apply_theme(we, sun, th);
    *look = StageLook::of(th);
  };
  k.build_tracks = [world, look](vr::Node3D& root, float a, float b) {
    WorldKit::build_tracks(root, a, b, world, *look);
  };
  k.build_walls = [look](vr::Node3D& root, float a, float b) { WorldKit::build_walls(root, a, b, *look); };
  k.build_poles = [look](vr::Node3D& root, float a, float b) { WorldKit::build_poles(root, a, b, *look); };
  k.build_platform = [world, look](vr::Node3D& root, int side, float a, float b) {
    WorldKit::build_platform(root, side, a, b, world, *look);
  };
  k.batch = [](vr::Node3D& root) {
    StaticBatch::batch(root);
    // A long stage casts per stretch of track, so each cascade draws only its stretch.
    ShadowBatch::merge_all(root, 24.0f);
  };

  k.make_train = [](const Record& t, float len) { return WorldKit::make_train(t, len); };
  k.make_steam = [](float len) { return WorldKit::make_steam(len); };
  k.make_barrier = [] { return WorldKit::make_barrier(); };
  k.make_beam = [] { return WorldKit::make_beam(); };
  k.make_tunnel = [look] { return WorldKit::make_tunnel(*look); };
  k.make_ramp = [] { return WorldKit::make_ramp(); };
  k.make_chest = [](const std::string& tier) { return WorldKit::make_chest(tier); };
  k.make_coin = [] { return WorldKit::make_coin(); };
  k.make_board = [](const std::string& id) { return WorldKit::make_board(id); };

  k.make_actor = [rig](const Record& r) { return with_rim(game::make_actor(r, rig)); };
  k.make_procedural_actor = [](const Record& r) { return with_rim(game::make_procedural_actor(r)); };
  k.make_dog = [rig]() -> std::unique_ptr<vr::Node3D> {
    auto dog = std::make_unique<ChaseDog>();
    dog->build(rig);
    return dog;
  };
  k.dog_run_cycle = [](vr::Node3D& dog, float dt, float speed) {
    if (auto* d = dynamic_cast<ChaseDog*>(&dog)) d->run_cycle(dt, speed);
  };
  k.merge_body = [](vr::Node3D& body) { RigMerge::merge_body(&body); };
  return k;
}

}  // namespace game

// The run moves each stage strip by its period; the kit builds the strips with them.
static_assert(game::TRACK_PERIOD == game::WorldKit::TRACK_PERIOD);
static_assert(game::WALL_PERIOD == game::WorldKit::WALL_PERIOD);
static_assert(game::POLE_PERIOD == game::WorldKit::POLE_PERIOD);
static_assert(game::PLATFORM_PERIOD == game::WorldKit::PLATFORM_PERIOD);
