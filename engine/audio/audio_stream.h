#pragma once
// AudioStream: a sound held in memory as signed 16-bit PCM, little-endian, with its
// sample rate and channel count. The OpenAL buffer is made on first use and shared by
// every player that plays the sound.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vr {

class AudioStream {
 public:
  // `pcm16le`: interleaved signed 16-bit samples, low byte first. A trailing odd byte
  // or partial frame is ignored. Rates and channel counts out of range fall back to
  // 22050 Hz mono with a warning.
  AudioStream(std::vector<uint8_t> pcm16le, int mix_rate, int channels = 1);
  ~AudioStream();
  AudioStream(const AudioStream&) = delete;
  AudioStream& operator=(const AudioStream&) = delete;

  const std::vector<uint8_t>& data() const { return data_; }
  int mix_rate() const { return mix_rate_; }
  int channels() const { return channels_; }
  // Samples per channel.
  size_t frame_count() const { return frames_; }
  // One sample of one channel, decoded from the little-endian bytes.
  int16_t sample(size_t frame, int channel = 0) const;
  // Length in seconds.
  double length() const;

  // The OpenAL buffer, uploaded on first call; 0 when no device is open.
  unsigned buffer_id();

 private:
  std::vector<uint8_t> data_;
  int mix_rate_ = 22050;
  int channels_ = 1;
  size_t frames_ = 0;
  unsigned buffer_ = 0;
};

using AudioStreamPtr = std::shared_ptr<AudioStream>;

}  // namespace vr
