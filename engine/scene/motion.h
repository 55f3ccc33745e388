#pragma once
// Easing curves and Motion, the interface's small animator: one number moving from a
// start to an end over a duration along an easing, stepped by whoever owns it. A Motion
// is plain data, so starting, stepping and reading one never touch the heap; widgets keep
// theirs as members and step them in process(). Tween (tween.h) sequences longer chains
// on the tree's clock and takes the same easings.

namespace vr {

enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  OutBack,     // overshoots a little and settles: a spring back
  OutElastic,  // a few shrinking swings past the end
  InOutSine,
};

// The eased fraction for a linear progress t (t is clamped to 0-1). Every curve starts
// at 0 and ends at 1; OutBack and OutElastic pass 1 on the way.
float ease(Ease e, float t);

class Motion {
 public:
  Motion() = default;
  explicit Motion(float value) : from_(value), to_(value) {}

  // Moves from where it is now toward `to` over `seconds`, after `delay` seconds.
  void start(float to, float seconds, Ease curve = Ease::OutCubic, float delay = 0.0f);
  // Moves from `from` toward `to`.
  void start(float from, float to, float seconds, Ease curve = Ease::OutCubic, float delay = 0.0f);
  // Jumps to `value` and stops there.
  void set(float value);

  // Advances by dt seconds; true while it moves (the step that lands counts).
  bool step(float dt);

  float value() const;
  float target() const { return to_; }
  bool moving() const { return moving_; }
  // Linear progress through the move, 0-1 (1 when still).
  float progress() const;

 private:
  float from_ = 0.0f;
  float to_ = 0.0f;
  float seconds_ = 0.0f;
  float elapsed_ = 0.0f;
  float delay_ = 0.0f;
  Ease curve_ = Ease::Linear;
  bool moving_ = false;
};

}  // namespace vr
