#include "engine/render/resolution_governor.h"

#include <algorithm>
#include <cmath>

namespace vr {

namespace {

float quantized(float s) {
  return std::clamp(std::round(s * 16.0f) / 16.0f, ResolutionGovernor::MIN_SCALE, ResolutionGovernor::MAX_SCALE);
}

}  // namespace

void ResolutionGovernor::reset(float scale) {
  scale_ = quantized(scale);
  smoothed_ = 0.0;
  since_change_ = 0;
  on_time_ = 0;
}

float ResolutionGovernor::frame(double ms) {
  if (!(ms > 0.0) || !std::isfinite(ms)) return scale_;  // a clock hiccup says nothing
  smoothed_ = smoothed_ <= 0.0 ? ms : smoothed_ * 0.8 + ms * 0.2;
  on_time_ = smoothed_ <= target_ms_ * 1.05 ? on_time_ + 1 : 0;
  if (++since_change_ < SETTLE_FRAMES) return scale_;
  float want = scale_;
  if (smoothed_ > target_ms_ * 1.15) {
    // Fill cost follows the pixel count, the square of the scale.
    want = std::min(scale_ * static_cast<float>(std::sqrt(target_ms_ / smoothed_)), scale_ - 1.0f / 16.0f);
  } else if (on_time_ >= GROW_FRAMES) {
    want = scale_ + 1.0f / 16.0f;
  }
  want = quantized(want);
  if (want != scale_) {
    scale_ = want;
    since_change_ = 0;
    on_time_ = 0;
    smoothed_ = 0.0;  // the old times were at the old size
  }
  return scale_;
}

}  // namespace vr
