#include "game/ui/screen.h"

#include <algorithm>

#include "game/sfx/sfx.h"
#include "game/ui/lobby_ui.h"

namespace game {

namespace {
// Coming in eases out (quick, soft landing); going out is quicker, so the screen behind
// answers soon.
constexpr float IN_SECONDS = 0.28f, OUT_SECONDS = 0.18f;
}  // namespace

Screen::Screen(LobbyUI& ui, const char* name, vr::MouseFilter filter) : vr::Control(name), ui_(ui) {
  set_anchors_and_offsets_preset(vr::Preset::FullRect);
  mouse_filter = filter;
  showing_ = visible();
}

GameData& Screen::data() const { return ui_.data(); }

void Screen::_name(const char* name, vr::Control* element) { ui_.name_element(name, element); }

void Screen::set_motion(vr::Control* backdrop, vr::Control* sheet, vr::vec2 slide) {
  backdrop_ = backdrop;
  sheet_ = sheet;
  slide_ = slide;
  appear_.set(visible() ? 1.0f : 0.0f);
  _apply_motion();
}

void Screen::show_now(bool on) {
  if (on) refresh();
  _set_now(on);
}

void Screen::_set_now(bool on) {
  showing_ = on;
  appear_.set(on ? 1.0f : 0.0f);
  input_enabled = true;
  _apply_motion();
  set_visible(on);
  if (on)
    on_shown();
  else
    on_hidden();
}

void Screen::start_hidden() {
  showing_ = false;
  appear_.set(0.0f);
  _apply_motion();
  set_visible(false);
}

void Screen::show_screen(bool on) {
  const bool was = showing_;
  // Refreshed as one that shows, so what it builds for being seen is built.
  if (on) {
    showing_ = true;
    refresh();
  }
  // Outside a tree there is no clock to move on.
  if ((!backdrop_ && !sheet_) || !is_inside_tree()) {
    if (on != was || on != visible()) _set_now(on);
    return;
  }
  if (!on && !visible()) {
    showing_ = false;
    return;
  }
  showing_ = on;
  if (on) {
    if (!visible()) appear_.set(0.0f);
    set_visible(true);
    input_enabled = true;
    if (appear_.value() < 1.0f) appear_.start(1.0f, IN_SECONDS, vr::Ease::OutCubic);
  } else {
    // Still drawn on the way out, but a tap already reaches what lies beneath.
    input_enabled = false;
    appear_.start(0.0f, OUT_SECONDS, vr::Ease::InCubic);
  }
  if (is_sheet() && was != on) Sfx::play(on ? "sheet_open" : "sheet_close");
  _apply_motion();
}

void Screen::process(float dt) {
  if (!appear_.step(dt)) return;
  _apply_motion();
  if (appear_.moving()) return;
  if (showing_) {
    on_shown();
  } else {
    set_visible(false);
    input_enabled = true;
    on_hidden();
  }
}

void Screen::_apply_motion() {
  const float a = appear_.value();
  if (backdrop_) backdrop_->opacity = a;
  if (sheet_) {
    // The sheet is solid a little before it lands, so it reads as one piece in motion.
    sheet_->opacity = std::min(1.0f, a * 1.6f);
    sheet_->translation = slide_ * (1.0f - a);
  }
}

}  // namespace game
