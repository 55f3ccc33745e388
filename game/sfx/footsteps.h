#pragma once
// Footsteps: the runner's steps during a run. The run owns one and calls update()
// on every frame it updates (alive and not paused, start gate included):
//
//   Footsteps steps_;                        // a member of the run
//   steps_.update(*this, speed, dt);         // in the run's per-frame update
//
// The first update loads footstep_concrete_000.ogg ... _005.ogg and puts one player
// under `host`; while no file is found it says so once and searches again once a second
// of run time (not every frame). Steps come at
// clamp(speed / 4.5, 1.5, 4.5) per second, each on the next file with its own pitch.
// Prints "STEPPROBE ..." lines on standard output. Once constructed, neither the
// search for missing files nor a step (with its progress line) allocates.

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/audio_player.h"
#include "engine/audio/audio_stream.h"
#include "engine/scene/node.h"

namespace game {

class Footsteps {
 public:
  static constexpr int FILE_COUNT = 6;
  static constexpr float PLAYER_DB = -9.0f;
  static constexpr double RETRY_SECONDS = 1.0;

  // `folder` holds the footstep files (with a trailing slash); the game's own by default.
  explicit Footsteps(std::string folder = default_folder());
  ~Footsteps();
  Footsteps(const Footsteps&) = delete;
  Footsteps& operator=(const Footsteps&) = delete;

  static std::string default_folder();
  // Steps per second at `speed` m/s.
  static double cadence(double speed);
  // Pitch factor of the step that uses sound number `index`.
  static double pitch_for(int index);

  // One updated frame of the run: `host` receives the player on first success.
  void update(vr::Node& host, double speed, double dt);

  // Where the STEPPROBE lines go (standard output unless replaced).
  void set_line_sink(std::function<void(const std::string&)> sink) { sink_ = std::move(sink); }

  vr::AudioPlayer* player() const { return player_; }
  const std::vector<vr::AudioStreamPtr>& streams() const { return streams_; }
  int step_count() const { return count_; }
  int step_index() const { return index_; }

 private:
  bool _load(vr::Node& host);
  void _step(double speed);
  void _say(const std::string& line) const;
  // Points path_ at footstep file number `index`.
  void _set_path(int index);

  std::string folder_;
  std::string path_;  // one file's path, rewritten in place
  std::string line_;  // the progress line, rewritten in place
  std::function<void(const std::string&)> sink_;
  vr::AudioPlayer* player_ = nullptr;
  int freed_connection_ = 0;
  std::vector<vr::AudioStreamPtr> streams_;
  double timer_ = 0.0;
  double retry_in_ = 0.0;  // run time until missing files are looked for again
  bool missing_said_ = false;
  int index_ = 0;
  int count_ = 0;
};

}  // namespace game
