#pragma once
// Mission progress and diamond rewards; a finished mission's "take" claims it.

#include <memory>

#include "game/data/record.h"
#include "game/ui/screen.h"

namespace vr {
class BoxContainer;
}

namespace game {

class MissionsScreen : public Screen {
 public:
  explicit MissionsScreen(LobbyUI& ui);
  void build() override;
  void refresh() override;
  bool is_sheet() const override { return true; }
  const char* id() const override { return "missions"; }

 private:
  std::unique_ptr<vr::Control> _row(const Record& def);
  vr::BoxContainer* rows_ = nullptr;
};

}  // namespace game
