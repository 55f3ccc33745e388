#pragma once
// Capture: the harness every capture mode drives the game with. It steps the real app
// at a fixed 1/60 s, taps interface elements and swipes the way a finger would (through
// the app's own event translation, from design-canvas pixels to window pixels), saves
// screenshots named after their step and prints the tagged lines scripts read:
//
//   SHOT <name> <width> <height>      a screenshot written to <shotdir>/<name>.png
//   <TAG> ...                         each mode's own results
//
// Screenshots are only written in shot mode ("--shot"); without it `shot` still prints
// nothing and returns true, so a tour can run as a plain smoke test.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/input.h"
#include "game/diag/diag_switches.h"

namespace vr {
class App;
class Button;
class Control;
class Node;
}  // namespace vr

namespace game {

class Main;

class Capture {
 public:
  static constexpr float DT = 1.0f / 60.0f;
  static constexpr int TAP_GAP_FRAMES = 3;  // between press, release and the next step
  static constexpr int SWIPE_STEPS = 6;

  Capture(vr::App& app, Main& main);

  vr::App& app() { return app_; }
  Main& main() { return main_; }
  // The window's width over its height (portrait below 1).
  float aspect() const;

  // The modes' own switches, read once as the mode starts.
  DiagSwitches sw;

  // Where screenshots go and whether they are written.
  bool save_shots = false;
  std::string shot_dir = "/tmp/shots";

  // Advances n frames at 1/60 s and draws only the last: a software renderer takes
  // about a second a frame, so the tours draw what they look at and nothing more.
  void frames(int n);
  // Draws every one of n frames (frame-time measurements, videos).
  void drawn(int n);
  // Steps without drawing.
  void undrawn(int n);
  // Lays the interface out as drawing would, so a tap after undrawn frames lands on
  // the element's current rectangle. Set by the start-up code; a drawn frame otherwise.
  std::function<void()> layout;
  // Steps frames until `done` holds, at most `max_frames`; true when it held. Undrawn
  // waits are much faster on a software renderer; draw a frame before tapping after one
  // (the interface lays itself out when drawn).
  bool wait_for(const std::function<bool()>& done, int max_frames, bool drawn = true);

  // Taps the centre of a visible control; false (and a "TAPFAIL" line) when it is
  // missing or hidden.
  bool tap(const vr::Control* c, const std::string& what);
  // Presses and releases finger 0 at a design-canvas point.
  void tap_at(vr::vec2 canvas_point);
  // Presses at `from`, moves in six steps to `to`, releases (design-canvas pixels).
  void swipe(vr::vec2 from, vr::vec2 to);
  // A key press and release, delivered with the next frame.
  void key(vr::Key k);
  // The upward swipe that opens a run's start gate (a jump).
  void start_swipe();

  // Saves the last drawn frame as <shot_dir>/<name>.png and prints its SHOT line.
  bool shot(const std::string& name);
  const std::vector<std::string>& shots() const { return shots_; }

  // The first visible button under `root` showing `text` (its own text or a label's).
  static vr::Button* find_button(vr::Node& root, const std::string& text);
  // Every visible button under `root`, depth first.
  static void visible_buttons(vr::Node& root, std::vector<vr::Button*>& out);

 private:
  enum class Finger { Down, Move, Up };
  void _finger(Finger kind, vr::vec2 canvas_point, vr::vec2 canvas_delta);

  vr::App& app_;
  Main& main_;
  std::vector<std::string> shots_;
};

}  // namespace game
