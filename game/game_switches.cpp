/*
 * Fills one GameSwitches value: each part reads its own switches, and the program's are added
 * here.
 */
#include "game/game_switches.h"

#include "engine/core/switches.h"

namespace game {

namespace {

std::optional<int> window_side(const char* name) {
  if (!vr::Switches::value(name)) return std::nullopt;
  const int v = vr::Switches::value_int(name, 0, 64, 4096);
  // Zero or less counts as not given, so run_game's value_or keeps the default side.
  return v > 0 ? std::optional<int>(v) : std::nullopt;
}

}  // namespace

GameSwitches GameSwitches::read() {
  GameSwitches s;
  s.engine = vr::EngineSwitches::read();
  s.script = vr::Switches::value("--script");
  s.profile_dir = vr::Switches::value("--profiledir").value_or("");
  s.width = window_side("--width");
  s.height = window_side("--height");
  s.shell = DevSwitches::read();
  s.diag = DiagSwitches::read();
  return s;
}

}  // namespace game
