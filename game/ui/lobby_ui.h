#pragma once
// LobbyUI: the game's single interface layer, drawn over the 3D view. It is built once
// at start-up, owns the screens in drawing order and routes between them; beside them
// it keeps the few pieces that belong to no screen: the vignette, the joystick, toasts
// and the frames-per-second corner. The shell shows and hides screens, passes numbers
// in and listens to the events below. The screens themselves stay inside the layer:
// scripts, tours and tests find the elements they tap and read by name (element()).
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
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/motion.h"
#include "engine/scene/node.h"
#include "engine/scene/signal.h"
#include "game/data/game_data.h"
#include "game/data/profile_change.h"
#include "game/run/run_board.h"

namespace vr {
class Button;
class Control;
class Label;
}  // namespace vr

namespace game {

class Screen;
class LobbyScreen;
class ShopScreen;
class SplashScreen;
class HudScreen;
class PauseScreen;
class ResultScreen;
class MissionsScreen;
class ChestScreen;
class ConfirmScreen;
class SettingsScreen;
class QuitScreen;

class LobbyUI : public vr::Node {
 public:
  explicit LobbyUI(GameData& data);
  ~LobbyUI() override;

  // --- events ---
  vr::Signal<> enter_pressed;
  vr::Signal<> play_pressed;
  vr::Signal<> pause_pressed;
  vr::Signal<> retry_pressed;    // the result's "play again"
  vr::Signal<> home_pressed;     // the result's way home
  vr::Signal<> restart_pressed;  // the pause menu's restart: this run ends, a new one starts
  vr::Signal<> hall_pressed;     // the pause menu's way back to the hall: this run ends
  vr::Signal<> daily_pressed;       // the hall's "تحدي اليوم"
  vr::Signal<> race_paste_pressed;  // the hall's tile that races a pasted code (desktop)
  vr::Signal<> share_pressed;       // the result's "شارك الجولة"
  vr::Signal<> quit_confirmed;  // "نعم" on the quit question
  // The profile changed through a screen (already saved); the argument says what.
  vr::Signal<ProfileChange> profile_changed;

  // Makes the whole layer; call once, after the layer is in the tree or before.
  void build();

  // The ways from one scene to another that pass through a dark curtain: the play
  // button, the result's play again and home, the pause menu's restart and hall.
  enum class Cut { Play, Retry, Home, Restart, Hall };
  // Fades the screen to dark, raises the cut's event there (the shell builds the run or
  // brings the hall back while nothing shows), then fades back in. A cut asked for while
  // the curtain comes down is dropped, so a double tap starts one run; one asked for
  // while it lifts (play, just home from a run) darkens again from where it is.
  void cut_to(Cut cut);
  // The curtain is coming down: the cut's event is still to come.
  bool cutting() const { return cut_pending_; }

  // --- routing ---
  void show_splash(bool on);
  // While the lobby's world loads behind the splash, its bar shows how far (0-1); 1
  // brings the enter button back.
  void show_loading(float fraction);
  void show_lobby(bool on);
  // When showing, selects `tab` (the current tab for "") and rewrites the chips.
  void show_shop(bool on, const std::string& tab = "");
  // The shop's tab: the one shown, or the one it opens on next ("characters" at first).
  const std::string& shop_tab() const;
  // The card the shop's stage shows on that tab.
  const std::string& shop_selected() const;
  // Asks before a large purchase: `item` for `price` gold; `buy` runs on yes.
  void ask_purchase(const std::string& item, int64_t price, std::function<void()> buy);
  void show_hud(bool on);
  void show_pause(bool on);
  void show_result(bool on, int64_t score = 0, int64_t coins = 0, int64_t chests = 0, int64_t best = 0);
  void show_missions(bool on);
  void show_chest_panel(bool on);
  void show_settings(bool on);
  void show_quit(bool on);
  bool quit_open() const { return showing("quit"); }
  // True while the screen `id` is showing ("splash", "lobby", "shop", "confirm", "hud",
  // "pause", "result", "missions", "chests", "settings", "quit"); false for any other id. A
  // screen on its way out no longer shows.
  bool showing(std::string_view id) const;
  // True while a sheet or the question lies over the lobby (shop, missions, chests,
  // settings, quit): the hero then stands still whatever the keys and drags.
  bool covers_lobby() const;
  // Closes the topmost open sheet or the question; false when none was open.
  bool close_top_sheet();
  // Hides every screen at once.
  void hide_screens();
  // The screens' ids in drawing order.
  std::vector<std::string_view> screen_ids() const;
  // Hides every screen, then shows `id` at once, with the screen that holds it (the
  // pause overlay with the HUD); false for an unknown id.
  bool show_alone(std::string_view id);

