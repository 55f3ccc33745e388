/*
 * Computes easing curves and steps a single number along them. start() records the move, step()
 * spends time first on the delay and then on the move, and value() works out the number on demand
 * from the elapsed time, so reading it changes nothing.
 */
#include "engine/scene/motion.h"

#include <algorithm>
#include <cmath>

namespace vr {

float ease(Ease e, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  constexpr float PI = 3.14159265f;
  switch (e) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1.0f - (1.0f - t) * (1.0f - t);
    case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: {
      const float u = 1.0f - t;
      return 1.0f - u * u * u;
    }
    case Ease::InOutCubic: {
      if (t < 0.5f) return 4.0f * t * t * t;
      const float u = 1.0f - t;
      return 1.0f - 4.0f * u * u * u;
    }
    case Ease::OutBack: {
      // The usual overshoot constant: about 10 % past the end.
      constexpr float C1 = 1.70158f, C3 = C1 + 1.0f;
      const float u = t - 1.0f;
      return 1.0f + C3 * u * u * u + C1 * u * u;
    }
    case Ease::OutElastic: {
      // The ends are returned as they are: at t = 1 the formula below gives about 1.0005, not 1.
      if (t <= 0.0f || t >= 1.0f) return t;
      return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * (2.0f * PI / 3.0f)) + 1.0f;
    }
    case Ease::InOutSine: return 0.5f - 0.5f * std::cos(PI * t);
  }
  return t;
}

// value() is read before the fields are overwritten, so a move restarted midway goes on from where
// it stands, without a jump.
void Motion::start(float to, float seconds, Ease curve, float delay) { start(value(), to, seconds, curve, delay); }

void Motion::start(float from, float to, float seconds, Ease curve, float delay) {
  from_ = from;
  to_ = to;
  seconds_ = std::max(0.0f, seconds);
  delay_ = std::max(0.0f, delay);
  elapsed_ = 0.0f;
  curve_ = curve;
  // Set even for zero seconds: without a delay value() is at the target at once, and the next
  // step() lands and returns true once.
  moving_ = true;
}

void Motion::set(float value) {
  from_ = to_ = value;
  elapsed_ = seconds_ = delay_ = 0.0f;
  moving_ = false;
}

bool Motion::step(float dt) {
  if (!moving_) return false;
  if (delay_ > 0.0f) {
    const float used = std::min(delay_, dt);
    delay_ -= used;
    // Time left over from the delay goes into the move: with 0.05 s of delay left and a 0.08 s
    // step, the move advances 0.03 s.
    dt -= used;
    if (delay_ > 0.0f) return true;
  }
  elapsed_ += dt;
  // Frame times rarely add up exactly; within a microsecond of the end is the end.
  if (elapsed_ >= seconds_ - 1e-6f) {
    elapsed_ = seconds_;
    moving_ = false;
  }
  return true;
}

float Motion::progress() const {
  if (!moving_) return 1.0f;
  if (delay_ > 0.0f) return 0.0f;
  return seconds_ > 0.0f ? elapsed_ / seconds_ : 1.0f;
}

float Motion::value() const {
  // Returns the target exactly, free of the rounding in the sum below.
  if (!moving_) return to_;
  return from_ + (to_ - from_) * ease(curve_, progress());
}

}  // namespace vr
