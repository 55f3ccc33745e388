#pragma once
// The result of a run: the score counting up, a banner when it is a new best, the coins
// and chests, the best line, the missions the run moved on, "play again", sharing the run
// and home.

#include <cstdint>
#include <vector>

#include "engine/scene/motion.h"
#include "game/data/ordered_map.h"
#include "game/ui/rolling_number.h"
#include "game/ui/screen.h"

namespace vr {
class BoxContainer;
class Button;
class Label;
}  // namespace vr

namespace game {

class ResultScreen : public Screen {
 public:
  explicit ResultScreen(LobbyUI& ui);
  void build() override;
  const char* id() const override { return "result"; }

  // A run begins: what the profile holds now is what the result compares with.
  void note_run_start();
  void set_numbers(int64_t score, int64_t coins, int64_t chests, int64_t best);
  // The last numbers set made a new best.
  bool new_best() const { return new_best_; }

  void process(float dt) override;
  // The share button says what became of the run: a link or a code copied.
  void set_shared(bool is_link);

 private:
  void _fill_missions();

  vr::Label* score_ = nullptr;
  vr::Label* coins_ = nullptr;
  vr::Label* chests_ = nullptr;
  vr::Label* best_ = nullptr;
  vr::Control* banner_ = nullptr;
  vr::BoxContainer* mission_rows_ = nullptr;
  RollingNumber score_roll_;
  vr::Motion banner_pop_{0.0f};
  vr::Motion bars_{1.0f};
  struct Bar {
    vr::Control* fill;
    float from, to;  // fractions of the track
  };
  std::vector<Bar> bars_fill_;
  int64_t best_before_ = 0;
  OrderedMap<MissionState> missions_before_;
  bool new_best_ = false;
  vr::Button* share_ = nullptr;
};

}  // namespace game
