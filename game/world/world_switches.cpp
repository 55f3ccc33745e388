/*
 * Fills the stage flags from environment variables: VZ_IDCOL counts only when it is exactly 1, the
 * others whenever they are set.
 */
#include "game/world/world_switches.h"

#include "engine/core/switches.h"

namespace game {

WorldSwitches WorldSwitches::read() {
  WorldSwitches s;
  s.id_colours = vr::Switches::env("VZ_IDCOL") == std::optional<std::string>("1");
  s.unshaded_bed = vr::Switches::env("VZ_UNSHADED").has_value();
  s.procedural_bed = vr::Switches::env("VZ_PROC").has_value();
  s.no_bed = vr::Switches::env("VZ_NOBED").has_value();
  return s;
}

}  // namespace game
