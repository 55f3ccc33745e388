/*
 * Plays footstep sounds at a pace that follows the runner's speed, through one player node placed
 * under the host. Each update either waits out the retry delay, tries to load, or adds to a timer
 * that triggers the next step. A player exists only once at least one stream has loaded, and
 * stepping relies on that when it wraps its index. If the host frees the player, the signal clears
 * the pointer and a later update loads everything again.
 */
#include "game/sfx/footsteps.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/audio/ogg_vorbis.h"
#include "engine/core/files.h"
#include "engine/core/log.h"

namespace game {

using vr::AudioPlayer;
using vr::AudioStreamPtr;
using vr::Node;

namespace {

constexpr const char* STEP_FILE_FORMAT = "footstep_concrete_%03d.ogg";
constexpr size_t STEP_FILE_NAME_LENGTH = 25;  // "footstep_concrete_000.ogg"
// Made once at start-up: the line may be said on every frame.
const std::string NO_STREAMS_LINE = "STEPPROBE no streams found";

std::string two_decimals(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}

// A plain stat: this runs during a run while the files are missing, and the filesystem
// library builds a path object (an allocation) for each question.
bool regular_file_exists(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

Footsteps::Footsteps(std::string folder) : folder_(std::move(folder)) {
  // An empty folder gets no slash, so its paths stay relative to the working directory and not to
  // the root.
  if (!folder_.empty() && folder_.back() != '/') folder_ += '/';
  path_.reserve(folder_.size() + STEP_FILE_NAME_LENGTH + 1);
  line_.reserve(96);
}

void Footsteps::_set_path(int index) {
  char name[40];
  std::snprintf(name, sizeof name, STEP_FILE_FORMAT, index);
  path_.assign(folder_);
  path_.append(name);
}

Footsteps::~Footsteps() {
  // The player belongs to the host; it must not call back into a dead ticker.
  if (player_) player_->freed.disconnect(freed_connection_);
}

std::string Footsteps::default_folder() { return vr::data_path("assets/packs/audio/audio/impact-sounds/Audio/"); }

double Footsteps::cadence(double speed) {
  // clamp would pass a NaN through, and the timer test in update would then never be true. Speed 9
  // gives 2 steps a second; the limits take over below 6.75 and above 20.25.
  if (!std::isfinite(speed)) speed = 0.0;
  return std::clamp(speed / 4.5, 1.5, 4.5);
}

// The double remainder keeps a negative index in 0 to 4. Pitches run from 0.92 to 1.048, and index
// 5 repeats that of 0.
double Footsteps::pitch_for(int index) { return 0.92 + 0.16 * ((index % 5 + 5) % 5) / 5.0; }

void Footsteps::_say(const std::string& line) const {
  if (sink_)
    sink_(line);
  else
    vr::out_line(line);
}

bool Footsteps::_load(Node& host) {
  streams_.clear();
  for (int i = 0; i < FILE_COUNT; ++i) {
    _set_path(i);
    if (!regular_file_exists(path_)) continue;
    // A file that does not load is skipped, so a position in streams_ need not match the file's
    // number.
    if (AudioStreamPtr s = vr::load_ogg(path_)) streams_.push_back(std::move(s));
  }
  if (streams_.empty()) {
    if (!missing_said_) _say(NO_STREAMS_LINE);
    missing_said_ = true;
    retry_in_ = RETRY_SECONDS;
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
  if (!player_) {
    if (retry_in_ > 0.0) {
      // The frame that uses up the delay still returns; the search comes on the next update.
      if (std::isfinite(dt) && dt > 0.0) retry_in_ -= dt;
      return;
    }
    if (!_load(host)) return;
  }
  // One NaN added here would stay in timer_ and silence the steps for good.
  if (std::isfinite(dt) && dt > 0.0) timer_ += dt;
  // At most one step an update, however long the frame was.
  if (timer_ >= 1.0 / cadence(speed)) {
    timer_ = 0.0;  // the excess is dropped
    _step(speed);
  }
}

void Footsteps::_step(double speed) {
  // Moves on before playing, so with several streams the first step uses the second one. The
  // remainder also brings an old index into range after a reload with fewer files.
  index_ = (index_ + 1) % static_cast<int>(streams_.size());
  player_->set_stream(streams_[static_cast<size_t>(index_)]);
  player_->set_pitch_scale(static_cast<float>(pitch_for(index_)));
  player_->play();
  ++count_;
  if (count_ == 1 || count_ % 25 == 0) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "STEPPROBE played=%d cadence=%.2f playing=%s", count_, cadence(speed),
                  player_->playing() ? "true" : "false");
    line_.assign(buf);  // within the reserved capacity
    _say(line_);
  }
}

}  // namespace game
