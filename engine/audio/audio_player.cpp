/*
 * Drives one OpenAL source per player. Volume and pitch are kept in members and written to the
 * source whenever it exists, so values set earlier are applied when it is made. The source's gain
 * is the player's own volume times its bus's gain, recomputed when either changes. Playing fetches
 * the stream's shared buffer, attaches it if needed and starts from the beginning.
 */
#include "engine/audio/audio_player.h"

#include <AL/al.h>

#include <cmath>

#include "engine/audio/audio_device.h"
#include "engine/core/log.h"

namespace vr {

namespace {
constexpr float MIN_PITCH = 0.01f;
}

AudioPlayer::AudioPlayer(std::string name, AudioBus bus) : Node(std::move(name)), BusVoice(bus) {
  // The source is made now so that playing never allocates.
  _ensure_source();
}

AudioPlayer::~AudioPlayer() {
  freed.emit();
  if (source_ && AudioDevice::is_open()) {
    alSourceStop(source_);
    // Detached while stream_ still holds the sound, because OpenAL refuses to delete a buffer that
    // a source uses.
    alSourcei(source_, AL_BUFFER, 0);
    alDeleteSources(1, &source_);
  }
}

bool AudioPlayer::_ensure_source() {
  if (source_) return AudioDevice::is_open();
  if (source_failed_ || !AudioDevice::available()) return false;
  // Drops any older error, so the check below speaks for alGenSources alone.
  alGetError();
  ALuint id = 0;
  alGenSources(1, &id);
  if (alGetError() != AL_NO_ERROR) {
    // Remembered, so later calls neither retry nor repeat the warning.
    source_failed_ = true;
    log_warn("audio: no free voice for player '" + name() + "'");
    return false;
  }
  source_ = id;
  // A flat, non-positional voice: no distance falloff, always at the listener.
  alSourcei(source_, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(source_, AL_POSITION, 0.0f, 0.0f, 0.0f);
  alSourcef(source_, AL_ROLLOFF_FACTOR, 0.0f);
  alSourcei(source_, AL_LOOPING, AL_FALSE);
  alSourcef(source_, AL_GAIN, db_to_linear(volume_db_) * bus_gain(bus()));
  alSourcef(source_, AL_PITCH, pitch_);
  return true;
}

void AudioPlayer::on_bus_gain() {
  if (source_ && AudioDevice::is_open()) alSourcef(source_, AL_GAIN, db_to_linear(volume_db_) * bus_gain(bus()));
}

void AudioPlayer::set_stream(AudioStreamPtr stream) {
  // Setting the same sound again does not interrupt it.
  if (stream == stream_) return;
  if (_ensure_source()) {
    alSourceStop(source_);
    alSourcei(source_, AL_BUFFER, 0);
  }
  stream_ = std::move(stream);
}

void AudioPlayer::set_volume_db(float db) {
  // NaN and both infinities become -80 dB, a gain of 0.0001.
  if (!std::isfinite(db)) db = -80.0f;
  volume_db_ = db;
  if (_ensure_source()) on_bus_gain();
}

void AudioPlayer::set_pitch_scale(float pitch) {
  if (!std::isfinite(pitch) || pitch < MIN_PITCH) pitch = MIN_PITCH;
  pitch_ = pitch;
  if (_ensure_source()) alSourcef(source_, AL_PITCH, pitch);
}

void AudioPlayer::play() {
  if (!stream_) return;
  ++plays_;
  if (!_ensure_source()) return;
  unsigned buffer = stream_->buffer_id();
  if (!buffer) return;
  alSourceStop(source_);  // rewinds; a stopped source may change its buffer
  ALint current = 0;
  alGetSourcei(source_, AL_BUFFER, &current);
  // A replay of the same sound keeps the buffer attached; a new source reports 0 and gets it here.
  if (static_cast<unsigned>(current) != buffer) alSourcei(source_, AL_BUFFER, static_cast<ALint>(buffer));
  alSourcePlay(source_);
}

void AudioPlayer::stop() {
  if (source_ && AudioDevice::is_open()) alSourceStop(source_);
}

bool AudioPlayer::playing() const {
  if (!source_ || !AudioDevice::is_open()) return false;
  ALint state = AL_STOPPED;
  alGetSourcei(source_, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING;
}

}  // namespace vr
