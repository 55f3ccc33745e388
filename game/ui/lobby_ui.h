#pragma once
// LobbyUI: the game's single interface layer, drawn over the 3D view. It is built once
// at start-up and holds every screen: the splash, the lobby overlay (currency chips,
// hero plate, play button, tiles), the joystick, the kiosk prompt, the shop, the run's
// HUD with its pause overlay, the result screen, the missions and chest panels, and
// toasts. The shell only shows and hides screens, passes numbers in and listens to the
// seven events; the shop and the panels talk to the profile themselves.
//
// Everything is laid out on the 720 x 1280 design canvas. The layer's root passes
// pointer input, so a drag that starts outside every button reaches the game's own
// touch handling (the lobby's joystick, the run's swipes).

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/scene/node.h"
#include "engine/scene/signal.h"
#include "game/data/game_data.h"
#include "game/run/run_board.h"

namespace vr {
class Control;
class Button;
class Label;
class BoxContainer;
class Texture;
}  // namespace vr

namespace game {

class LobbyUI : public vr::Node {
 public:
  // `data` is the profile the screens read and change; the program's one instance
  // when null.
  explicit LobbyUI(GameData* data = nullptr);
  ~LobbyUI() override;

  // --- events ---
  vr::Signal<> enter_pressed;
  vr::Signal<> play_pressed;
  vr::Signal<> pause_pressed;
  vr::Signal<> retry_pressed;
  vr::Signal<> home_pressed;
  vr::Signal<> chest_pressed;
  vr::Signal<std::string> gear_changed;
  vr::Signal<> quit_confirmed;    // "نعم" on the quit question
  vr::Signal<> settings_changed;  // a settings switch was flipped (already saved)

  // --- the layer, splash, lobby overlay, joystick and prompt ---
  // Makes the whole layer; call once, after the layer is in the tree or before.
  void build();
  void show_splash(bool on);
  // Showing the overlay again rewrites its best line and currency chips from the
  // profile, so a player back from a run sees the new best and the coins just earned.
  void show_lobby(bool on);
  void refresh_hero_plate();
  // Shows the joystick exactly when `active`, its knob deflected by `v` (length <= 1).
  void set_stick(vr::vec2 v, bool active);
  // Shows the kiosk prompt for a kiosk title; "" hides it.
  void set_prompt(const std::string& title);

  // --- shop ---
  // When showing, selects `tab` (the current tab for "") and rewrites the chips.
  void show_shop(bool on, const std::string& tab = "");
  void shop_tab(const std::string& id);

  // --- run HUD, pause and result ---
  void show_hud(bool on);
  void set_hud(int64_t score, int64_t coins, int64_t chests);
  void show_pause(bool on);
  // The board line: hidden without a board or once spent; a broken board flashes.
  void set_board(BoardState state, int seconds);
  void show_result(bool on, int64_t score = 0, int64_t coins = 0, int64_t chests = 0, int64_t best = 0);

  // --- missions and chests ---
  void show_missions(bool on);
  void show_chest_panel(bool on);
  void refresh_chest_panel(const std::string& tier = "");
  // The outcome of one chest opening; an empty record means no chest was opened.
  void show_chest_reward(const Record& reward);

  // --- settings and the quit question ---
  void show_settings(bool on);
  void show_quit(bool on);
  bool quit_open() const;
  // True while a sheet or the question lies over the lobby (shop, missions, chests,
  // settings, quit): the hero then stands still whatever the keys and drags.
  bool covers_lobby() const;
  // Closes the topmost open sheet or the question; false when none was open.
  bool close_top_sheet();

  void process(float dt) override;

  // --- shared helpers ---
  void _refresh_currency();
  static std::string _num(int64_t v);
  // A short message in the middle of the screen that fades on the game clock.
  void _toast(const std::string& text);

