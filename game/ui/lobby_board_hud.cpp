// The run HUD's board line (ready, riding with its seconds, broken) and the flash of a
// board that takes a crash.

#include <string>

#include "engine/render/texture.h"
#include "engine/scene/scene_tree.h"
#include "game/ui/lobby_kit.h"
#include "game/ui/lobby_ui.h"
#include "game/ui/lobby_widgets.h"

namespace game {

using vr::Color;
using vr::MouseFilter;

// Builds the chip and the flash hidden; set_board shows them later. The chip starts 260 wide and
// 48 high, centred across the screen by its 0.5 anchors, and grows to both sides when a line needs
// more room.
void HudScreen::_build_board() {  auto chip = kit::panel(Color(0.03f, 0.04f, 0.07f, 0.78f), 16, 1, kit::TEAL.with_alpha(0.4f));
  chip->set_name("Board");
  place(*chip, 0.5f, 0, 0.5f, 0, -130, 96, 130, 96 + 48);
  chip->grow_horizontal = vr::Grow::Both;
  chip->mouse_filter = MouseFilter::Ignore;
  auto text = kit::label("", 19, kit::WHITE, "bold");
  centre_text(*text);
  board = put(chip.get(), std::move(text));
  chip->hide();
  board_chip = put(this, std::move(chip));

  // Added after the chip, so it draws over it. It ignores the mouse, so swipes still get through
  // while it fades.
  auto flash = dimmer(Color(1, 1, 1, 0.75f), MouseFilter::Ignore);
  flash->set_name("BoardFlash");
  flash->hide();
  board_flash = put(this, std::move(flash));
}

void HudScreen::set_board(BoardState state, int seconds) {
  // A call made before _build_board has nothing to write to and is dropped.
  if (!board || !board_chip) return;
  switch (state) {
    case BoardState::None:
    case BoardState::Spent: board_chip->hide(); return;
    case BoardState::Ready: board->set_text("اللوح جاهز: انقر مرتين"); break;
    case BoardState::Riding: board->set_text("على اللوح  " + std::to_string(seconds) + " ث"); break;
    case BoardState::Broken:
      board->set_text("انكسر اللوح!");
      if (board_flash) {
        board_flash->show();
        board_flash->opacity = 1.0f;
        if (vr::SceneTree* t = tree()) {
          vr::Control* f = board_flash;
          // Fades from full to nothing in 0.35 seconds, then hides the flash. The lambdas copy the
          // pointer, so they don't capture the screen.
          t->create_tween(f).property([f](float a) { f->opacity = a; }, 1.0f, 0.0f, 0.35f).call([f] { f->hide(); });
        }
      }
      break;
  }
  board_chip->show();
}

}  // namespace game
