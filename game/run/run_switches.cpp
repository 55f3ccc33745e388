/*
 * Gathers the run's developer switches into one plain struct, from environment variables and, for
 * the replay folder, the command line.
 */
#include "game/run/run_switches.h"

#include "engine/core/switches.h"
#include "game/run/run_constants.h"

namespace game {

namespace {

// Unset leaves the framing alone; not a number gets its warning line and the default.
std::optional<double> number(const char* name, double fallback) {
  if (!vr::Switches::env(name)) return std::nullopt;
  return vr::Switches::env_number(name, fallback);
}

}  // namespace

RunSwitches RunSwitches::read() {
  RunSwitches s;
  // With VZ_CAMDIST unset the field stays empty; set to "abc" it holds CAM_DIST_DEFAULT, so an
  // empty field and the default are different results.
  s.cam_dist = number("VZ_CAMDIST", CAM_DIST_DEFAULT);
  s.cam_height = number("VZ_CAMH", CAM_HEIGHT_DEFAULT);
  s.cam_look_y = number("VZ_CAMLOOKY", CAM_LOOK_Y_DEFAULT);
  s.cam_look_z = number("VZ_CAMLOOKZ", CAM_LOOK_Z_DEFAULT);
  s.cam_fov = number("VZ_CAMFOV", CAM_FOV_DEFAULT);
  s.avatar = vr::Switches::env("VZ_AVATAR").value_or("");
  // Only presence counts here and in the next two, so VZ_COPPRIM=0 also switches it on.
  s.cop_prim = vr::Switches::env("VZ_COPPRIM").has_value();
  s.no_dog = vr::Switches::env("VZ_NODOG").has_value();
  s.no_merge = vr::Switches::env("VZ_NOMERGE").has_value();
  s.record_dir = vr::Switches::value("--record").value_or("");
  s.rig = RigSwitches::read();
  s.world = WorldSwitches::read();
  return s;
}

}  // namespace game
