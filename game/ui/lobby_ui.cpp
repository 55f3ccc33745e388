#include "game/ui/lobby_ui.h"

#include <cmath>
#include <cstdio>

#include "engine/scene/scene_tree.h"
#include "game/ui/lobby_kit.h"
#include "game/ui/lobby_widgets.h"

namespace game {

using vr::Color;
using vr::MouseFilter;

LobbyUI::LobbyUI(GameData& data) : vr::Node("LobbyUI"), data_(data) {}
LobbyUI::~LobbyUI() = default;

template <class S>
S* LobbyUI::_add(vr::Node* parent) {
  S* s = put(parent, std::make_unique<S>(*this));
  s->build();
  screens_.push_back(s);
  return s;
}

void LobbyUI::build() {
  if (built_) return;
  built_ = true;
  auto r = full_screen("Root", MouseFilter::Pass);
  r->theme = std::make_shared<vr::Theme>();
  r->theme->default_font = kit::font("bold");
  r->theme->default_font_size = 26;
  // Every row of every screen reads from the right, as Arabic does.
  r->layout_direction = vr::LayoutDirection::RightToLeft;
  root = put(this, std::move(r));

  _build_vignette();
  lobby = _add<LobbyScreen>(root);
  shop = _add<ShopScreen>(root);
  splash = _add<SplashScreen>(root);
  _build_stick();
  hud = _add<HudScreen>(root);
  // The pause overlay lives inside the HUD, under the pause button that ends it.
  pause = hud->pause;
  screens_.push_back(pause);
  result = _add<ResultScreen>(root);
  missions = _add<MissionsScreen>(root);
  chests = _add<ChestScreen>(root);
  settings = _add<SettingsScreen>(root);
  quit = _add<QuitScreen>(root);
  _build_fps_corner();
  shop->hide();

  // Every change to the profile may have moved the currencies.
  profile_changed.connect([this](ProfileChange what) {
    lobby->refresh_currency();
    if (what == ProfileChange::SETTINGS) refresh_fps_corner();
  });
}

void LobbyUI::hide_screens() {
  for (Screen* s : screens_) s->show_screen(false);
}

void LobbyUI::show_shop(bool on, const std::string& tab) {
  if (!shop) return;
  if (on)
    shop->open_tab(tab);
  else
    shop->show_screen(false);
}

void LobbyUI::show_result(bool on, int64_t score, int64_t coins, int64_t chest_count, int64_t best) {
  if (!result) return;
  if (on) result->set_numbers(score, coins, chest_count, best);
  result->show_screen(on);
}

bool LobbyUI::covers_lobby() const {
  for (const Screen* s : screens_)
    if (s->is_sheet() && s->visible()) return true;
  return false;
}

bool LobbyUI::close_top_sheet() {
  // Later screens are drawn above earlier ones, so the last open sheet is on top.
  for (auto it = screens_.rbegin(); it != screens_.rend(); ++it) {
    Screen* s = *it;
    if (s->is_sheet() && s->visible()) {
      s->show_screen(false);
      return true;
    }
  }
  return false;
}

void LobbyUI::set_hud(int64_t score, int64_t coins, int64_t chest_count) {
  if (hud) hud->set_numbers(score, coins, chest_count);
}

void LobbyUI::set_board(BoardState state, int seconds) {
  if (hud) hud->set_board(state, seconds);
}

void LobbyUI::refresh_hero_plate() {
  if (lobby) lobby->refresh_hero_plate();
}

void LobbyUI::set_prompt(const std::string& kiosk_id, const std::string& title) {
  if (lobby) lobby->set_prompt(kiosk_id, title);
}

void LobbyUI::_build_vignette() {
  auto v = std::make_unique<vr::GradientRect>("Vignette");
  v->set_anchors_and_offsets_preset(vr::Preset::FullRect);
  v->stops = {{0.0f, SHADE.with_alpha(0.0f)}, {1.0f, SHADE.with_alpha(0.92f)}};
  v->vertical = true;
  v->mouse_filter = MouseFilter::Ignore;
  put(root, std::move(v));
}

void LobbyUI::toast(const std::string& text) {
  if (!root) return;
  // On a rounded backing in the kit's panel colour, so it reads over the bright hall;
  // it grows past the 320 x 40 box only for a long message.
  auto back = kit::panel(kit::PANEL.with_alpha(0.94f), 20, 1, Color(1, 1, 1, 0.12f));
  back->set_name("Toast");
  back->style->padding = vr::vec4(18, 4, 18, 6);
  back->mouse_filter = MouseFilter::Ignore;
  place(*back, 0.5f, 0.5f, 0.5f, 0.5f, -160, -20, 160, 20);
  back->grow_horizontal = back->grow_vertical = vr::Grow::Both;
  auto l = kit::label(text, 22, kit::WHITE, "bold");
  centre_text(*l);
  put(back.get(), std::move(l));
  vr::Control* t = put(root, std::move(back));
  vr::SceneTree* tr = tree();
  if (!tr) return;  // outside a tree there is no clock; the toast simply stays
  // Runs on the game clock even while the run is paused, so no toast is left hanging.
  tr->create_tween(t)
      .run_while_paused()
      .wait(1.1f)
      .property([t](float a) { t->opacity = a; }, 1.0f, 0.0f, 0.5f)
      .call([t] { t->queue_free(); });
}

// --- joystick ---

void LobbyUI::_build_stick() {
  auto base = std::make_unique<vr::Panel>("StickBase");
  auto look = std::make_shared<vr::StyleBox>();
  look->fill = Color(1, 1, 1, 0.1f);
  look->set_corner_radius_all(90);
  look->set_border_width_all(2);
  look->border_color = Color(1, 1, 1, 0.18f);
  base->style = look;
  // Fixed at (60, 980) of the 1280-high canvas, kept at that distance from the bottom.
  place(*base, 0, 1, 0, 1, 60, 980 - 1280, 240, 980 - 1280 + 180);
  base->mouse_filter = MouseFilter::Ignore;
  base->hide();
  auto knob = std::make_unique<vr::Panel>("StickKnob");
  auto knob_look = std::make_shared<vr::StyleBox>();
  knob_look->fill = kit::GOLD.with_alpha(0.85f);
  knob_look->set_corner_radius_all(42);
  knob->style = knob_look;
  place(*knob, 0, 0, 0, 0, 48, 48, 48 + 84, 48 + 84);
  knob->mouse_filter = MouseFilter::Ignore;
  stick_knob = put(base.get(), std::move(knob));
  stick_base = put(root, std::move(base));
}

void LobbyUI::set_stick(vr::vec2 v, bool active) {
  if (!stick_base || !stick_knob) return;
  stick_base->set_visible(active);
  if (!active) return;
  const vr::vec2 at = vr::vec2(48.0f) + 48.0f * v;
  place(*stick_knob, 0, 0, 0, 0, at.x, at.y, at.x + 84, at.y + 84);
}

// --- frames per second ---

void LobbyUI::_build_fps_corner() {
  auto l = kit::label("", 14, kit::MUTED, "bold");
  l->set_name("FPS");
  // Top centre, above the lobby's title and the run's chips alike.
  place(*l, 0.5f, 0, 0.5f, 0, -80, 2, 80, 22);
  l->horizontal_alignment = vr::TextAlign::Center;
  fps_lbl = put(root, std::move(l));
  refresh_fps_corner();
}

void LobbyUI::refresh_fps_corner() {
  if (fps_lbl) fps_lbl->set_visible(data_.settings.show_fps);
}

void LobbyUI::process(float dt) {
  if (!fps_lbl || !fps_lbl->visible()) return;
  fps_time_ += dt;
  ++fps_frames_;
  if (fps_time_ < 0.5f) return;
  // Twice a second is often enough to read and keeps the label from churning.
  const int fps = static_cast<int>(std::lround(static_cast<float>(fps_frames_) / fps_time_));
  fps_time_ = 0.0f;
  fps_frames_ = 0;
  if (fps == fps_shown_) return;
  fps_shown_ = fps;
  char buf[48];
  std::snprintf(buf, sizeof buf, "%d إطار/ث", fps);
  fps_lbl->set_text(buf);
}

}  // namespace game
