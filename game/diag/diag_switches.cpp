#include "game/diag/diag_switches.h"

#include "engine/core/switches.h"

namespace game {

DiagSwitches DiagSwitches::read() {
  using vr::Switches;
  DiagSwitches s;
  s.video_frames = Switches::env_int("VZ_VIDEO", 0, 1, 1000000);
  s.no_hud = Switches::env_flag("VZ_NOHUD");
  s.counts = Switches::env_flag("VZ_COUNTS");
  s.hide_all = Switches::env_flag("VZ_HIDEALL");
  s.orbit_shots = Switches::env_int("VZ_ORBIT", 8, 1, 3600);
  s.orbit_wide = Switches::env_flag("VZ_WIDE");
  SheetSwitches& k = s.sheet;
  k.figures_only = Switches::env_flag("VZ_SHEET_FIGURES");
  k.turn_deg = Switches::env_number("VZ_SHEET_TURN", k.turn_deg);
  k.cell_w = Switches::env_int("VZ_SHEET_CELLW", k.cell_w, 16, 2048);
  k.cell_h = Switches::env_int("VZ_SHEET_CELLH", k.cell_h, 16, 2048);
  k.shrink = Switches::env_int("VZ_SHEET_SHRINK", k.shrink, 1, 16);
  k.dist = Switches::env_number("VZ_SHEET_DIST", k.dist);
  k.look_y = Switches::env_number("VZ_SHEET_LOOKY", k.look_y);
  k.from = Switches::env_int("VZ_SHEET_FROM", 0, 0, 1000000);
  k.count = Switches::env_int("VZ_SHEET_COUNT", 0, 0, 1000000);
  return s;
}

}  // namespace game
