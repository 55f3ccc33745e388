#pragma once
// The result of a run: the score, coins and chests, the best line, retry, sharing the
// run and home.

#include <cstdint>

#include "game/ui/screen.h"

namespace vr {
class Button;
class Label;
}

namespace game {

class ResultScreen : public Screen {
 public:
  explicit ResultScreen(LobbyUI& ui);
  void build() override;
  const char* id() const override { return "result"; }

  void set_numbers(int64_t score, int64_t coins, int64_t chests, int64_t best);
  // The share button says what became of the run: a link or a code copied.
  void set_shared(bool is_link);

 private:
  vr::Label* score_ = nullptr;
  vr::Label* coins_ = nullptr;
  vr::Label* chests_ = nullptr;
  vr::Label* best_ = nullptr;
  vr::Button* share_ = nullptr;
};

}  // namespace game
