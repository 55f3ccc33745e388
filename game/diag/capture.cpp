/*
 * Plays the game from code by stepping the app in fixed time steps and feeding it touch and key
 * events. Taps and swipes are both built from single finger events with undrawn frames between
 * them, so the app gets to run between press, move and release. Screenshots and button searches
 * let a caller look at what came of it.
 */
#include "game/diag/capture.h"

#include <SDL.h>

#include "engine/app/app.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/control.h"
#include "engine/ui/find.h"
#include "game/shell/main_scene.h"

namespace game {

Capture::Capture(vr::App& app, Main& main) : app_(app), main_(main) {}

float Capture::aspect() const {
  return app_.width() > 0 && app_.height() > 0 ? static_cast<float>(app_.width()) / static_cast<float>(app_.height())
                                               : 720.0f / 1280.0f;
}

// frames(5) steps four undrawn frames and one drawn; zero or less still draws one.
void Capture::frames(int n) {
  if (n > 1) undrawn(n - 1);
  app_.step_frames(1, DT);
}

void Capture::drawn(int n) { app_.step_frames(n < 1 ? 1 : n, DT); }

void Capture::undrawn(int n) { app_.step_frames_undrawn(n, DT); }

// The condition is tested before each step, so one that already holds costs no frame, and once
// more after the last step or when the app quits.
bool Capture::wait_for(const std::function<bool()>& done, int max_frames, bool drawn) {
  for (int i = 0; i < max_frames && !app_.quitting(); ++i) {
    if (done()) return true;
    if (drawn)
      app_.step_frames(1, DT);
    else
      undrawn(1);
  }
  return done();
}

// Taps go through the app's SDL translation like a real finger, so what is tested is
// the whole path: window pixels -> canvas pixels -> interface routing -> the game.
void Capture::_finger(Finger kind, vr::vec2 canvas_point, vr::vec2 canvas_delta) {
  // The fallback size keeps the divisions below from dividing by zero.
  const float w = static_cast<float>(app_.width() > 0 ? app_.width() : 720);
  const float h = static_cast<float>(app_.height() > 0 ? app_.height() : 1280);
  const vr::vec2 win = app_.canvas().canvas_to_window(canvas_point);
  const vr::vec2 win_delta = app_.canvas().canvas_to_window(canvas_delta);
  SDL_Event e{};
  e.type = kind == Finger::Down ? SDL_FINGERDOWN : kind == Finger::Up ? SDL_FINGERUP : SDL_FINGERMOTION;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = 0;
  // SDL gives finger positions as fractions of the window: x = 360 in a window 720 wide is sent as
  // 0.5.
  e.tfinger.x = win.x / w;
  e.tfinger.y = win.y / h;
  e.tfinger.dx = win_delta.x / w;
  e.tfinger.dy = win_delta.y / h;
  e.tfinger.pressure = kind == Finger::Up ? 0.0f : 1.0f;
  app_.handle_event(e);
}

void Capture::tap_at(vr::vec2 p) {
  _finger(Finger::Down, p, vr::vec2(0.0f));
  undrawn(TAP_GAP_FRAMES);
  _finger(Finger::Up, p, vr::vec2(0.0f));
  undrawn(TAP_GAP_FRAMES);
}

// True means the tap was sent, not that the control reacted; callers check the effect themselves.
bool Capture::tap(const vr::Control* c, const std::string& what) {
  if (!c || !c->is_visible_in_tree()) {
    vr::out_line("TAPFAIL " + what + (c ? " hidden" : " missing"));
    return false;
  }
  // Must come before the position is read, or the tap could land where the control used to be.
  if (layout)
    layout();
  else
    frames(1);
  tap_at(c->global_position() + c->size() * 0.5f);
  return true;
}

void Capture::swipe(vr::vec2 from, vr::vec2 to) {
  _finger(Finger::Down, from, vr::vec2(0.0f));
  undrawn(1);
  vr::vec2 last = from;
  for (int i = 1; i <= SWIPE_STEPS; ++i) {
    // The cast avoids integer division. From y = 720 to 560 each step moves about 26.7 pixels, and
    // the sixth lands exactly on `to`.
    const vr::vec2 p = glm::mix(from, to, static_cast<float>(i) / SWIPE_STEPS);
    _finger(Finger::Move, p, p - last);
    last = p;
    undrawn(1);
  }
  _finger(Finger::Up, to, vr::vec2(0.0f));
  undrawn(1);
}

// Steps no frame itself, so the caller has to.
void Capture::key(vr::Key k) {
  app_.inject(vr::InputEvent::key_event(k, true));
  app_.inject(vr::InputEvent::key_event(k, false));
}

void Capture::start_swipe() { swipe(vr::vec2(360.0f, 720.0f), vr::vec2(360.0f, 560.0f)); }

bool Capture::shot(const std::string& name) {
  if (!save_shots) return true;
  const std::string path = shot_dir + "/" + name + ".png";
  if (!app_.save_png(path)) {
    vr::log_warn("capture: cannot write " + path);
    return false;
  }
  // Only pictures that were really written are listed.
  shots_.push_back(path);
  vr::out_line("SHOT " + name + " " + std::to_string(app_.width()) + " " + std::to_string(app_.height()));
  return true;
}

vr::Button* Capture::find_button(vr::Node& root, const std::string& text) {
  std::vector<vr::Button*> all;
  visible_buttons(root, all);
  for (vr::Button* b : all)
    if (vr::shows_text(*b, text)) return b;
  return nullptr;
}

void Capture::visible_buttons(vr::Node& root, std::vector<vr::Button*>& out) {
  for (auto& c : root.children()) {
    // A hidden child is skipped with everything below it. The root itself is neither tested nor
    // added.
    if (!c->is_visible_in_tree()) continue;
    if (auto* b = dynamic_cast<vr::Button*>(c.get())) out.push_back(b);
    // Also descends into buttons, so a button inside another is found after its holder.
    visible_buttons(*c, out);
  }
}

}  // namespace game