  // --- elements other code taps, reads or changes (null before build) ---
  vr::Control* root = nullptr;
  vr::Control* lobby = nullptr;
  vr::Control* shop = nullptr;
  vr::Control* splash = nullptr;
  vr::Control* hud = nullptr;
  vr::Control* result = nullptr;
  vr::Control* missions_panel = nullptr;
  vr::Control* chest_panel = nullptr;
  vr::Control* settings_panel = nullptr;
  vr::Control* quit_panel = nullptr;

  vr::Button* enter_button = nullptr;
  vr::Button* play_button = nullptr;
  vr::Button* shop_tile = nullptr;
  vr::Button* shop_close = nullptr;
  vr::Button* pause_button = nullptr;
  vr::Button* prompt_btn = nullptr;
  vr::Button* gear_button = nullptr;
  // The lobby tiles in order: shop, characters, outfits, dances, trains, chests, missions.
  std::vector<vr::Button*> tiles;

  vr::Label* best_lbl = nullptr;
  vr::Label* plate_name = nullptr;
  vr::Label* plate_sub = nullptr;
  vr::Label* gold_lbl = nullptr;
  vr::Label* dia_lbl = nullptr;
  vr::Control* stick_base = nullptr;
  vr::Control* stick_knob = nullptr;

  std::string tab_id = "characters";
  vr::BoxContainer* tabs_bar = nullptr;
  vr::BoxContainer* cards = nullptr;

  vr::Label* hud_score = nullptr;
  vr::Label* hud_coins = nullptr;
  vr::Label* hud_chests = nullptr;
  vr::Control* pause_panel = nullptr;
  vr::Label* res_title = nullptr;
  vr::Label* res_score = nullptr;
  vr::Label* res_coins = nullptr;
  vr::Label* res_chests = nullptr;
  vr::Label* res_best = nullptr;

  vr::BoxContainer* mission_rows = nullptr;
  vr::Label* chest_tier_lbl = nullptr;
  vr::Label* chest_reward_lbl = nullptr;
  vr::Label* chest_count_lbl = nullptr;
  vr::BoxContainer* setting_rows = nullptr;
  vr::Label* fps_lbl = nullptr;
  vr::Label* hud_board = nullptr;
  vr::Control* hud_board_chip = nullptr;
  vr::Control* board_flash = nullptr;

  GameData& data() const { return *data_; }

  // Internal steps, public so the capture modes and tests can reach the parts.
  void _fill_cards();
  void _fill_missions();
  void _on_card(const std::string& cat, const std::string& id);
  void _on_prompt();
  void _refresh_best();
  void _fill_settings();

 private:
  void _build_vignette();
  void _build_lobby();
  void _build_shop();
  void _build_splash();
  void _build_stick();
  void _build_hud();
  void _build_result();
  void _build_missions();
  void _build_chest_panel();
  void _build_settings();
  void _build_quit();
  void _build_fps_corner();
  void _build_board_hud();
  void _refresh_fps_corner();
  std::unique_ptr<vr::Button> _gear_button();

  std::unique_ptr<vr::Control> _card(const std::string& cat, const std::string& id, const Record& item);
  std::unique_ptr<vr::Control> _card_art(const std::string& cat, const std::string& id, const Record& item);
  std::unique_ptr<vr::Control> _mission_row(const Record& def);
  // The avatar's ready-made shop picture, loaded once; null when there is none.
  std::shared_ptr<vr::Texture> _thumbnail(const std::string& avatar);
  // A currency chip: icon and value; the value label is its first label, depth first.
  std::unique_ptr<vr::Control> _chip(const std::shared_ptr<vr::Texture>& icon, int64_t value, vr::Color accent);
  // A stat chip of the HUD and the result screen; `value_out` receives its value label.
  std::unique_ptr<vr::Control> _stat_chip(const std::shared_ptr<vr::Texture>& icon, vr::Color accent,
                                          vr::Label** value_out);

  GameData* data_;
  bool built_ = false;
  float fps_time_ = 0.0f;
  int fps_frames_ = 0;
  int fps_shown_ = -1;
  std::map<std::string, std::shared_ptr<vr::Texture>> thumbs_;
};

}  // namespace game
