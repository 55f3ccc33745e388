#include "game/sfx/footsteps.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/audio/ogg_vorbis.h"
#include "engine/core/files.h"
#include "engine/core/log.h"

namespace vr {

namespace {

std::string two_decimals(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}

}  // namespace

Footsteps::Footsteps(std::string folder) : folder_(std::move(folder)) {
  if (!folder_.empty() && folder_.back() != '/') folder_ += '/';
}

Footsteps::~Footsteps() {
  // The player belongs to the host; it must not call back into a dead ticker.
  if (player_) player_->freed.disconnect(freed_connection_);
}

std::string Footsteps::default_folder() { return data_path("assets/packs/audio/audio/impact-sounds/Audio/"); }

double Footsteps::cadence(double speed) {
  if (!std::isfinite(speed)) speed = 0.0;
  return std::clamp(speed / 4.5, 1.5, 4.5);
}

double Footsteps::pitch_for(int index) { return 0.92 + 0.16 * ((index % 5 + 5) % 5) / 5.0; }

void Footsteps::_say(const std::string& line) const {
  if (sink_)
    sink_(line);
  else
    out_line(line);
}

bool Footsteps::_load(Node& host) {
  streams_.clear();
  for (int i = 0; i < FILE_COUNT; ++i) {
    char name[40];
    std::snprintf(name, sizeof name, "footstep_concrete_%03d.ogg", i);
    std::string path = folder_ + name;
    if (!file_exists(path)) continue;
    if (AudioStreamPtr s = load_ogg(path)) streams_.push_back(std::move(s));
  }
  if (streams_.empty()) {
    _say("STEPPROBE no streams found");
    return false;
  }
  player_ = host.add<AudioPlayer>("Footsteps");
  player_->set_volume_db(PLAYER_DB);
  player_->set_stream(streams_.front());
  freed_connection_ = player_->freed.connect([this] { player_ = nullptr; });
  std::string lengths;
  for (const auto& s : streams_) {
    if (!lengths.empty()) lengths += ", ";
    lengths += two_decimals(std::round(s->length() * 100.0) / 100.0);
  }
  _say("STEPPROBE streams=" + std::to_string(streams_.size()) + " lengths=[" + lengths + "]");
  return true;
}

void Footsteps::update(Node& host, double speed, double dt) {
  if (!player_ && !_load(host)) return;
  if (std::isfinite(dt) && dt > 0.0) timer_ += dt;
  if (timer_ >= 1.0 / cadence(speed)) {
    timer_ = 0.0;  // the excess is dropped
    _step(speed);
  }
}

void Footsteps::_step(double speed) {
  index_ = (index_ + 1) % static_cast<int>(streams_.size());
  player_->set_stream(streams_[static_cast<size_t>(index_)]);
  player_->set_pitch_scale(static_cast<float>(pitch_for(index_)));
  player_->play();
  ++count_;
  if (count_ == 1 || count_ % 25 == 0)
    _say("STEPPROBE played=" + std::to_string(count_) + " cadence=" + two_decimals(cadence(speed)) +
         " playing=" + (player_->playing() ? "true" : "false"));
}

}  // namespace vr
