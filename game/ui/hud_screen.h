#pragma once
// The run's HUD: score, coins and chests, the board line and its flash, the pause
// button, and the pause overlay under it.

#include <cstdint>

#include "game/run/run_board.h"
#include "game/ui/screen.h"

namespace vr {
class Button;
class Label;
}  // namespace vr

namespace game {

class PauseScreen;

class HudScreen : public Screen {
 public:
  explicit HudScreen(LobbyUI& ui);
  void build() override;
  const char* id() const override { return "hud"; }

  void set_numbers(int64_t score, int64_t coins, int64_t chests);
  // The board line: hidden without a board or once spent; a broken board flashes.
  void set_board(BoardState state, int seconds);
  PauseScreen* pause() const { return pause_; }
  // The gap to the raced run's ghost, in whole metres (ahead when positive); hidden in a
  // run with no ghost.
  void set_ghost_gap(bool racing, int metres);

 private:
  void _build_board();
  void _build_ghost_gap();

  PauseScreen* pause_ = nullptr;
  vr::Label* score_ = nullptr;
  vr::Label* coins_ = nullptr;
  vr::Label* chests_ = nullptr;
  vr::Label* board_ = nullptr;
  vr::Control* board_chip_ = nullptr;
  vr::Control* board_flash_ = nullptr;
  vr::Label* ghost_gap_ = nullptr;
  vr::Control* ghost_chip_ = nullptr;
};

}  // namespace game
