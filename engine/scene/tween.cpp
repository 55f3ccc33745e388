/*
 * Builds a list of timed steps and plays it forward by the dt it is handed. The builder methods
 * each append through _add and return the tween, so calls chain; advance then works through the
 * list group by group, a group being steps that run side by side. The kill flag is read again
 * after every callback, since a callback may end its own tween.
 */
#include "engine/scene/tween.h"

#include <algorithm>

namespace vr {

constexpr float EPSILON = 1e-6f;

Tween& Tween::_add(Step s) {
  // The parallel flag counts for one step only, and a first step ignores it, having nothing to
  // join.
  s.with_previous = next_parallel_ && !steps_.empty();
  next_parallel_ = false;
  steps_.push_back(std::move(s));
  return *this;
}

Tween& Tween::wait(float seconds) {
  Step s;
  s.duration = std::max(0.0f, seconds);
  return _add(std::move(s));
}

Tween& Tween::property(std::function<void(float)> setter, float from, float to, float seconds, Ease curve) {
  Step s;
  s.duration = std::max(0.0f, seconds);
  s.apply = [setter = std::move(setter), from, to, curve](float t) { setter(from + (to - from) * ease(curve, t)); };
  return _add(std::move(s));
}

Tween& Tween::property(std::function<void(vec3)> setter, vec3 from, vec3 to, float seconds, Ease curve) {
  Step s;
  s.duration = std::max(0.0f, seconds);
  s.apply = [setter = std::move(setter), from, to, curve](float t) { setter(from + (to - from) * ease(curve, t)); };
  return _add(std::move(s));
}

Tween& Tween::property(std::function<void(Color)> setter, Color from, Color to, float seconds, Ease curve) {
  Step s;
  s.duration = std::max(0.0f, seconds);
  s.apply = [setter = std::move(setter), from, to, curve](float t) { setter(lerp(from, to, ease(curve, t))); };
  return _add(std::move(s));
}

Tween& Tween::parallel() {
  next_parallel_ = true;
  return *this;
}

Tween& Tween::call(std::function<void()> fn) {
  Step s;
  s.call = std::move(fn);
  return _add(std::move(s));
}

void Tween::advance(float dt) {
  // A group is the current step plus the following steps that run with it. Time left
  // over when a group ends carries into the next group.
  while (!killed_ && current_ < steps_.size()) {
    size_t end = current_ + 1;
    while (end < steps_.size() && steps_[end].with_previous) ++end;
    float group_left = 0.0f;
    for (size_t i = current_; i < end; ++i) {
      Step& s = steps_[i];
      if (s.done) continue;
      // A call step has zero duration, so it completes in the pass that runs it and the done flag
      // keeps it from running again.
      if (s.call && s.elapsed == 0.0f) s.call();
      if (killed_) return;
      float left = s.duration - s.elapsed;
      s.elapsed = s.elapsed + dt;
      // Frame times rarely add up exactly; a step within a microsecond of its end is done.
      if (s.elapsed >= s.duration - EPSILON) s.elapsed = s.duration;
      if (s.apply) s.apply(s.duration > 0.0f ? s.elapsed / s.duration : 1.0f);
      if (killed_) return;
      s.done = s.elapsed >= s.duration;
      group_left = std::max(group_left, left);
    }
    // With parallel steps of 0.2 and 0.5 s, a dt of 0.3 finishes the first and returns; another
    // 0.3 needs only 0.2, so 0.1 passes to the next group.
    if (dt < group_left - EPSILON) return;
    dt = std::max(0.0f, dt - group_left);
    current_ = end;
  }
}

}  // namespace vr
