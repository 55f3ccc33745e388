/*
 * Reads the environment variables and command-line arguments into one plain object. A switch that
 * is not given becomes an empty string, a false flag or an unset optional, and a date that does
 * not parse is dropped with a warning.
 */
#include "game/shell/dev_switches.h"

#include "engine/core/log.h"
#include "engine/core/switches.h"
#include "game/data/daily.h"

namespace game {

DevSwitches DevSwitches::read() {
  DevSwitches s;
  s.character = vr::Switches::env("VZ_CHAR").value_or("");
  s.hide_hero = vr::Switches::env("VZ_HIDE").has_value();
  // Present counts, even empty, which the switch API treats as unset.
  s.no_shadow = vr::Switches::env_present("VZ_NOSHADOW");
  s.no_shadow_probe = vr::Switches::env("VZ_NOSHADOW").has_value();
  if (auto lift = vr::Switches::env("VZ_AMBLIFT")) {
    s.ambient_lift = static_cast<float>(vr::Switches::env_number("VZ_AMBLIFT", 1.25, 0.0, 100.0));
    s.ambient_lift_text = *lift;
  }
  s.autorun = vr::Switches::has("--autorun");
  s.map = vr::Switches::env("VZ_MAP").value_or("");
  s.today = vr::Switches::env("VZ_TODAY").value_or("");
  // An unset date is already empty and skips the check, so ordinary play logs no warning.
  if (!s.today.empty() && !daily::day_number(s.today)) {
    vr::log_warn("VZ_TODAY=" + s.today + " is not a date (YYYY-MM-DD); the daily track follows the clock");
    s.today.clear();
  }
  s.race = vr::Switches::value("--race").value_or("");
  s.run = RunSwitches::read();
  return s;
}

}  // namespace game
