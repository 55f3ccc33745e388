#include "game/ui/lobby_ui.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/scene/scene_tree.h"
#include "game/sfx/sfx.h"
#include "game/ui/chest_screen.h"
#include "game/ui/confirm_screen.h"
#include "game/ui/hud_screen.h"
#include "game/ui/lobby_kit.h"
#include "game/ui/lobby_screen.h"
#include "game/ui/lobby_widgets.h"
#include "game/ui/missions_screen.h"
#include "game/ui/pause_screen.h"
#include "game/ui/quit_screen.h"
#include "game/ui/result_screen.h"
#include "game/ui/settings_screen.h"
#include "game/ui/shop_screen.h"
#include "game/ui/splash_screen.h"

namespace game {

using vr::Color;
using vr::MouseFilter;

LobbyUI::LobbyUI(GameData& data) : vr::Node("LobbyUI"), data_(data) {}
LobbyUI::~LobbyUI() {
  if (built_) vr::Button::set_press_sound(nullptr);
}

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
  root_ = put(this, std::move(r));
  name_element("root", root_);

  _build_vignette();
  lobby_ = _add<LobbyScreen>(root_);
  shop_ = _add<ShopScreen>(root_);
  confirm_ = _add<ConfirmScreen>(root_);
  splash_ = _add<SplashScreen>(root_);
  _build_stick();
  hud_ = _add<HudScreen>(root_);
  // The pause overlay lives inside the HUD, under the pause button that ends it.
  pause_ = hud_->pause();
  screens_.push_back(pause_);
  result_ = _add<ResultScreen>(root_);
  missions_ = _add<MissionsScreen>(root_);
  chests_ = _add<ChestScreen>(root_);
  settings_ = _add<SettingsScreen>(root_);
  quit_ = _add<QuitScreen>(root_);
  _build_curtain();
  _build_fps_corner();
  shop_->start_hidden();
  // Every button of every screen answers a press with the tap.
  vr::Button::set_press_sound([] { Sfx::play("tap"); });

  // Every change to the profile may have moved the currencies.
  profile_changed.connect([this](ProfileChange what) {
    lobby_->refresh_currency();
    if (what == ProfileChange::SETTINGS) refresh_fps_corner();
  });
}

void LobbyUI::name_element(std::string name, vr::Control* element) {
  for (auto& e : elements_)
    if (e.first == name) {
      e.second = element;
      return;
    }
  elements_.emplace_back(std::move(name), element);
}

vr::Control* LobbyUI::element(std::string_view name) const {
  for (const auto& e : elements_)
    if (e.first == name) return e.second;
  return nullptr;
}

vr::Button* LobbyUI::card_button(std::string_view item_id) const {
  vr::Control* cards = element("cards");
  if (!cards) return nullptr;
  for (const auto& c : cards->children())
    if (!c->is_queued_for_deletion() && c->meta_string("id") == item_id) return c->find_child_as<vr::Button>("Action");
  return nullptr;
}

Screen* LobbyUI::_screen(std::string_view id) const {
  for (Screen* s : screens_)
    if (id == s->id()) return s;
  return nullptr;
}

bool LobbyUI::showing(std::string_view id) const {
  const Screen* s = _screen(id);
  return s && s->showing();
}

void LobbyUI::hide_screens() {
  for (Screen* s : screens_) s->show_now(false);
}

std::vector<std::string_view> LobbyUI::screen_ids() const {
  std::vector<std::string_view> ids;
  for (const Screen* s : screens_) ids.emplace_back(s->id());
  return ids;
}

bool LobbyUI::show_alone(std::string_view id) {
  Screen* s = _screen(id);
  if (!s) return false;
  hide_screens();
  for (vr::Node* n = s->parent(); n && n != root_; n = n->parent())
    if (auto* holder = dynamic_cast<Screen*>(n)) holder->show_now(true);
  s->show_now(true);
  return true;
}

void LobbyUI::show_splash(bool on) {
  if (splash_) splash_->show_screen(on);
}

void LobbyUI::show_loading(float fraction) {
  if (splash_) splash_->show_progress(fraction);
}

void LobbyUI::show_lobby(bool on) {
  if (lobby_) lobby_->show_screen(on);
}

void LobbyUI::show_shop(bool on, const std::string& tab) {
  if (!shop_) return;
  if (on) {
    shop_->open_tab(tab);
    lobby_->refresh_currency();
  } else {
    shop_->show_screen(false);
  }
}

