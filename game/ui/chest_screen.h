#pragma once
// Chests by tier, one opening per tap, and the last outcome. An opening plays out on
// the drawn chest: it shakes, its lid flies open on a glow, and the reward rises out of
// it before the line below says what came.

#include <string>

#include "engine/scene/motion.h"
#include "game/data/record.h"
#include "game/ui/screen.h"

namespace vr {
class Button;
class Label;
}  // namespace vr

namespace game {

class Burst;

class ChestScreen : public Screen {
 public:
  explicit ChestScreen(LobbyUI& ui);
  void build() override;
  void refresh() override;
  bool is_sheet() const override { return true; }
  const char* id() const override { return "chests"; }

  // True while an opening plays out.
  bool opening() const { return clock_ >= 0.0f; }
  void process(float dt) override;

 private:
  // Opens one chest of the rarest tier the player holds and plays the opening.
  void _open_one();
  // Names `tier` (the rarest held for "") and the counts; the open button is live only
  // while there is a chest to open.
  void _show_tier(const std::string& tier);
  // The outcome of one opening; an empty record means no chest was opened.
  void _show_reward(const Record& reward);
  // Puts the drawn chest back together, closed and still.
  void _close_chest();
  void _pose(float t);

  vr::Label* tier_lbl_ = nullptr;
  vr::Label* reward_lbl_ = nullptr;
  vr::Label* count_lbl_ = nullptr;
  vr::Button* open_button_ = nullptr;
  vr::Control* chest_ = nullptr;  // the whole drawing, which shakes
  vr::Control* lid_ = nullptr;
  vr::Control* glow_ = nullptr;
  vr::Label* rising_ = nullptr;  // the reward coming out of the chest
  Burst* burst_ = nullptr;
  Record pending_;        // what the opening under way gave
  float clock_ = -1.0f;   // seconds into the opening, below 0 when none plays
  bool revealed_ = false;
};

}  // namespace game
