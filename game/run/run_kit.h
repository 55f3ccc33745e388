#pragma once
// RunKit: everything a run builds but does not make itself — the atmosphere, the fixed
// stage, the pooled models, the batcher, the characters and their merging. The game
// uses RunKit::standard() (the scenery kit and the character builders); tests may swap
// single entries for light stand-ins to study the run's own rules quickly.

#include <functional>
#include <memory>
#include <string>

#include "game/run/run_switches.h"
#include "engine/render/environment.h"
#include "engine/render/light.h"
#include "engine/scene/node3d.h"
#include "game/data/record.h"
#include "game/rig/actor_base.h"

namespace game {

struct RunKit {
  // --- atmosphere ---
  std::function<std::unique_ptr<vr::WorldEnvironment>()> make_environment;
  std::function<std::unique_ptr<vr::DirectionalLight3D>()> make_sun;
  // The standard kit's also picks the stage's look from the theme for the builders.
  std::function<void(vr::WorldEnvironment&, vr::DirectionalLight3D&, const Record&)> apply_theme;

  // --- the fixed stage (root, z_from, z_to); the platform also takes its side ---
  std::function<void(vr::Node3D&, float, float)> build_tracks;
  std::function<void(vr::Node3D&, float, float)> build_walls;
  std::function<void(vr::Node3D&, float, float)> build_poles;
  std::function<void(vr::Node3D&, int, float, float)> build_platform;
  // Merges everything under the group into one mesh per material.
  std::function<void(vr::Node3D&)> batch;

  // --- pooled models ---
  std::function<std::unique_ptr<vr::Node3D>(const Record& train, float length)> make_train;
  std::function<std::unique_ptr<vr::Node3D>(float length)> make_steam;
  std::function<std::unique_ptr<vr::Node3D>()> make_barrier;
  std::function<std::unique_ptr<vr::Node3D>()> make_beam;
  std::function<std::unique_ptr<vr::Node3D>()> make_tunnel;
  // A ramp from the ground up to a train's roof, RAMP_LEN long, its origin at its middle.
  std::function<std::unique_ptr<vr::Node3D>()> make_ramp;
  std::function<std::unique_ptr<vr::Node3D>(const std::string& tier)> make_chest;
  std::function<std::unique_ptr<vr::Node3D>()> make_coin;
  // The board of a catalog id, wheels on the ground under its origin.
  std::function<std::unique_ptr<vr::Node3D>(const std::string& id)> make_board;

  // --- characters ---
  // The kind the record selects (an avatar record makes a skeletal actor), built.
  std::function<std::unique_ptr<ActorBase>(const Record&)> make_actor;
  // Always a procedural figure, built.
  std::function<std::unique_ptr<ActorBase>(const Record&)> make_procedural_actor;
  // The chase dog, built; and one step of its run cycle (dt, speed).
  std::function<std::unique_ptr<vr::Node3D>()> make_dog;
  std::function<void(vr::Node3D& dog, float dt, float speed)> dog_run_cycle;
  // Merges a figure's pieces that share a material inside each joint.
  std::function<void(vr::Node3D& body)> merge_body;

  // Developer switches of the run (the builders below hold the stage's and figures').
  RunSwitches switches;

  // The game's own builders.
  static RunKit standard(const RunSwitches& switches = {});
};

}  // namespace game
