#pragma once
// RollingNumber: a number on a label that rolls to its new value instead of jumping,
// the way a purse counts coins in. The shown value eases from where it is to the
// target; the label is rewritten only when the shown whole number changes, and a soft
// tick sounds every few hundredths of a second while it rolls.

#include <cstdint>
#include <string>

#include "engine/scene/motion.h"

namespace vr {
class Label;
}

namespace game {

class RollingNumber {
 public:
  using Format = std::string (*)(int64_t);
  // Digits as they are ("1500").
  static std::string plain(int64_t v);

  void bind(vr::Label* label, Format format = plain, bool ticks = true);

  // Shows `v` at once.
  void jump(int64_t v);
  // Rolls from what it shows now to `to` over `seconds`, after `delay`.
  void roll(int64_t to, float seconds, float delay = 0.0f);
  void roll(int64_t from, int64_t to, float seconds, float delay = 0.0f);
  // Advances the roll; call every frame.
  void step(float dt);

  bool rolling() const { return progress_.moving(); }
  int64_t shown() const { return shown_; }
  int64_t target() const { return to_; }

 private:
  void _show(int64_t v);

  vr::Label* label_ = nullptr;
  Format format_ = plain;
  bool ticks_ = true;
  vr::Motion progress_{1.0f};
  int64_t from_ = 0, to_ = 0, shown_ = 0;
  float since_tick_ = 0.0f;
};

}  // namespace game
