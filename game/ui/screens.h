#pragma once
// The interface layer's screens, in drawing order: the lobby overlay, the shop, the
// splash, the run's HUD (with the pause overlay inside it), the result screen, and the
// sheets over the lobby: missions, chests, settings and the quit question.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/render/texture.h"
#include "game/data/record.h"
#include "game/run/run_board.h"
#include "game/ui/screen.h"

namespace vr {
class Button;
class Label;
class BoxContainer;
class TextureRect;
}  // namespace vr

namespace game {

class SplashScreen : public Screen {
 public:
  explicit SplashScreen(LobbyUI& ui);
  void build() override;
  const char* id() const override { return "splash"; }
  // While the lobby's world loads behind the splash, a bar in the enter button's place
  // shows how far it is (0-1); 1 brings the button back.
  void show_progress(float fraction);

  vr::Button* enter_button = nullptr;
  vr::Control* loading_bar = nullptr;  // hidden once loaded
  vr::Control* loading_fill = nullptr;
};

// The lobby overlay: header with title, currency chips and the gear, the hero plate, the
// best line, the play button, the tiles and the kiosk prompt.
class LobbyScreen : public Screen {
 public:
  explicit LobbyScreen(LobbyUI& ui);
  void build() override;
  // The best line and the currency chips, so a player back from a run sees the new best
  // and the coins just earned.
  void refresh() override;
  const char* id() const override { return "lobby"; }

  void refresh_currency();
  void refresh_hero_plate();
  // Shows the prompt for the kiosk `kiosk_id` under its caption `title`; "" hides it.
  void set_prompt(const std::string& kiosk_id, const std::string& title);
  // What the prompt opens: the kiosk's shop tab, the missions, or a "soon" toast.
  void on_prompt();
  // The tile that opens `id` ("shop", "characters", ..., "chests", "missions"); null for
  // any other id.
  vr::Button* tile(const std::string& id) const;

  vr::Button* play_button = nullptr;
  vr::Button* shop_tile = nullptr;
  vr::Button* prompt_btn = nullptr;
  vr::Button* gear_button = nullptr;
  // The tiles in order: shop, characters, outfits, dances, trains, chests, missions.
  std::vector<vr::Button*> tiles;
  std::vector<std::string> tile_ids;
  std::string prompt_kiosk;  // the kiosk the prompt opens, "" when hidden

  vr::Label* best_lbl = nullptr;
  vr::Label* plate_name = nullptr;
  vr::Label* plate_sub = nullptr;
  vr::Label* gold_lbl = nullptr;
  vr::Label* dia_lbl = nullptr;
};

// The shop: a sheet over the lower lobby with one tab per category and a sideways row of
// item cards, rebuilt from the profile on every opening, tab change and card action.
class ShopScreen : public Screen {
 public:
  explicit ShopScreen(LobbyUI& ui);
  void build() override;
  void refresh() override;
  // Closing lets the cards and their pictures go (and with them the pictures' GPU
  // copies, most of the shop's memory): the next opening rebuilds them anyway.
  void show_screen(bool on) override;
  bool is_sheet() const override { return true; }
  const char* id() const override { return "shop"; }

  // Shows the shop on `tab` (the current tab for "").
  void open_tab(const std::string& tab);
  void select_tab(const std::string& id);
  void fill_cards();
  // A card's button: buys when not owned (a toast when the gold is short), then equips.
  void on_card(const std::string& cat, const std::string& id);
  std::string tab_id = "characters";
  vr::Button* close_button = nullptr;
  vr::BoxContainer* tabs_bar = nullptr;
  vr::BoxContainer* cards = nullptr;

