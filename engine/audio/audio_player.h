#pragma once
// AudioPlayer: plays one sound at a time on the default output, with a volume in dB
// and a pitch factor, on a mixer bus (effects unless told otherwise). It is a scene
// node (a child of whatever owns the sound); leaving the tree stops it. Without an
// audio device every call is a quiet no-op.

#include <string>

#include "engine/audio/audio_bus.h"
#include "engine/audio/audio_stream.h"
#include "engine/scene/node.h"
#include "engine/scene/signal.h"

namespace vr {

class AudioPlayer : public Node, public BusVoice {
 public:
  explicit AudioPlayer(std::string name = "AudioPlayer", AudioBus bus = AudioBus::Effects);
  ~AudioPlayer() override;

  // Stops what plays and takes the new sound (nullptr: none).
  void set_stream(AudioStreamPtr stream);
  const AudioStreamPtr& stream() const { return stream_; }

  void set_volume_db(float db);
  float volume_db() const { return volume_db_; }
  // Playback speed and pitch together; kept above zero.
  void set_pitch_scale(float pitch);
  float pitch_scale() const { return pitch_; }

  // Starts the sound from the beginning, cutting off what this player was playing.
  void play();
  void stop();
  // Whether the sound is audible right now (always false without a device).
  bool playing() const;
  // How many times play() started a sound, device or not.
  uint64_t play_count() const { return plays_; }

  // Emitted from the destructor, so holders of a raw pointer can drop it.
  Signal<> freed;

  void on_bus_gain() override;

 protected:
  void on_exit_tree() override { stop(); }

 private:
  bool _ensure_source();

  AudioStreamPtr stream_;
  float volume_db_ = 0.0f;
  float pitch_ = 1.0f;
  unsigned source_ = 0;
  bool source_failed_ = false;
  uint64_t plays_ = 0;
};

}  // namespace vr
