/*
 * Rolls a whole number on a label from one value to another. roll() records both ends and starts
 * an eased progress from 0 to 1, and step() turns that progress into the number to show. Each
 * change of the shown value goes through _show(), so a roll given only a target can start from
 * wherever the last one stood.
 */
#include "game/ui/rolling_number.h"

#include <cmath>

#include "engine/ui/label.h"
#include "game/sfx/sfx.h"

namespace game {

namespace {
// Ticks come no faster than this, so a long roll purrs instead of buzzing and the
// players stay free for the other sounds.
constexpr float TICK_EVERY = 0.07f;
}  // namespace

std::string RollingNumber::plain(int64_t v) { return std::to_string(v); }

void RollingNumber::bind(vr::Label* label, Format format, bool ticks) {
  label_ = label;
  // A null format falls back to plain digits.
  format_ = format ? format : plain;
  ticks_ = ticks;
}

void RollingNumber::jump(int64_t v) {
  from_ = to_ = v;
  progress_.set(1.0f);
  _show(v);
}

void RollingNumber::roll(int64_t to, float seconds, float delay) { roll(shown_, to, seconds, delay); }

void RollingNumber::roll(int64_t from, int64_t to, float seconds, float delay) {
  from_ = from;
  to_ = to;
  _show(from);
  if (from == to || seconds <= 0.0f) {
    jump(to);
    return;
  }
  progress_.start(0.0f, 1.0f, seconds, vr::Ease::OutCubic, delay);
  // Starting at the full interval lets the first change tick at once.
  since_tick_ = TICK_EVERY;
}

void RollingNumber::step(float dt) {
  if (!progress_.step(dt)) return;
  const double p = progress_.value();
  // The last step takes the target itself, so rounding cannot leave the number short.
  const int64_t now =
      progress_.moving() ? from_ + static_cast<int64_t>(std::llround(static_cast<double>(to_ - from_) * p)) : to_;
  since_tick_ += dt;
  if (now != shown_ && ticks_ && since_tick_ >= TICK_EVERY) {
    since_tick_ = 0.0f;
    Sfx::play("count");
  }
  _show(now);
}

void RollingNumber::_show(int64_t v) {
  shown_ = v;
  if (label_) label_->set_text(format_(v));
}

}  // namespace game
