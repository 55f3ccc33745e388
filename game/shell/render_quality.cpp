#include "game/shell/render_quality.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/app/app.h"
#include "engine/core/log.h"
#include "game/data/game_data.h"

namespace game {

namespace {

long long now_us() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

vr::RenderQuality render_quality_for(const std::string& level) {
  vr::RenderQuality q;
  if (level == "medium" || level == "low") {
    // Scenery textures at half size: a quarter of their memory, and on a phone screen
    // the trains, the sleepers and the ballast read as at full size.
    q.texture_detail_drop = 1;
  }
  if (level == "medium") {
    // Edges smoothed in the tone-mapping pass instead of multisampled: no extra
    // buffers, and a fraction of multisampling's cost on a fill-bound device.
    q.msaa = 0;
    q.fxaa = true;
  } else if (level == "low") {
    q.msaa = 0;
    q.max_cascades = 2;
    q.shadow_size = 1024;
    q.bloom = false;  // the glow's chain is a handful of passes more
  }
  return q;
}

namespace {

// High must leave room for a busy run; medium draws without multisampling.
constexpr double HIGH_BUDGET_MS = 8.0;
constexpr double MEDIUM_BUDGET_MS = 16.0;

}  // namespace

std::string level_for_frame_ms(double median_ms) {
  if (median_ms > 0.0 && median_ms <= HIGH_BUDGET_MS) return "high";
  if (median_ms > 0.0 && median_ms <= MEDIUM_BUDGET_MS) return "medium";
  return "low";
}

bool low_frame_settles_level(double low_median_ms) { return !(low_median_ms > 0.0 && low_median_ms <= MEDIUM_BUDGET_MS); }

double frame_ms_at_phone_size(double ms, int width, int height) {
  const double pixels = static_cast<double>(std::max(width, 1)) * static_cast<double>(std::max(height, 1));
  return ms * std::max(1.0, 720.0 * 1280.0 / pixels);
}

QualityControl::QualityControl(vr::App& app, GameData& data, std::function<bool()> ready)
    : app_(app), data_(data), ready_(std::move(ready)) {
  std::function<void(int, int)> draw = app_.draw;
  app_.draw = [this, draw](int w, int h) {
    if (data_.settings.quality.empty() && (!ready_ || ready_())) {
      _measured_frame(draw, w, h);
      return;
    }
    _before_frame();
    if (draw) draw(w, h);
  };
}

void QualityControl::_measured_frame(const std::function<void(int, int)>& draw, int width, int height) {
  // The first frames of the first screen at full size, each timed until the GPU has
  // finished it; the first at each level (programs and uploads) not counted. Low comes
  // first: a device too slow for medium at low is too slow at high as well, and is
  // told so without ever allocating multisampled targets. Otherwise high is timed.
  // A slow device shows it at once: one timed frame then suffices. Real frames, so the
  // screen goes on while it is measured.
  app_.renderer().set_quality(render_quality_for(timing_high_ ? "high" : "low"));
  const long long t0 = now_us();
  if (draw) draw(width, height);
  app_.finish_gpu();
  const double ms = frame_ms_at_phone_size(static_cast<double>(now_us() - t0) / 1000.0, width, height);
  if (!warmed_up_) {
    warmed_up_ = true;
    return;
  }
  measured_ms_.push_back(ms);
  if (measured_ms_.size() < 4 && measured_ms_.back() <= 50.0) return;
  std::sort(measured_ms_.begin(), measured_ms_.end());
  const double median = measured_ms_[measured_ms_.size() / 2];
  if (!timing_high_ && !low_frame_settles_level(median)) {
    timing_high_ = true;
    warmed_up_ = false;
    measured_ms_.clear();
    return;
  }
  data_.settings.quality = timing_high_ ? level_for_frame_ms(median) : "low";
  vr::out_line("QUALITY measured_ms=" + std::to_string(static_cast<int>(median)) + " at=" +
               (timing_high_ ? "high" : "low") + " level=" + data_.settings.quality);
  data_.save_game();
  last_us_ = 0;  // the measured frames are no frame time for the resolution governor
}

void QualityControl::_before_frame() {
  // Stepped frames (captures, soaks, tests) take as long as the machine needs; the
  // resolution follows only frames shown in real time.
  const long long t = app_.real_time() ? now_us() : 0;
  if (last_us_ > 0 && t > 0) governor_.frame(static_cast<double>(t - last_us_) / 1000.0);
  last_us_ = t;
  vr::RenderQuality q = render_quality_for(data_.settings.quality);
  q.resolution_scale = data_.settings.dynamic_resolution ? governor_.scale() : 1.0f;
  if (!(q == app_.renderer().quality())) app_.renderer().set_quality(q);
}

}  // namespace game
