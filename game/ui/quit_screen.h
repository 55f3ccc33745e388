#pragma once
// "خروج؟" with yes and no.

#include "game/ui/screen.h"

namespace game {

class QuitScreen : public Screen {
 public:
  explicit QuitScreen(LobbyUI& ui);
  void build() override;
  bool is_sheet() const override { return true; }
  const char* id() const override { return "quit"; }
};

}  // namespace game
