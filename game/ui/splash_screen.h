#pragma once
// The splash: the title over the hall, the enter button, and while the hall loads a
// bar in the button's place.

#include "game/ui/screen.h"

namespace vr {
class Button;
}

namespace game {

class SplashScreen : public Screen {
 public:
  explicit SplashScreen(LobbyUI& ui);
  void build() override;
  const char* id() const override { return "splash"; }
  // How far the lobby's world has loaded (0-1); 1 brings the enter button back.
  void show_progress(float fraction);

 private:
  vr::Button* enter_button_ = nullptr;
  vr::Control* loading_bar_ = nullptr;
  vr::Control* loading_fill_ = nullptr;
};

}  // namespace game
