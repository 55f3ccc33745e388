#pragma once
// Sound, shadows, frames per second and the picture quality, behind the header's gear.

#include "game/ui/screen.h"

namespace vr {
class BoxContainer;
}

namespace game {

class SettingsScreen : public Screen {
 public:
  explicit SettingsScreen(LobbyUI& ui);
  void build() override;
  void refresh() override;
  bool is_sheet() const override { return true; }
  const char* id() const override { return "settings"; }

 private:
  vr::BoxContainer* rows_ = nullptr;
};

}  // namespace game
