#pragma once
// The developer switches the shell obeys, read once at start-up (environment and the
// arguments after "--") so the rest of the shell reads plain fields. A default object is
// ordinary play.

#include <optional>
#include <string>

#include "game/run/run_switches.h"

namespace game {

struct DevSwitches {
  std::string character;  // VZ_CHAR: the character to show ("" for the equipped one)
  bool hide_hero = false;  // VZ_HIDE: build the lobby hero hidden
  // VZ_NOSHADOW: the lobby sun casts no shadow (set, even empty); with a value the probe
  // line follows too.
  bool no_shadow = false;
  bool no_shadow_probe = false;
  std::optional<float> ambient_lift;  // VZ_AMBLIFT: the lobby's ambient energy
  std::string ambient_lift_text;      // as given, for the probe line
  bool autorun = false;               // --autorun: skip the splash and start a run
  std::string map;                    // VZ_MAP: the map every run takes, when it names one
  std::string today;                  // VZ_TODAY: the daily track's date (YYYY-MM-DD), "" for today
  std::string race;                   // --race=CODE: race a shared run at once
  RunSwitches run;                    // the runs', their stage's and figures' (lobby figures too)

  static DevSwitches read();
};

}  // namespace game
