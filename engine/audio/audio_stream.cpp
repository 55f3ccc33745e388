/*
 * Holds PCM bytes trimmed to whole frames and turns them into an OpenAL buffer when a player first
 * asks. The constructor settles rate and channels before counting frames, since sample lookup,
 * length and upload all rely on those values. The buffer is kept after a successful upload and
 * handed out again.
 */
#include "engine/audio/audio_stream.h"

#include <AL/al.h>

#include <bit>

#include "engine/audio/audio_device.h"
#include "engine/core/log.h"

namespace vr {

AudioStream::AudioStream(std::vector<uint8_t> pcm16le, int mix_rate, int channels)
    : data_(std::move(pcm16le)), mix_rate_(mix_rate), channels_(channels) {
  if (mix_rate_ < 1000 || mix_rate_ > 384000 || channels_ < 1 || channels_ > 2) {
    log_warn("audio: sound with rate " + std::to_string(mix_rate) + " and " + std::to_string(channels) +
             " channels, read as 22050 Hz mono");
    // The bytes are only read differently, not converted, so the frame count follows from mono.
    mix_rate_ = 22050;
    channels_ = 1;
  }
  // Seven bytes of stereo hold one frame of four bytes; the other three are cut off.
  frames_ = data_.size() / (2 * static_cast<size_t>(channels_));
  data_.resize(frames_ * 2 * static_cast<size_t>(channels_));
}

AudioStream::~AudioStream() {
  // Buffers die with the device; after close there is nothing to release.
  if (buffer_ && AudioDevice::is_open()) alDeleteBuffers(1, &buffer_);
}

int16_t AudioStream::sample(size_t frame, int channel) const {
  if (frame >= frames_ || channel < 0 || channel >= channels_) return 0;
  size_t at = (frame * static_cast<size_t>(channels_) + static_cast<size_t>(channel)) * 2;
  // The low byte comes first: 0x34, 0x12 reads as 0x1234, and 0xFF, 0xFF as -1.
  return static_cast<int16_t>(static_cast<uint16_t>(data_[at] | (data_[at + 1] << 8)));
}

double AudioStream::length() const { return static_cast<double>(frames_) / mix_rate_; }

unsigned AudioStream::buffer_id() {
  // An empty sound returns 0 before the device is asked for, so it never opens one.
  if (buffer_ || frames_ == 0 || !AudioDevice::available()) return buffer_;
  ALuint id = 0;
  alGetError();
  alGenBuffers(1, &id);
  if (alGetError() != AL_NO_ERROR) {
    log_warn("audio: cannot create a sound buffer");
    return 0;
  }
  ALenum format = channels_ == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
  // OpenAL takes samples in the machine's own byte order, so a big-endian machine needs each pair
  // swapped.
  if constexpr (std::endian::native == std::endian::little) {
    alBufferData(id, format, data_.data(), static_cast<ALsizei>(data_.size()), mix_rate_);
  } else {
    std::vector<uint8_t> swapped(data_.size());
    for (size_t i = 0; i + 1 < data_.size(); i += 2) {
      swapped[i] = data_[i + 1];
      swapped[i + 1] = data_[i];
    }
    alBufferData(id, format, swapped.data(), static_cast<ALsizei>(swapped.size()), mix_rate_);
  }
  if (alGetError() != AL_NO_ERROR) {
    log_warn("audio: cannot fill a sound buffer");
    // buffer_ stays 0 after a failure, so the next call tries again.
    alDeleteBuffers(1, &id);
    return 0;
  }
  buffer_ = id;
  return buffer_;
}

}  // namespace vr
