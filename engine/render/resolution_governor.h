#pragma once
// ResolutionGovernor: picks the main 3D view's resolution scale that holds a frame-time
// target. It follows a smoothed frame time and steps the scale down soon after frames
// run long; it steps back up, a sixteenth at a time, only after frames have kept the
// target for a while (with vsync a frame never reports less than the display's period,
// so "on time" is all it can learn). Each change reallocates the view's targets, so the
// scale moves in sixteenths and rests between changes.

namespace vr {

class ResolutionGovernor {
 public:
  static constexpr float MIN_SCALE = 0.5f;
  static constexpr float MAX_SCALE = 1.0f;
  static constexpr int SETTLE_FRAMES = 20;  // at least this many frames between changes
  static constexpr int GROW_FRAMES = 120;   // on time this long before growing

  explicit ResolutionGovernor(double target_ms = 1000.0 / 60.0) : target_ms_(target_ms) {}

  // Takes one frame's time (milliseconds); returns the scale for the next frame.
  float frame(double ms);
  float scale() const { return scale_; }
  void reset(float scale = MAX_SCALE);

 private:
  double target_ms_;
  double smoothed_ = 0.0;
  float scale_ = MAX_SCALE;
  int since_change_ = 0;
  int on_time_ = 0;
};

}  // namespace vr
