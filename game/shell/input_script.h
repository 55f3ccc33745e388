#pragma once
// InputScript: plays a small text file of inputs into the running game at a fixed
// 60 frames per second, headless — the end-to-end tests drive the real binary with it
// ("--script=FILE"). One command a line; '#' starts a comment.
//
//   frames N                 step N frames
//   until STATE [MAX]        step until the game state is SPLASH, ENTERING, LOBBY, RUN or
//                            RESULT
//   until_result [MAX]       step until the result screen shows
//   key NAME down|up         a key event (W A S D Left Right Up Down Space P Escape Enter B,
//                            and the pad's PadA PadB PadX PadY PadStart PadBack)
//   tap FIELD                tap the centre of an interface element: enter, play, shop,
//                            shop_close, prompt, pause, gear
//   tap_text TEXT            tap the visible button that shows TEXT
//   swipe X1 Y1 X2 Y2        press, drag and release finger 0 over three frames
//   walk_to X Z [MAX]        steer the hero with the touch stick until it is within
//                            0.3 m of (X, Z) in the hall
//   gold N                   the profile's gold becomes N (tests buy with it)
//   buy CAT ID               open the shop on CAT and tap the item's card (buy when needed,
//                            then equip), then close the shop
//   draw on|off              draw every frame (off by default: frames are stepped and
//                            the interface laid out, but nothing is drawn until a shot)
//   realtime on|off          frames keep to the wall clock, 60 a second (off by default:
//                            as fast as they run); sound recordings need it
//   shot PATH                draw one frame and save it as PNG
//   quit                     stop
//   close                    the window's close button (saves, then stops)
//
// Every command prints "SCRIPT <line>" once done, or "SCRIPT FAILED <line>" and stops.

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace vr {
class App;
class Control;
}  // namespace vr

namespace game {

class Main;

class InputScript {
 public:
  InputScript(vr::App& app, Main& main) : app_(app), main_(main) {}

  // Reads the file; false (one stderr line) when it cannot be read.
  bool load(const std::string& path);
  void set_lines(std::vector<std::string> lines) { lines_ = std::move(lines); }
  // Runs every command; false when one failed.
  bool run();

  // Lays the interface out without drawing it (taps need current rectangles).
  std::function<void()> layout;

 private:
  bool _command(const std::string& line);
  void _frames(int n);
  void _tap_at(float x, float y);
  vr::Control* _field(const std::string& name) const;
  vr::Control* _button_showing(const std::string& text) const;

  vr::App& app_;
  Main& main_;
  std::vector<std::string> lines_;
  int last_state_ = -1;
  bool draw_ = false;
  bool realtime_ = false;
  std::chrono::steady_clock::time_point next_frame_{};
};

}  // namespace game
