#pragma once
// Picture quality: the renderer's settings for each of the settings' levels, the level a
// device gets from a short measurement on its first start, and ordinary play's frame
// hook that applies the level and the dynamic resolution scale.

#include <functional>
#include <string>
#include <vector>

#include "engine/render/renderer.h"
#include "engine/render/resolution_governor.h"

namespace vr {
class App;
}

namespace game {

class GameData;

// "high": 4x multisampling, four cascades, a 2048 shadow atlas; "medium": no
// multisampling but edges smoothed as the picture is tone-mapped, scenery textures at
// half size; "low": as medium without the smoothing, two cascades, half the atlas.
// Anything else is high.
vr::RenderQuality render_quality_for(const std::string& level);

// The level for a device whose lobby frame at high quality takes `median_ms`.
std::string level_for_frame_ms(double median_ms);

// Whether a lobby frame at low quality taking `low_median_ms` already settles the level
// (low: too slow for medium's budget even without multisampling), so high need not be
// timed at all.
bool low_frame_settles_level(double low_median_ms);

// A frame's time scaled up to a phone's 720x1280 pixels when the window was smaller: a
// shrunk page or a small window draws fewer pixels and would make a slow device look
// fast enough for multisampling.
double frame_ms_at_phone_size(double ms, int width, int height);

// Ordinary play's picture quality: measures the device on the first start (no level in
// the settings yet; the level is then saved), and from then on applies the settings'
// level and the resolution scale that holds 60 frames a second before every frame.
// The measurement waits for the first frame at which `ready` holds (unset: the first).
class QualityControl {
 public:
  QualityControl(vr::App& app, GameData& data, std::function<bool()> ready = nullptr);
  QualityControl(const QualityControl&) = delete;
  QualityControl& operator=(const QualityControl&) = delete;

 private:
  void _measured_frame(const std::function<void(int, int)>& draw, int width, int height);
  void _before_frame();

  vr::App& app_;
  GameData& data_;
  std::function<bool()> ready_;
  vr::ResolutionGovernor governor_;
  long long last_us_ = 0;
  bool warmed_up_ = false;
  bool timing_high_ = false;  // low has been timed and left the choice open
  std::vector<double> measured_ms_;
};

}  // namespace game