  // --- numbers the shell passes in ---
  void set_hud(int64_t score, int64_t coins, int64_t chests);
  void set_board(BoardState state, int seconds);
  // The HUD's gap to the raced ghost (hidden when not racing).
  void set_ghost_gap(bool racing, int metres);
  // The hall's daily line, after a daily run or a new day.
  void refresh_daily();
  // The result's share button, once the run was copied as a link or a code.
  void show_shared(bool is_link);
  // Today's date as the daily track counts it (the shell pins it for captures).
  std::function<std::string()> today;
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

  // --- finding elements (scripts, tours, tests) ---
  // The element named `name`, null when there is none (or before build). Names:
  //   splash   "enter", "loading_bar", "loading_fill"
  //   lobby    "play", "daily", "daily_status", "race_paste", "gear", "prompt", "best", "gold",
  //            "diamonds", "plate_name", "plate_sub", and the tiles "tile_shop", "tile_characters", "tile_outfits",
  //            "tile_dances", "tile_trains", "tile_chests", "tile_missions"
  //   shop     "shop_close", "tabs", "cards" (each card carries its item id as "id"),
  //            "stage", "stage_name", "moment", "moment_ribbon"
  //   confirm  "confirm_yes", "confirm_no", "confirm_question", "confirm_price"
  //   hud      "pause", "score", "coins", "chests", "board", "board_chip", "board_flash",
  //            "ghost_gap", "ghost_chip"
  //   pause    "resume", "restart", "hall", "pause_settings"
  //   result   "retry", "share", "home", "result_title", "result_score", "result_coins",
  //            "result_chests", "result_best", "result_banner", "result_missions"
  //   missions "mission_rows" (each row carries its mission id as "id")
  //   chests   "chest_open", "chest_back", "chest_tier", "chest_reward", "chest_counts"
  //   settings "setting_rows"
  //   quit     "quit_yes", "quit_no"
  //   layer    "root", "stick", "stick_knob", "fps"
  //   and each sheet as "<screen id>_sheet" ("shop_sheet", "result_sheet", ...)
  vr::Control* element(std::string_view name) const;
  template <class T>
  T* element_as(std::string_view name) const {
    return dynamic_cast<T*>(element(name));
  }
  // The button of the shop's card for `item_id` on the tab shown; null when none.
  vr::Button* card_button(std::string_view item_id) const;
  // Screens name their elements here as they build them.
  void name_element(std::string name, vr::Control* element);

  // The layer's full-screen root (the capture modes hide it for a bare photo of the hall).
  vr::Control* root() const { return root_; }
  GameData& data() const { return data_; }

 private:
  Screen* _screen(std::string_view id) const;
  template <class S>
  S* _add(vr::Node* parent);
  void _build_vignette();
  void _build_stick();
  void _build_fps_corner();
  void _build_curtain();
  void _step_curtain(float dt);
  void _raise_cut();

  GameData& data_;
  vr::Control* root_ = nullptr;
  // Darkens the hall toward its buttons; a run shows its track in full.
  vr::Control* vignette_ = nullptr;
  LobbyScreen* lobby_ = nullptr;
  ShopScreen* shop_ = nullptr;
  ConfirmScreen* confirm_ = nullptr;
  SplashScreen* splash_ = nullptr;
  HudScreen* hud_ = nullptr;
  PauseScreen* pause_ = nullptr;
  ResultScreen* result_ = nullptr;
  MissionsScreen* missions_ = nullptr;
  ChestScreen* chests_ = nullptr;
  SettingsScreen* settings_ = nullptr;
  QuitScreen* quit_ = nullptr;
  std::vector<Screen*> screens_;  // drawing order
  std::vector<std::pair<std::string, vr::Control*>> elements_;
  vr::Control* stick_base_ = nullptr;
  vr::Control* stick_knob_ = nullptr;
  vr::Label* fps_lbl_ = nullptr;
  vr::Control* curtain_node_ = nullptr;
  vr::Motion curtain_{0.0f};
  Cut cut_ = Cut::Play;
  bool cut_pending_ = false;  // dark, the cut's event not yet raised
  bool built_ = false;
  float fps_time_ = 0.0f;
  int fps_frames_ = 0;
  int fps_shown_ = -1;
};

}  // namespace game
