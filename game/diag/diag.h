#pragma once
// The developer capture modes: switches given after "--" (and a few VZ_ variables)
// that stage a probe, tour the screens, save screenshots, measure and print, then
// quit. Ordinary play enables none of them.
//
// The start-up code asks three things:
//
//   if (auto rc = diag::run_before_start()) return *rc;  // modes that need no game
//   cfg.hidden = diag::wanted();                         // capture modes run headless
//   ... Main set up ...
//   if (auto rc = diag::run(app, *main, layout)) return *rc;  // the chosen mode, if any

#include <functional>
#include <optional>

namespace vr {
class App;
}

namespace game {
class Main;

namespace diag {

// True when the switches choose a capture mode (the window is then hidden).
bool wanted();
// Modes that run before the profile and the main scene exist ("--rbthumbs").
std::optional<int> run_before_start();
// Runs the chosen mode once Main is set up and returns its exit code; nothing when no
// mode is chosen (ordinary play goes on). Run switches (VZ_FREEZE, VZ_DRAW...) are
// attached here too, for ordinary play as well as for the modes.
// `layout` lays the interface out without drawing (taps need current rectangles).
std::optional<int> run(vr::App& app, Main& main, std::function<void()> layout = nullptr);
// The name of the mode the switches choose ("" for none), in the order they are checked.
const char* chosen_mode();

}  // namespace diag
}  // namespace game
