#pragma once
// The run's pause menu, inside the HUD under its pause button: everything else dims,
// the board line too, and four ways on: resume, restart, the hall, the settings.

#include "game/ui/screen.h"

namespace game {

class PauseScreen : public Screen {
 public:
  explicit PauseScreen(LobbyUI& ui);
  void build() override;
  const char* id() const override { return "pause"; }
};

}  // namespace game
