#pragma once
// The developer capture modes: switches given after "--" (and a few VZ_ variables)
// that stage a probe, tour the screens, save screenshots, measure and print, then
// quit. Ordinary play enables none of them.
//
// The start-up code reads the switches once and asks three things:
//
//   if (auto rc = diag::run_before_start(sw, run)) return *rc;  // modes that need no game
//   cfg.hidden = diag::wanted(sw);                         // capture modes run headless
//   ... Main set up ...
//   if (auto rc = diag::run(app, *main, sw, layout)) return *rc;  // the chosen mode, if any

#include <functional>
#include <optional>

#include "game/diag/diag_switches.h"
#include "game/run/run_switches.h"

namespace vr {
class App;
}

namespace game {
class Main;

namespace diag {

// True when the switches choose a capture mode (the window is then hidden).
bool wanted(const DiagSwitches& sw);
// Modes that run before the profile and the main scene exist: the rules alone
// ("--simulate", "--playback", recording into the runs' folder) and "--rbthumbs".
std::optional<int> run_before_start(const DiagSwitches& sw, const RunSwitches& run);
// Runs the chosen mode once Main is set up and returns its exit code; nothing when no
// mode is chosen (ordinary play goes on). Run switches (VZ_FREEZE, VZ_DRAW...) are
// attached here too, for ordinary play as well as for the modes.
// `layout` lays the interface out without drawing (taps need current rectangles).
std::optional<int> run(vr::App& app, Main& main, const DiagSwitches& sw, std::function<void()> layout = nullptr);
// The name of the mode the switches choose ("" for none), in the order they are checked.
const char* chosen_mode(const DiagSwitches& sw);

}  // namespace diag
}  // namespace game