const std::string& LobbyUI::shop_tab() const {
  static const std::string none;
  return shop_ ? shop_->tab() : none;
}

const std::string& LobbyUI::shop_selected() const {
  static const std::string none;
  return shop_ ? shop_->selected() : none;
}

void LobbyUI::ask_purchase(const std::string& item, int64_t price, std::function<void()> buy) {
  if (confirm_) confirm_->ask(item, price, std::move(buy));
}

void LobbyUI::show_hud(bool on) {
  if (!hud_) return;
  // A run begins: the result will tell what it changed.
  if (on) result_->note_run_start();
  hud_->show_screen(on);
  if (vignette_) vignette_->set_visible(!on);
}

void LobbyUI::show_pause(bool on) {
  if (pause_) pause_->show_screen(on);
}

void LobbyUI::show_result(bool on, int64_t score, int64_t coins, int64_t chest_count, int64_t best) {
  if (!result_) return;
  if (on) result_->set_numbers(score, coins, chest_count, best);
  result_->show_screen(on);
}

void LobbyUI::show_missions(bool on) {
  if (missions_) missions_->show_screen(on);
}

void LobbyUI::show_chest_panel(bool on) {
  if (chests_) chests_->show_screen(on);
}

void LobbyUI::show_settings(bool on) {
  if (settings_) settings_->show_screen(on);
}

void LobbyUI::show_quit(bool on) {
  if (quit_) quit_->show_screen(on);
}

bool LobbyUI::covers_lobby() const {
  for (const Screen* s : screens_)
    if (s->is_sheet() && s->showing()) return true;
  return false;
}

bool LobbyUI::close_top_sheet() {
  // Later screens are drawn above earlier ones, so the last open sheet is on top.
  for (auto it = screens_.rbegin(); it != screens_.rend(); ++it) {
    Screen* s = *it;
    if (s->is_sheet() && s->showing()) {
      s->show_screen(false);
      return true;
    }
  }
  return false;
}

void LobbyUI::set_hud(int64_t score, int64_t coins, int64_t chest_count) {
  if (hud_) hud_->set_numbers(score, coins, chest_count);
}

void LobbyUI::set_board(BoardState state, int seconds) {
  if (hud_) hud_->set_board(state, seconds);
}

void LobbyUI::set_ghost_gap(bool racing, int metres) {
  if (hud_) hud_->set_ghost_gap(racing, metres);
}

void LobbyUI::show_shared(bool is_link) {
  if (result_) result_->set_shared(is_link);
}

void LobbyUI::refresh_daily() {
  if (lobby_) lobby_->refresh_daily();
}

void LobbyUI::refresh_hero_plate() {
  if (lobby_) lobby_->refresh_hero_plate();
}

void LobbyUI::set_prompt(const std::string& kiosk_id, const std::string& title) {
  if (lobby_) lobby_->set_prompt(kiosk_id, title);
}

void LobbyUI::_build_vignette() {
  auto v = std::make_unique<vr::GradientRect>("Vignette");
  v->set_anchors_and_offsets_preset(vr::Preset::FullRect);
  v->stops = {{0.0f, SHADE.with_alpha(0.0f)}, {1.0f, SHADE.with_alpha(0.92f)}};
  v->vertical = true;
  v->mouse_filter = MouseFilter::Ignore;
  v->bleed = true;
  vignette_ = put(root_, std::move(v));
}

void LobbyUI::toast(const std::string& text) {
  if (!root_) return;
  // On a rounded backing in the kit's panel colour, so it reads over the bright hall;
  // it grows past the 320 x 40 box only for a long message.
  auto back = kit::panel(kit::PANEL.with_alpha(0.94f), 20, 1, Color(1, 1, 1, 0.12f));
  back->set_name("Toast");
  back->style->padding = vr::vec4(18, 4, 18, 6);
  back->mouse_filter = MouseFilter::Ignore;
  // Over the result it keeps above the sheet, clear of the run's figures.
  if (showing("result"))
    place(*back, 0.5f, 0, 0.5f, 0, -160, 150, 160, 190);
  else
    place(*back, 0.5f, 0.5f, 0.5f, 0.5f, -160, -20, 160, 20);
  back->grow_horizontal = back->grow_vertical = vr::Grow::Both;
  auto l = kit::label(text, 22, kit::WHITE, "bold");
  centre_text(*l);
  put(back.get(), std::move(l));
  vr::Control* t = put(root_, std::move(back));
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
  stick_knob_ = put(base.get(), std::move(knob));
  stick_base_ = put(root_, std::move(base));
  name_element("stick", stick_base_);
  name_element("stick_knob", stick_knob_);
}

