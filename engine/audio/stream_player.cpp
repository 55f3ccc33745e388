/*
 * Keeps a queue of short PCM buffers filled on one OpenAL source, rendering samples shortly before
 * they are heard. Buffer names circulate: fill() pops them from the free_ stack, loads and queues
 * them, and _reclaim() pushes the played ones back. process() measures frame gaps, sets the lead
 * from them and calls fill(). If the constructor gets no source or buffers, ready_ stays false and
 * the other methods make no OpenAL calls.
 */
#include "engine/audio/stream_player.h"

#include <AL/al.h>

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/audio/audio_device.h"
#include "engine/core/log.h"

namespace vr {

AudioStreamPlayer::AudioStreamPlayer(PcmSource& source, int rate, int channels, AudioBus bus, std::string name)
    : Node(std::move(name)), BusVoice(bus), source_(source), rate_(std::clamp(rate, 8000, 96000)),
      channels_(std::clamp(channels, 1, 2)), scratch_(FRAMES_PER_BUFFER * static_cast<size_t>(channels_)) {
  if (!AudioDevice::available()) return;
  // Clears any older error, so the check below sees only what alGenSources reports.
  alGetError();
  ALuint src = 0;
  alGenSources(1, &src);
  if (alGetError() != AL_NO_ERROR) {
    log_warn("audio: no free voice for stream '" + this->name() + "'");
    return;
  }
  alGenBuffers(BUFFERS, buffers_.data());
  if (alGetError() != AL_NO_ERROR) {
    log_warn("audio: no buffers for stream '" + this->name() + "'");
    alDeleteSources(1, &src);
    return;
  }
  source_id_ = src;
  alSourcei(source_id_, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(source_id_, AL_POSITION, 0.0f, 0.0f, 0.0f);
  alSourcef(source_id_, AL_ROLLOFF_FACTOR, 0.0f);
  // A looping source never reports its buffers as processed, and _reclaim() would get none back.
  alSourcei(source_id_, AL_LOOPING, AL_FALSE);
  free_ = buffers_;
  free_count_ = BUFFERS;
  ready_ = true;
  on_bus_gain();
}

AudioStreamPlayer::~AudioStreamPlayer() {
  if (!ready_ || !AudioDevice::is_open()) return;
  alSourceStop(source_id_);
  // OpenAL refuses to delete a buffer still attached to a source, so the queue is detached first.
  alSourcei(source_id_, AL_BUFFER, 0);
  alDeleteSources(1, &source_id_);
  alDeleteBuffers(BUFFERS, buffers_.data());
}

void AudioStreamPlayer::on_bus_gain() {
  if (ready_ && AudioDevice::is_open()) alSourcef(source_id_, AL_GAIN, gain_ * bus_gain(bus()));
}

void AudioStreamPlayer::set_gain(float linear) {
  gain_ = std::isfinite(linear) ? std::max(0.0f, linear) : 0.0f;
  on_bus_gain();
}

void AudioStreamPlayer::play() { started_ = true; }

void AudioStreamPlayer::stop() {
  started_ = false;
  if (!ready_ || !AudioDevice::is_open()) return;
  alSourceStop(source_id_);
  // A stopped source marks every queued buffer processed.
  _reclaim();
}

bool AudioStreamPlayer::playing() const {
  if (!ready_ || !AudioDevice::is_open()) return false;
  ALint state = AL_STOPPED;
  alGetSourcei(source_id_, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING;
}

void AudioStreamPlayer::_reclaim() {
  ALint processed = 0;
  alGetSourcei(source_id_, AL_BUFFERS_PROCESSED, &processed);
  // The second test keeps the push below inside free_.
  while (processed-- > 0 && free_count_ < BUFFERS) {
    ALuint id = 0;
    alSourceUnqueueBuffers(source_id_, 1, &id);
    free_[static_cast<size_t>(free_count_++)] = id;
  }
}

double AudioStreamPlayer::queued_seconds() const {
  return static_cast<double>(_queued_buffers()) * FRAMES_PER_BUFFER / rate_;
}

void AudioStreamPlayer::fill(double seconds) {
  if (!started_ || !ready_ || !AudioDevice::is_open()) return;
  _reclaim();
  // One buffer is partly played already: it does not count toward the lead.
  const double buffer_s = static_cast<double>(FRAMES_PER_BUFFER) / rate_;
  const ALenum format = channels_ == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
  const auto bytes = static_cast<ALsizei>(scratch_.size() * sizeof(int16_t));
  // At 22050 Hz a buffer lasts about 0.046 s, so a 0.2 s lead takes six: five leave 0.186 s after
  // the subtraction, six leave 0.232 s.
  while (free_count_ > 0 && queued_seconds() - buffer_s < seconds) {
    source_.render(scratch_.data(), FRAMES_PER_BUFFER);
    if constexpr (std::endian::native != std::endian::little)
      for (int16_t& v : scratch_) {
        const auto u = static_cast<uint16_t>(v);
        v = static_cast<int16_t>(static_cast<uint16_t>((u << 8) | (u >> 8)));
      }
    const ALuint id = free_[static_cast<size_t>(--free_count_)];
    alBufferData(id, format, scratch_.data(), bytes, rate_);
    alSourceQueueBuffers(source_id_, 1, &id);
    frames_queued_ += FRAMES_PER_BUFFER;
  }
  if (_queued_buffers() > 0 && !playing()) {
    // Either the first start or the queue ran dry (a long frame, a hidden tab).
    if (frames_queued_ > static_cast<uint64_t>(_queued_buffers()) * FRAMES_PER_BUFFER) ++underruns_;
    // On a first start everything ever queued is still queued, say 6144 frames in six buffers, so
    // no underrun is counted; after a dry spell the reclaimed buffers make the total larger.
    alSourcePlay(source_id_);
  }
}

void AudioStreamPlayer::process(float dt) {
  double frame = std::isfinite(dt) ? std::max(0.0, static_cast<double>(dt)) : 0.0;
  const auto now = std::chrono::steady_clock::now();
  // The first call has no earlier time to measure from, so it uses dt alone.
  if (framed_) frame = std::max(frame, std::chrono::duration<double>(now - last_frame_).count());
  last_frame_ = now;
  framed_ = true;
  frame = std::min(frame, LONGEST_GAP);
  // The slowest recent frame, forgotten over a few seconds.
  slowest_frame_ = std::max(frame, slowest_frame_ * std::exp(-frame / 3.0));
  // A slowest frame of 0.1 s asks for 0.2 + 2.5 * 0.1 = 0.45 s; at 22050 Hz a 2 s gap would ask
  // for 5.2 s and is held to the ring's 4.46 s.
  ahead_ = std::clamp(MIN_AHEAD + AHEAD_PER_FRAME_TIME * slowest_frame_, MIN_AHEAD, capacity_seconds());
  fill(ahead_);
}

}  // namespace vr
