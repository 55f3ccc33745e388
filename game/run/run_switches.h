#pragma once
// Developer switches of a run, read once at start-up and carried by the run's kit. A
// default object is ordinary play.

#include <optional>
#include <string>

#include "game/rig/rig_switches.h"
#include "game/world/world_switches.h"

namespace game {

struct RunSwitches {
  // VZ_CAMDIST, VZ_CAMH, VZ_CAMLOOKY, VZ_CAMLOOKZ, VZ_CAMFOV: the follow camera's framing.
  std::optional<double> cam_dist, cam_height, cam_look_y, cam_look_z, cam_fov;
  std::string avatar;     // VZ_AVATAR: the runner is this avatar model ("" the hero's own)
  bool cop_prim = false;  // VZ_COPPRIM: the chaser is a procedural guard
  bool no_dog = false;    // VZ_NODOG: no chase dog
  bool no_merge = false;  // VZ_NOMERGE: procedural figures keep their separate pieces
  std::string record_dir;  // --record=DIR: every run writes its replay there
  RigSwitches rig;        // the figures the run builds
  WorldSwitches world;    // the stage it builds

  static RunSwitches read();
};

}  // namespace game