void LobbyUI::set_stick(vr::vec2 v, bool active) {
  if (!stick_base_ || !stick_knob_) return;
  stick_base_->set_visible(active);
  if (!active) return;
  const vr::vec2 at = vr::vec2(48.0f) + 48.0f * v;
  place(*stick_knob_, 0, 0, 0, 0, at.x, at.y, at.x + 84, at.y + 84);
}

// --- frames per second ---

void LobbyUI::_build_fps_corner() {
  auto l = kit::label("", 14, kit::MUTED, "bold");
  l->set_name("FPS");
  // Top centre, above the lobby's title and the run's chips alike.
  place(*l, 0.5f, 0, 0.5f, 0, -80, 2, 80, 22);
  l->horizontal_alignment = vr::TextAlign::Center;
  fps_lbl_ = put(root_, std::move(l));
  name_element("fps", fps_lbl_);
  refresh_fps_corner();
}

void LobbyUI::refresh_fps_corner() {
  if (fps_lbl_) fps_lbl_->set_visible(data_.settings.show_fps);
}

// --- the curtain between scenes ---

namespace {
constexpr float CURTAIN_IN = 0.22f, CURTAIN_OUT = 0.4f;
// The frame that builds a run is long; the fade back starts from the next one, whole.
constexpr float CURTAIN_LONGEST_STEP = 1.0f / 30.0f;
}  // namespace

void LobbyUI::_build_curtain() {
  auto c = dimmer(SHADE.with_alpha(1.0f), MouseFilter::Stop);
  c->set_name("Curtain");
  c->opacity = 0.0f;
  c->hide();
  curtain_node_ = put(root_, std::move(c));
}

void LobbyUI::cut_to(Cut cut) {
  if (!curtain_node_ || cutting()) return;
  cut_ = cut;
  cut_pending_ = true;
  curtain_node_->show();
  // Darkening, it holds every touch: nothing else starts on the way out.
  curtain_node_->input_enabled = true;
  // From where a lifting curtain is, in the share of the time that is left.
  const float from = curtain_.value();
  curtain_.start(from, 1.0f, std::max(CURTAIN_IN * (1.0f - from), 0.02f), vr::Ease::InQuad);
  if (tree()) return;
  // No clock outside a tree: straight through.
  curtain_.set(0.0f);
  curtain_node_->hide();
  _raise_cut();
}

void LobbyUI::_raise_cut() {
  cut_pending_ = false;
  switch (cut_) {
    case Cut::Play: play_pressed.emit(); break;
    case Cut::Retry: retry_pressed.emit(); break;
    case Cut::Home: home_pressed.emit(); break;
    case Cut::Restart: restart_pressed.emit(); break;
    case Cut::Hall: hall_pressed.emit(); break;
  }
}

void LobbyUI::_step_curtain(float dt) {
  if (!curtain_node_ || !curtain_node_->visible()) return;
  // Coming down it keeps the clock's pace; lifting, after the long frame that built the
  // new scene, it takes its steps no longer than a frame.
  curtain_.step(cut_pending_ ? dt : std::min(dt, CURTAIN_LONGEST_STEP));
  curtain_node_->opacity = curtain_.value();
  if (curtain_.moving()) return;
  if (cut_pending_) {
    // Dark: the shell changes scenes behind the curtain, then it lifts.
    _raise_cut();
    curtain_.start(1.0f, 0.0f, CURTAIN_OUT, vr::Ease::OutQuad);
    // Lifting, it lets the new scene's first swipe through.
    curtain_node_->input_enabled = false;
    return;
  }
  curtain_node_->hide();
}

void LobbyUI::process(float dt) {
  _step_curtain(dt);
  if (!fps_lbl_ || !fps_lbl_->visible()) return;
  // The frames' real length: a slow device's steps are bounded, its frame rate is not.
  fps_time_ += tree() ? tree()->frame_interval() : dt;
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
  fps_lbl_->set_text(buf);
}

}  // namespace game
