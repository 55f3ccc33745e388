#pragma once
// AudioStreamPlayer: plays sound that is made while it plays (music from the
// synthesizer) through a ring of small OpenAL buffers. Each frame it asks its source
// for just enough sound to stay a little ahead of the speaker — more after a slow
// frame, so a hitch does not leave a gap — and queues it. Before a known heavy step
// (building a run) the owner calls fill() with a longer lead.
//
//   struct Tone : PcmSource { void render(int16_t* out, size_t frames) override; };
//   auto* music = host->add<AudioStreamPlayer>(tone, 22050, 2);
//   music->play();                 // then the scene tree's frames keep it fed
//
// The lead follows the gaps between frames as the wall clock sees them (a frame's own
// step may be capped): a machine that draws slowly keeps a longer queue. When frames
// stop altogether the queue runs dry and the sound stops; the next frame starts it
// again where the source left off. Buffers and the
// render scratch are made with the player: feeding it never allocates. Without an audio
// device it queues nothing and its source is never asked.

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/audio_bus.h"
#include "engine/scene/node.h"

namespace vr {

// Where a stream's sound comes from.
class PcmSource {
 public:
  virtual ~PcmSource() = default;
  // Writes `frames` frames of interleaved signed 16-bit samples (channels per frame as
  // the player was made with).
  virtual void render(int16_t* out, size_t frames) = 0;
};

class AudioStreamPlayer : public Node, public BusVoice {
 public:
  static constexpr int BUFFERS = 96;  // about 4.5 s at 22 050 Hz
  static constexpr size_t FRAMES_PER_BUFFER = 1024;
  // The lead kept in steady play, and its growth with the slowest recent frame.
  static constexpr double MIN_AHEAD = 0.2;
  static constexpr double AHEAD_PER_FRAME_TIME = 2.5;
  static constexpr double LONGEST_GAP = 2.0;  // longer is a stop (a hidden tab), not a slow frame

  // `source` must outlive the player.
  AudioStreamPlayer(PcmSource& source, int rate, int channels, AudioBus bus = AudioBus::Music,
                    std::string name = "AudioStreamPlayer");
  ~AudioStreamPlayer() override;

  // Starts feeding and playing; stop() halts at once and drops what was queued.
  void play();
  void stop();
  bool started() const { return started_; }
  // Whether the device is sounding it right now.
  bool playing() const;

  void set_gain(float linear);
  float gain() const { return gain_; }

  // Queues sound until `seconds` of it wait ahead of the speaker, or the ring is full.
  void fill(double seconds);
  // Seconds of sound queued and not yet played (to within one buffer).
  double queued_seconds() const;
  double capacity_seconds() const { return static_cast<double>(BUFFERS * FRAMES_PER_BUFFER) / rate_; }
  // The lead the next frame fills to.
  double ahead_target() const { return ahead_; }
  // Frames handed to the device so far, and how often the queue ran dry while started.
  uint64_t frames_queued() const { return frames_queued_; }
  int underruns() const { return underruns_; }

  void process(float dt) override;
  void on_bus_gain() override;

 protected:
  void on_exit_tree() override { stop(); }

 private:
  void _reclaim();
  int _queued_buffers() const { return BUFFERS - free_count_; }

  PcmSource& source_;
  int rate_;
  int channels_;
  unsigned source_id_ = 0;
  std::array<unsigned, BUFFERS> buffers_{};
  std::array<unsigned, BUFFERS> free_{};  // a stack of unqueued buffers
  int free_count_ = 0;
  std::vector<int16_t> scratch_;
  bool started_ = false;
  bool ready_ = false;  // the device gave us a source and buffers
  float gain_ = 1.0f;
  double ahead_ = MIN_AHEAD;
  double slowest_frame_ = 0.0;
  std::chrono::steady_clock::time_point last_frame_{};
  bool framed_ = false;  // last_frame_ is set
  uint64_t frames_queued_ = 0;
  int underruns_ = 0;
};

}  // namespace vr
