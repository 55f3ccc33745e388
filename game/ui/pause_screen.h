#pragma once
// The run's pause overlay, inside the HUD under its pause button.

#include "game/ui/screen.h"

namespace game {

class PauseScreen : public Screen {
 public:
  explicit PauseScreen(LobbyUI& ui);
  void build() override;
  const char* id() const override { return "pause"; }
};

}  // namespace game