 private:
  std::unique_ptr<vr::Control> _card(const std::string& cat, const std::string& id, const Record& item);
  std::unique_ptr<vr::Control> _card_art(const std::string& cat, const std::string& id, const Record& item);
  // The avatar's ready-made shop picture, loaded once; null when there is none.
  vr::TexturePtr _thumbnail(const std::string& avatar);
  // The equipped avatar in the outfit it wears, as a still portrait: built when the
  // character or the outfit changes, otherwise the same view moves to the new card.
  std::unique_ptr<vr::TextureRect> _hero_portrait(const std::string& key, const Record& cfg);
  // Takes the hero's portrait back out of its card before the cards are discarded.
  void _reclaim_hero_portrait();

  std::map<std::string, vr::TexturePtr> thumbs_;
  std::unique_ptr<vr::TextureRect> hero_portrait_;
  vr::TextureRect* hero_portrait_at_ = nullptr;  // in a card, when not held here
  std::string hero_portrait_key_;
};

// The run's pause overlay, inside the HUD under its pause button.
class PauseScreen : public Screen {
 public:
  explicit PauseScreen(LobbyUI& ui);
  void build() override;
  const char* id() const override { return "pause"; }
};

// The run's HUD: score, coins and chests, the board line and its flash, the pause
// button, and the pause overlay.
class HudScreen : public Screen {
 public:
  explicit HudScreen(LobbyUI& ui);
  void build() override;
  const char* id() const override { return "hud"; }

  void set_numbers(int64_t score, int64_t coins, int64_t chests);
  // The board line: hidden without a board or once spent; a broken board flashes.
  void set_board(BoardState state, int seconds);

  PauseScreen* pause = nullptr;
  vr::Button* pause_button = nullptr;
  vr::Label* score = nullptr;
  vr::Label* coins = nullptr;
  vr::Label* chests = nullptr;
  vr::Label* board = nullptr;
  vr::Control* board_chip = nullptr;
  vr::Control* board_flash = nullptr;

 private:
  void _build_board();
};

class ResultScreen : public Screen {
 public:
  explicit ResultScreen(LobbyUI& ui);
  void build() override;
  const char* id() const override { return "result"; }

  void set_numbers(int64_t score, int64_t coins, int64_t chests, int64_t best);

  vr::Label* title = nullptr;
  vr::Label* score = nullptr;
  vr::Label* coins = nullptr;
  vr::Label* chests = nullptr;
  vr::Label* best = nullptr;
};

// Mission progress and diamond rewards; a finished mission's "take" claims it.
class MissionsScreen : public Screen {
 public:
  explicit MissionsScreen(LobbyUI& ui);
  void build() override;
  void refresh() override;
  bool is_sheet() const override { return true; }
  const char* id() const override { return "missions"; }

  vr::BoxContainer* rows = nullptr;

 private:
  std::unique_ptr<vr::Control> _row(const Record& def);
};

// Chests by tier, one opening per tap, and the last outcome.
class ChestScreen : public Screen {
 public:
  explicit ChestScreen(LobbyUI& ui);
  void build() override;
  void refresh() override { show_tier(""); }
  bool is_sheet() const override { return true; }
  const char* id() const override { return "chests"; }

  // Opens one chest of the rarest tier the player holds and shows what came out.
  void open_one();
  // Names `tier` (the rarest held for "") and the counts.
  void show_tier(const std::string& tier);
  // The outcome of one opening; an empty record means no chest was opened.
  void show_reward(const Record& reward);

  vr::Button* open_button = nullptr;
  vr::Label* tier_lbl = nullptr;
  vr::Label* reward_lbl = nullptr;
  vr::Label* count_lbl = nullptr;
};

// Sound, shadows, frames per second and the picture quality.
class SettingsScreen : public Screen {
 public:
  explicit SettingsScreen(LobbyUI& ui);
  void build() override;
  void refresh() override;
  bool is_sheet() const override { return true; }
  const char* id() const override { return "settings"; }

  vr::BoxContainer* rows = nullptr;
};

// "خروج؟" with yes and no.
class QuitScreen : public Screen {
 public:
  explicit QuitScreen(LobbyUI& ui);
  void build() override;
  bool is_sheet() const override { return true; }
  const char* id() const override { return "quit"; }
};

}  // namespace game
