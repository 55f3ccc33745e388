#pragma once
// LobbyUI: the game's single interface layer, drawn over the 3D view. It is built once
// at start-up, owns the screens (see screens.h) in drawing order and routes between
// them; beside them it keeps the few pieces that belong to no screen: the vignette, the
// joystick, toasts and the frames-per-second corner. The shell shows and hides screens,
// passes numbers in and listens to the events below.
//
// Screens change the profile through GameData (which saves) and then raise
// profile_changed with what changed: a shop category's gear, the missions, the chests or
// the settings. The layer refreshes its currency chips on every change; the shell
// rebuilds gear and applies settings.
//
// Everything is laid out on the 720 x 1280 design canvas. The layer's root passes
// pointer input, so a drag that starts outside every button reaches the game's own
// touch handling (the lobby's joystick, the run's swipes).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/node.h"
#include "engine/scene/signal.h"
#include "game/data/game_data.h"
#include "game/data/profile_change.h"
#include "game/run/run_board.h"
#include "game/ui/screens.h"

namespace vr {
class Control;
class Label;
}  // namespace vr

namespace game {

class LobbyUI : public vr::Node {
 public:
  explicit LobbyUI(GameData& data);
  ~LobbyUI() override;

  // --- events ---
  vr::Signal<> enter_pressed;
  vr::Signal<> play_pressed;
  vr::Signal<> pause_pressed;
  vr::Signal<> retry_pressed;
  vr::Signal<> home_pressed;
  vr::Signal<> quit_confirmed;  // "نعم" on the quit question
  // The profile changed through a screen (already saved); the argument says what.
  vr::Signal<ProfileChange> profile_changed;

  // Makes the whole layer; call once, after the layer is in the tree or before.
  void build();

  // --- the screens, null before build ---
  LobbyScreen* lobby = nullptr;
  ShopScreen* shop = nullptr;
  SplashScreen* splash = nullptr;
  HudScreen* hud = nullptr;
  PauseScreen* pause = nullptr;
  ResultScreen* result = nullptr;
  MissionsScreen* missions = nullptr;
  ChestScreen* chests = nullptr;
  SettingsScreen* settings = nullptr;
  QuitScreen* quit = nullptr;
  // Every screen in drawing order.
  const std::vector<Screen*>& screens() const { return screens_; }
  // Hides every screen.
  void hide_screens();

  // --- routing ---
  void show_splash(bool on) { _show(splash, on); }
  void show_lobby(bool on) { _show(lobby, on); }
  // When showing, selects `tab` (the current tab for "") and rewrites the chips.
  void show_shop(bool on, const std::string& tab = "");
  void show_hud(bool on) { _show(hud, on); }
  void show_pause(bool on) { _show(pause, on); }
  void show_result(bool on, int64_t score = 0, int64_t coins = 0, int64_t chests = 0, int64_t best = 0);
  void show_missions(bool on) { _show(missions, on); }
  void show_chest_panel(bool on) { _show(chests, on); }
  void show_settings(bool on) { _show(settings, on); }
  void show_quit(bool on) { _show(quit, on); }
  bool quit_open() const { return quit && quit->visible(); }
  // True while a sheet or the question lies over the lobby (shop, missions, chests,
  // settings, quit): the hero then stands still whatever the keys and drags.
  bool covers_lobby() const;
  // Closes the topmost open sheet or the question; false when none was open.
  bool close_top_sheet();

  // --- numbers the shell passes in ---
  void set_hud(int64_t score, int64_t coins, int64_t chests);
  void set_board(BoardState state, int seconds);
  void refresh_hero_plate();
  // Shows the kiosk prompt for a kiosk (its id and caption); "" hides it.
  void set_prompt(const std::string& kiosk_id, const std::string& title);
  // Shows the joystick exactly when `active`, its knob deflected by `v` (length <= 1).
  void set_stick(vr::vec2 v, bool active);

  void process(float dt) override;

  // A short message in the middle of the screen that fades on the game clock.
  void toast(const std::string& text);
  // Shows or hides the frames-per-second corner by the settings.
  void refresh_fps_corner();

  vr::Control* root = nullptr;
  vr::Control* stick_base = nullptr;
  vr::Control* stick_knob = nullptr;
  vr::Label* fps_lbl = nullptr;

  GameData& data() const { return data_; }

 private:
  void _show(Screen* s, bool on) {
    if (s) s->show_screen(on);
  }
  template <class S>
  S* _add(vr::Node* parent);
  void _build_vignette();
  void _build_stick();
  void _build_fps_corner();

  GameData& data_;
  std::vector<Screen*> screens_;
  bool built_ = false;
  float fps_time_ = 0.0f;
  int fps_frames_ = 0;
  int fps_shown_ = -1;
};

}  // namespace game
