/*
 * Fills a RigSwitches from environment variables, one lookup per field; an unset VZ_POSE becomes
 * the empty string, which stands for all idle groups.
 */
#include "game/rig/rig_switches.h"

#include "engine/core/switches.h"

namespace game {

RigSwitches RigSwitches::read() {
  RigSwitches s;
  s.pose_groups = vr::Switches::env("VZ_POSE").value_or("");
  s.bind_pose = vr::Switches::env_flag("VZ_BIND");
  s.print_bones = vr::Switches::env_flag("VZ_BONES");
  s.print_clips = vr::Switches::env_flag("VZ_CLIPS");
  s.no_saddle = vr::Switches::env_flag("VZ_NOSADDLE");
  s.no_collar = vr::Switches::env_flag("VZ_NOCOLLAR");
  return s;
}

}  // namespace game
