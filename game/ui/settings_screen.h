#pragma once
// Sound, shadows, frames per second, the picture quality and the music's and the
// effects' volumes, behind the header's gear.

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
  void _add_volume_rows();
  vr::BoxContainer* rows_ = nullptr;
};

}  // namespace game
