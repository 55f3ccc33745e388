/*
 * Plays a text script against the running app, one command per line: load() keeps the lines, and
 * run() hands them in order to _command(), which injects touches and keys or calls the shell
 * directly, until one fails. Game time passes only as commands step frames, mostly through
 * _frames(), which also paces them in realtime mode and prints the state changes it sees. Taps
 * first look up their control in the lobby's interface, by element name or by shown text.
 */
#include "game/shell/input_script.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "engine/app/app.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/control.h"
#include "engine/ui/find.h"
#include "game/shell/main_scene.h"
#include "game/ui/lobby_ui.h"

namespace game {

namespace {

constexpr float DT = 1.0f / 60.0f;
// Where the script's stick finger goes down: an empty part of the lobby screen.
const vr::vec2 STICK_ANCHOR(360.0f, 760.0f);

vr::Key parse_key(const std::string& s) {
  static const std::map<std::string, vr::Key> keys = {
      {"W", vr::Key::W},         {"A", vr::Key::A},         {"S", vr::Key::S},          {"D", vr::Key::D},
      {"Left", vr::Key::Left},   {"Right", vr::Key::Right}, {"Up", vr::Key::Up},        {"Down", vr::Key::Down},
      {"Space", vr::Key::Space}, {"P", vr::Key::P},         {"Escape", vr::Key::Escape}, {"Enter", vr::Key::Enter},
      {"B", vr::Key::B},         {"PadA", vr::Key::PadA},   {"PadB", vr::Key::PadB},    {"PadX", vr::Key::PadX},    {"PadY", vr::Key::PadY},
      {"PadStart", vr::Key::PadStart}, {"PadBack", vr::Key::PadBack},
  };
  auto it = keys.find(s);
  return it == keys.end() ? vr::Key::Unknown : it->second;
}

// Searches depth first, each child before its own children, and returns the first visible button
// that shows the text. A hidden button is passed over, but its children are still searched.
vr::Control* find_button(vr::Node& n, const std::string& text) {
  for (auto& c : n.children()) {
    if (auto* b = dynamic_cast<vr::Button*>(c.get()); b && b->is_visible_in_tree() && vr::shows_text(*b, text)) return b;
    if (auto* found = find_button(*c, text)) return found;
  }
  return nullptr;
}

}  // namespace

bool InputScript::load(const std::string& path) {
  std::ifstream in(path);
  if (!in) {
    vr::log_warn("script: cannot read " + path);
    return false;
  }
  // Cleared only once the file is open, so a failed load keeps the earlier script.
  lines_.clear();
  for (std::string line; std::getline(in, line);) lines_.push_back(line);
  return true;
}

void InputScript::_frames(int n) {
  for (int i = 0; i < n && !app_.quitting(); ++i) {
    if (realtime_) {
      // Each frame keeps its 1/60 s; a slow one is not made up for.
      next_frame_ = std::max(next_frame_ + std::chrono::microseconds(16667), std::chrono::steady_clock::now());
      std::this_thread::sleep_until(next_frame_);
    }
    if (draw_) {
      app_.step_frames(1, DT);
    } else {
      app_.step_frames_undrawn(1, DT);
      if (layout) layout();
    }
    const int s = static_cast<int>(main_.flow().state());
    if (s != last_state_) {
      last_state_ = s;
      vr::out_line(std::string("SCRIPT state=") + game_state_name(main_.flow().state()));
    }
  }
}

// Press and release are a frame apart, so the app steps once with the finger down.
void InputScript::_tap_at(float x, float y) {
  app_.inject(vr::InputEvent::touch(vr::InputType::TouchPress, 0, vr::vec2(x, y)));
  _frames(1);
  app_.inject(vr::InputEvent::touch(vr::InputType::TouchRelease, 0, vr::vec2(x, y)));
  _frames(1);
}

vr::Control* InputScript::_field(const std::string& name) const {
  LobbyUI* ui = main_.ui();
  if (!ui) return nullptr;
  // The script's names for the layer's own ("shop" is the lobby's shop tile).
  return ui->element(name == "shop" ? "tile_shop" : name);
}

vr::Control* InputScript::_button_showing(const std::string& text) const {
  return main_.ui() ? find_button(*main_.ui(), text) : nullptr;
}

bool InputScript::_command(const std::string& line) {
  std::istringstream in(line);
  std::string cmd;
  in >> cmd;
  if (cmd.empty() || cmd[0] == '#') return true;

  if (cmd == "frames") {
    int n = 0;
    in >> n;
    _frames(std::max(0, n));
    return true;
  }
  if (cmd == "until") {
    std::string name;
    // A missing limit leaves 600, because the read meets the end of the line before it touches the
    // number; a word in its place writes 0, so no frames are stepped.
    int max = 600;
    in >> name >> max;
    GameState want;
    if (!parse_game_state(name, want)) return false;
    for (int i = 0; i < max && main_.flow().state() != want; ++i) _frames(1);
    return main_.flow().state() == want;
  }
  if (cmd == "until_result") {
    int max = 3600;
    in >> max;
    // Asks the interface rather than the flow, because the tap that follows needs the screen
    // itself.
    auto showing = [&] { return main_.ui() && main_.ui()->showing("result"); };
    for (int i = 0; i < max && !showing(); ++i) _frames(1);
    if (showing()) _frames(2);  // let the screen lay out before it is tapped
    return showing();
  }
  if (cmd == "key") {
    std::string name, dir;
    in >> name >> dir;
    vr::Key k = parse_key(name);
    if (k == vr::Key::Unknown || (dir != "down" && dir != "up")) return false;
    app_.inject(vr::InputEvent::key_event(k, dir == "down"));
    _frames(1);
    return true;
  }
  if (cmd == "tap" || cmd == "tap_text") {
    std::string what;
    // Takes the rest of the line, so a button's text may hold spaces.
    std::getline(in >> std::ws, what);
    vr::Control* c = cmd == "tap" ? _field(what) : _button_showing(what);
    if (!c || !c->is_visible_in_tree()) return false;
    // A finger waits for a sliding sheet to land before it aims at its button.
    for (int i = 0; i < 60; ++i) {
      const vr::vec2 was = c->global_position();
      _frames(1);
      if (c->global_position() == was) break;
    }
    if (!c->is_visible_in_tree()) return false;
    const vr::vec2 centre = c->global_position() + c->size() * 0.5f;
    _tap_at(centre.x, centre.y);
    return true;
  }
  if (cmd == "swipe") {
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    in >> x1 >> y1 >> x2 >> y2;
    const vr::vec2 a(x1, y1), b(x2, y2);
    app_.inject(vr::InputEvent::touch(vr::InputType::TouchPress, 0, a));
    _frames(1);
    app_.inject(vr::InputEvent::touch(vr::InputType::TouchDrag, 0, b, b - a));
    _frames(1);
    app_.inject(vr::InputEvent::touch(vr::InputType::TouchRelease, 0, b));
    _frames(1);
    return true;
  }
  if (cmd == "walk_to") {
    float x = 0, z = 0;
    int max = 1200;
    in >> x >> z >> max;
    app_.inject(vr::InputEvent::touch(vr::InputType::TouchPress, 0, STICK_ANCHOR));
    _frames(1);
    bool arrived = false;
    for (int i = 0; i < max; ++i) {
      const vr::vec2 gap(x - main_.roam().hero_pos().x, z - main_.roam().hero_pos().z);
      const float d = glm::length(gap);
      // Checked before the division by d below, so a hero already on the spot never causes a
      // division by zero.
      if (d < 0.3f) {
        arrived = true;
        break;
      }
      // Full deflection far away, gentler on the last metre so it does not overshoot.
      const vr::vec2 to = STICK_ANCHOR + gap / d * LobbyRoam::STICK_RADIUS * std::min(1.0f, std::max(0.3f, d));
      app_.inject(vr::InputEvent::touch(vr::InputType::TouchDrag, 0, to));
      _frames(1);
    }
    // Lifted whether or not the hero arrived, or the finger would stay down for the commands
    // after.
    app_.inject(vr::InputEvent::touch(vr::InputType::TouchRelease, 0, STICK_ANCHOR));
    _frames(1);
    return arrived;
  }
  if (cmd == "draw") {
    std::string on;
    in >> on;
    // Any other word switches drawing off too, though the command then reports failure.
    draw_ = on == "on";
    return on == "on" || on == "off";
  }
  if (cmd == "realtime") {
    std::string on;
    in >> on;
    realtime_ = on == "on";
    next_frame_ = std::chrono::steady_clock::now();
    return on == "on" || on == "off";
  }
  if (cmd == "shot") {
    std::string path;
    in >> path;
    if (path.empty()) return false;
    // Stepped directly, because _frames may run undrawn and the picture needs a drawn frame even
    // after "draw off". A state change in this frame is printed by the next _frames call.
    app_.step_frames(1, DT);
    return app_.save_png(path);
  }
  if (cmd == "quit") {
    app_.quit();
    return true;
  }
  if (cmd == "gold") {  // a test's purse: the profile's gold becomes N
    int64_t n = -1;
    in >> n;
    if (n < 0) return false;
    main_.data().gold = n;
    return true;
  }
  if (cmd == "buy") {  // what a tap on the item's shop card does
    std::string cat, id;
    in >> cat >> id;
    LobbyUI* ui = main_.ui();
    // Checked before the shop opens, so an unknown item leaves the screen as it was.
    if (!ui || !main_.data().table(cat).has(id)) return false;
    ui->show_shop(true, cat);
    vr::Button* action = ui->card_button(id);
    if (!action) return false;
    action->tap();
    // A dear item asks first: the answer is yes.
    if (ui->showing("confirm")) {
      auto* yes = dynamic_cast<vr::Button*>(ui->element("confirm_yes"));
      if (!yes) return false;
      yes->tap();
    }
    ui->show_shop(false);
    // Success is judged by what the profile now has equipped, not by the taps, so a purchase that
    // did not go through fails the script.
    return main_.data().equipped_id(cat) == id;
  }
  if (cmd == "close") {  // the window's close button
    if (app_.close_requested)
      app_.close_requested();
    else
      app_.quit();
    return true;
  }
  return false;
}

bool InputScript::run() {
  for (const std::string& line : lines_) {
    // Commands after a quit are skipped, and the run still counts as a success.
    if (app_.quitting()) break;
    const bool ok = _command(line);
    std::string shown = line;
    if (shown.empty() || shown[0] == '#') continue;
    if (!ok) {
      vr::out_line("SCRIPT FAILED " + shown);
      return false;
    }
    vr::out_line("SCRIPT " + shown);
  }
  return true;
}

}  // namespace game
