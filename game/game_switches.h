#pragma once
// Every switch the game obeys, read once as it starts: the `VZ_` environment variables
// and the arguments after "--" (vesko_run --help lists those that change play). The
// parts go where they are used: the engine's paths and seed, the program's own (a
// script, its profile, a capture's window size), the shell's (and through it the runs',
// their stage's and figures'), and the capture modes'. A default object is ordinary play.

#include <optional>
#include <string>

#include "engine/core/engine_switches.h"
#include "game/diag/diag_switches.h"
#include "game/shell/dev_switches.h"

namespace game {

struct GameSwitches {
  vr::EngineSwitches engine;
  std::optional<std::string> script;  // --script=FILE: play a file of inputs headless, then quit
  std::string profile_dir;            // --profiledir=DIR: where a script keeps its profile
  std::optional<int> width, height;   // --width=N --height=N: a hidden window's size
  DevSwitches shell;
  DiagSwitches diag;

  // Reads them all; vr::Switches::init has taken the arguments.
  static GameSwitches read();
};

}  // namespace game
