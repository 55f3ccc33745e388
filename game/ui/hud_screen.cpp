// The run's HUD: the score, coins and chests chips, the pause button over the pause
// overlay, and the board line (ready, riding with its seconds, broken) with the flash of
// a board that takes a crash.

#include "game/ui/hud_screen.h"

#include <string>

#include "engine/scene/scene_tree.h"
#include "engine/text/numeric_run.h"
#include "game/ui/challenge_text.h"
#include "game/ui/lobby_kit.h"
#include "game/ui/lobby_text.h"
#include "game/ui/lobby_ui.h"
#include "game/ui/lobby_widgets.h"
#include "game/ui/pause_screen.h"

namespace game {

using vr::Color;
using vr::MouseFilter;

namespace {
constexpr Color CHIP_FILL{0.04f, 0.055f, 0.09f, 0.72f};
}  // namespace

// The HUD and its panels let swipes through to the run; only the pause button stops.
HudScreen::HudScreen(LobbyUI& ui) : Screen(ui, "HUD", MouseFilter::Ignore) {}

void HudScreen::build() {
  auto row = kit::hbox(8);
  place(*row, 0, 0, 1, 0, 16, 22, -16, 22);
  auto score_chip = kit::panel(CHIP_FILL, 16, 1, Color(1, 1, 1, 0.1f));
  auto inset = std::make_unique<vr::MarginContainer>();
  inset->set_margins(12, 7, 12, 9);
  inset->mouse_filter = MouseFilter::Pass;
  auto lines = kit::vbox(0);
  // Caption and score keep to the chip's right edge, where the row starts.
  auto caption = kit::label("النقاط", 15, kit::MUTED, "regular");
  caption->horizontal_alignment = vr::TextAlign::Right;
  put(lines.get(), std::move(caption));
  auto score_value = kit::label("0", 30, kit::WHITE, "black");
  score_value->horizontal_alignment = vr::TextAlign::Right;
  score_ = named("score", put(lines.get(), std::move(score_value)));
  // The score changes every running frame: draw its digits into the atlas now, not on
  // the run's first frame.
  if (vr::FontPtr f = kit::font("black")) vr::numeric_glyphs(*f);
  put(inset.get(), std::move(lines));
  put(score_chip.get(), std::move(inset));
  score_chip->size_flags_vertical = vr::SIZE_SHRINK_BEGIN;
  put(row.get(), std::move(score_chip));
  put(row.get(), expanding_gap());
  auto coin_chip = stat_chip(kit::icon_coin(), COIN_ACCENT, &coins_);
  coin_chip->size_flags_vertical = vr::SIZE_SHRINK_BEGIN;
  put(row.get(), std::move(coin_chip));
  // The run's chests are counted under the diamond; the chest icon is the result's.
  auto chest_chip = stat_chip(kit::icon_diamond(), DIAMOND_ACCENT, &chests_);
  chest_chip->size_flags_vertical = vr::SIZE_SHRINK_BEGIN;
  put(row.get(), std::move(chest_chip));
  put(this, std::move(row));
  named("coins", coins_);
  named("chests", chests_);

  // The board line and the ghost's gap lie under the pause menu, which dims them with the rest.
  _build_board();
  _build_ghost_gap();

  pause_ = put(this, std::make_unique<PauseScreen>(ui()));
  pause_->build();

  // Above the menu, so it can end the pause it started.
  auto pb = kit::button("II", 20, "ghost");
  place(*pb, 1, 0, 1, 0, -18 - 56, 96, -18, 96 + 56);
  vr::Button* pause_button = named("pause", put(this, std::move(pb)));
  pause_button->pressed.connect([this] { ui().pause_pressed.emit(); });

  start_hidden();
}

void HudScreen::set_numbers(int64_t score_now, int64_t coins_now, int64_t chests_now) {
  if (score_) score_->set_text(format_number(score_now));
  if (coins_) coins_->set_text(std::to_string(coins_now));
  if (chests_) chests_->set_text(std::to_string(chests_now));
}

void HudScreen::_build_board() {
  auto chip = kit::panel(Color(0.03f, 0.04f, 0.07f, 0.78f), 16, 1, kit::TEAL.with_alpha(0.4f));
  chip->set_name("Board");
  place(*chip, 0.5f, 0, 0.5f, 0, -130, 96, 130, 96 + 48);
  chip->grow_horizontal = vr::Grow::Both;
  chip->mouse_filter = MouseFilter::Ignore;
  auto text = kit::label("", 19, kit::WHITE, "bold");
  centre_text(*text);
  board_ = named("board", put(chip.get(), std::move(text)));
  chip->hide();
  board_chip_ = named("board_chip", put(this, std::move(chip)));

  auto flash = dimmer(Color(1, 1, 1, 0.75f), MouseFilter::Ignore);
  flash->set_name("BoardFlash");
  flash->hide();
  board_flash_ = named("board_flash", put(this, std::move(flash)));
}

void HudScreen::_build_ghost_gap() {
  auto chip = kit::panel(CHIP_FILL, 14, 1, Color(1, 1, 1, 0.1f));
  chip->set_name("GhostGap");
  place(*chip, 0.5f, 0, 0.5f, 0, -84, 152, 84, 152 + 40);
  chip->grow_horizontal = vr::Grow::Both;
  chip->mouse_filter = MouseFilter::Ignore;
  auto text = kit::label("", 19, kit::WHITE, "bold");
  centre_text(*text);
  ghost_gap_ = named("ghost_gap", put(chip.get(), std::move(text)));
  chip->hide();
  ghost_chip_ = named("ghost_chip", put(this, std::move(chip)));
}

void HudScreen::set_ghost_gap(bool racing, int metres) {
  if (!ghost_gap_ || !ghost_chip_) return;
  if (!racing) {
    ghost_chip_->hide();
    return;
  }
  ghost_gap_->set_text(ghost_gap_text(metres));
  ghost_gap_->font_color = metres >= 0 ? Color(0.55f, 0.95f, 0.6f) : Color(1.0f, 0.55f, 0.5f);
  ghost_chip_->show();
}

void HudScreen::set_board(BoardState state, int seconds) {
  if (!board_ || !board_chip_) return;
  switch (state) {
    case BoardState::None:
    case BoardState::Spent: board_chip_->hide(); return;
    case BoardState::Ready: board_->set_text("اللوح جاهز: انقر مرتين"); break;
    case BoardState::Riding: board_->set_text("على اللوح  " + std::to_string(seconds) + " ث"); break;
    case BoardState::Broken:
      board_->set_text("انكسر اللوح!");
      if (board_flash_) {
        board_flash_->show();
        board_flash_->opacity = 1.0f;
        if (vr::SceneTree* t = tree()) {
          vr::Control* f = board_flash_;
          t->create_tween(f).property([f](float a) { f->opacity = a; }, 1.0f, 0.0f, 0.35f).call([f] { f->hide(); });
        }
      }
      break;
  }
  board_chip_->show();
}

}  // namespace game
