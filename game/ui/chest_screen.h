#pragma once
// Chests by tier, one opening per tap, and the last outcome.

#include <string>

#include "game/data/record.h"
#include "game/ui/screen.h"

namespace vr {
class Label;
}

namespace game {

class ChestScreen : public Screen {
 public:
  explicit ChestScreen(LobbyUI& ui);
  void build() override;
  void refresh() override { _show_tier(""); }
  bool is_sheet() const override { return true; }
  const char* id() const override { return "chests"; }

 private:
  // Opens one chest of the rarest tier the player holds and shows what came out.
  void _open_one();
  // Names `tier` (the rarest held for "") and the counts.
  void _show_tier(const std::string& tier);
  // The outcome of one opening; an empty record means no chest was opened.
  void _show_reward(const Record& reward);

  vr::Label* tier_lbl_ = nullptr;
  vr::Label* reward_lbl_ = nullptr;
  vr::Label* count_lbl_ = nullptr;
};

}  // namespace game
