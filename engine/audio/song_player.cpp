/*
 * Turns a score's sorted events into stereo sound, sample-exact at note starts and in short blocks
 * between them. render_add fires the events that are due and cuts the time up to the next one into
 * blocks. Each event claims a tone voice or a drum voice from two fixed pools. _render_block moves
 * the stem gains, lets each active voice add to shared dry and send sums, then runs the effects
 * over them. The song and score are kept as pointers and voices point into the song's patches, so
 * start() must come before rendering and both objects must stay alive and in place until stop().
 */
#include "engine/audio/song_player.h"

#include <algorithm>
#include <cmath>

namespace vr::synth {

// A drum is a pitched body (a sine whose pitch falls) and a burst of filtered noise,
// each with its own exponential fall; a clap repeats its burst a few times.
struct DrumSound {
  // The pitch falls from the first frequency toward the second; a tone level of 0 leaves the drum
  // as noise alone.
  float tone_from_hz, tone_to_hz, pitch_time, tone_decay, tone_level;
  float noise_hz, noise_resonance;
  int noise_mode;  // 0 low-pass, 1 band-pass, 2 high-pass
  float noise_decay, noise_level;
  float attack;  // seconds of fade-in (shakers are not struck)
  // Counts the first burst too, so 3 means the strike and two repeats, burst_gap seconds apart.
  int bursts;
  float burst_gap;
  float reverb;
};

namespace {

// This is pi / 4: a pan of -1 to 1, shifted to 0 to 2, then covers a quarter turn.
constexpr float TWO_OVER_PI_QUARTER = std::numbers::pi_v<float> / 4.0f;

// Indexed by Drum.
constexpr DrumSound DRUM_SOUNDS[DRUM_COUNT] = {
    // Kick: a deep falling thump with a short click on top.
    {155.0f, 47.0f, 0.032f, 0.30f, 1.0f, 2600.0f, 0.1f, 1, 0.005f, 0.30f, 0.0f, 1, 0.0f, 0.0f},
    // Snare: a short tone and a bright rattle.
    {215.0f, 175.0f, 0.02f, 0.085f, 0.42f, 3600.0f, 0.05f, 1, 0.16f, 0.72f, 0.0f, 1, 0.0f, 0.18f},
    // Clap: three quick bursts of mid noise and a short tail.
    {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1450.0f, 0.3f, 1, 0.12f, 0.9f, 0.0f, 3, 0.011f, 0.25f},
    // Closed hat.
    {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 7200.0f, 0.05f, 2, 0.038f, 0.42f, 0.0f, 1, 0.0f, 0.03f},
    // Open hat.
    {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 6600.0f, 0.05f, 2, 0.26f, 0.34f, 0.0f, 1, 0.0f, 0.08f},
    // Shaker: a soft, quick swell of high noise.
    {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 6200.0f, 0.25f, 1, 0.055f, 0.5f, 0.012f, 1, 0.0f, 0.05f},
    // Rim: a woody click.
    {1700.0f, 1650.0f, 0.01f, 0.022f, 0.42f, 4200.0f, 0.3f, 1, 0.014f, 0.36f, 0.0f, 1, 0.0f, 0.1f},
    // Tom.
    {150.0f, 104.0f, 0.07f, 0.28f, 0.8f, 900.0f, 0.1f, 0, 0.04f, 0.14f, 0.0f, 1, 0.0f, 0.15f},
    // Doum: the darbuka's deep middle stroke.
    {112.0f, 84.0f, 0.045f, 0.26f, 0.9f, 700.0f, 0.1f, 0, 0.03f, 0.22f, 0.0f, 1, 0.0f, 0.12f},
    // Tek: the darbuka's bright rim stroke.
    {640.0f, 590.0f, 0.01f, 0.045f, 0.3f, 5200.0f, 0.35f, 1, 0.028f, 0.62f, 0.0f, 1, 0.0f, 0.14f},
    // Crash cymbal: a long wash of high noise.
    {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 5200.0f, 0.05f, 2, 1.3f, 0.34f, 0.0f, 1, 0.0f, 0.2f},
};

// Turns a per-sample fall into the fall over one full block, so it can be applied once: 0.99 per
// sample becomes 0.99^16, about 0.85.
inline float block_power(float k) { return std::pow(k, static_cast<float>(SongPlayer::BLOCK)); }

}  // namespace

SongPlayer::SongPlayer(float rate) : rate_(rate), reverb_(rate), echo_(rate, 1.2f, 0.38f, 2600.0f) {}

// Equal-power panning: the squares of the two gains add up to 1, so a sound keeps its power as it
// moves. The centre gives about 0.707 on both sides.
float SongPlayer::pan_left(float pan) { return std::cos((std::clamp(pan, -1.0f, 1.0f) + 1.0f) * TWO_OVER_PI_QUARTER); }
float SongPlayer::pan_right(float pan) { return std::sin((std::clamp(pan, -1.0f, 1.0f) + 1.0f) * TWO_OVER_PI_QUARTER); }

// The pointers must be set after stop(), which clears them, and before seek(), which does nothing
// without a score.
void SongPlayer::start(const Song& song, const Score& score) {
  stop();
  song_ = &song;
  score_ = &score;
  for (StemGain& s : stems_) s = StemGain{};
  // At 120 bpm a sixteenth lasts 60 / 120 / 4 = 0.125 s, so three of them put the echo at 0.375 s.
  // The floor of 1 bpm keeps a zero tempo from dividing by zero.
  const float sixteenth = 60.0f / std::max(1.0f, song.bpm) / 4.0f;
  echo_.set_seconds(std::clamp(song.echo_sixteenths * sixteenth, 0.05f, 1.2f));
  seek(score.start);
}

// Stem gains stay as they are here; start() resets them. Forgetting the last lead pitch keeps the
// next song's first lead note from sliding in from this one.
void SongPlayer::stop() {
  song_ = nullptr;
  score_ = nullptr;
  pos_ = 0;
  next_event_ = 0;
  loops_ = 0;
  last_lead_hz_ = 0.0f;
  for (ToneVoice& v : tones_) v.active = false;
  for (DrumVoice& v : drums_) v.active = false;
  reverb_.clear();
  echo_.clear();
}

// Frames past the end wrap round: 1250 in a loop of 1000 lands on 250.
void SongPlayer::seek(uint32_t frame) {
  if (!score_) return;
  for (ToneVoice& v : tones_) v.active = false;
  for (DrumVoice& v : drums_) v.active = false;
  pos_ = score_->loop_frames ? frame % score_->loop_frames : 0;
  const auto& ev = score_->events;
  // Finds the first event at or after the position, so a note starting exactly there is still
  // played. The binary search relies on the events being sorted by start.
  next_event_ = static_cast<size_t>(
      std::lower_bound(ev.begin(), ev.end(), pos_, [](const NoteEvent& e, uint32_t at) { return e.at < at; }) - ev.begin());
}

// The gain is held to 0 ... 1, and one that is not finite counts as 0.
void SongPlayer::set_stem_target(Stem stem, float gain, float seconds) {
  StemGain& s = stems_[static_cast<size_t>(stem)];
  s.target = std::clamp(std::isfinite(gain) ? gain : 0.0f, 0.0f, 1.0f);
  // Written as a negation so that NaN takes the immediate path along with zero and negative times.
  if (!(seconds > 0.0f)) {
    s.gain = s.target;
    s.step = 0.0f;
    return;
  }
  // The step comes from the distance left, so a partial move takes the full time as well. From 1
  // to 0 over 1.5 s at 22050 Hz it is 1 / 33075 per sample.
  s.step = std::fabs(s.target - s.gain) / (seconds * rate_);
}

int SongPlayer::active_voices() const {
  int n = 0;
  for (const ToneVoice& v : tones_) n += v.active;
  for (const DrumVoice& v : drums_) n += v.active;
  return n;
}

const Patch& SongPlayer::_patch(Voice group) const {
  switch (group) {
    case Voice::Pads: return song_->pads.patch;
    case Voice::Bass: return song_->bass.patch;
    case Voice::Arp: return song_->arp.patch;
    case Voice::Lead:
    case Voice::Drums: break;
  }
  return song_->lead.patch;
}

void SongPlayer::_trigger(const NoteEvent& e) {
  // Both gain and target must be zero to skip a note: a stem at gain 0 with a raised target is
  // about to fade in, and needs its notes.
  const StemGain& s = stems_[static_cast<size_t>(e.stem)];
  // A silent layer starts nothing: its notes cost nothing until it fades back in.
  if (s.gain <= 0.0f && s.target <= 0.0f) return;
  if (e.voice == Voice::Drums)
    _drum_on(e);
  else
    _note_on(e);
}

// Picks the voice for a new note, keeping each group within its own voice limit. The result may
// still be sounding; _note_on checks for that before it overwrites the state.
SongPlayer::ToneVoice& SongPlayer::_claim_tone(Voice group) {
  int limit = 4;
  switch (group) {
    case Voice::Pads: limit = song_->pads.voices; break;
    case Voice::Bass: limit = song_->bass.voices; break;
    case Voice::Arp: limit = song_->arp.voices; break;
    case Voice::Lead: limit = song_->lead.voices; break;
    case Voice::Drums: break;
  }
  int in_group = 0;
  ToneVoice* free_voice = nullptr;
  ToneVoice* oldest = nullptr;
  for (ToneVoice& v : tones_) {
    if (!v.active) {
      if (!free_voice) free_voice = &v;
      continue;
    }
    if (v.group != group) continue;
    ++in_group;
    // Released notes go first, then the oldest.
    if (!oldest || (v.amp.releasing() && !oldest->amp.releasing()) ||
        (v.amp.releasing() == oldest->amp.releasing() && v.born < oldest->born))
      oldest = &v;
  }
  // With a limit of 4 and four notes sounding, a fifth replaces one of its own group even if the
  // pool has room. Only when the pool is full and the group has no voice in it is another group's
  // voice taken.
  if (in_group < std::max(1, limit) && free_voice) return *free_voice;
  if (oldest) return *oldest;
  if (free_voice) return *free_voice;
  return tones_[0];
}

void SongPlayer::_note_on(const NoteEvent& e) {
  const Patch& p = _patch(e.voice);
  ToneVoice& v = _claim_tone(e.voice);
  // Must be read before active is set below. A stolen voice keeps its oscillator phases, filter
  // memory and envelope state, which avoids a hard jump in the sound.
  const bool stolen = v.active;
  v.patch = &p;
  v.stem = e.stem;
  v.group = e.voice;
  v.target_hz = note_hz(static_cast<float>(e.note));
  v.hz = v.target_hz;
  // A gliding lead note begins at the previous lead note's pitch, and _control then draws it
  // toward target_hz. The pitch is remembered even when the patch has no glide.
  if (e.voice == Voice::Lead) {
    if (p.glide > 0.0f && last_lead_hz_ > 0.0f) v.hz = last_lead_hz_;
    last_lead_hz_ = v.target_hz;
  }
  v.glide_k = block_power(glide_coefficient(p.glide, rate_));
  v.vib_phase = 0.0f;
  // Vibrato phase in cycles per block: 5 Hz at 22050 Hz advances by 5 / 22050 * 16, about 0.0036.
  v.vib_inc = p.vibrato_hz / rate_ * static_cast<float>(BLOCK);
  v.vib_wait = static_cast<uint32_t>(p.vibrato_delay * rate_);
  v.hold = e.length;
  v.born = clock_;
  v.velocity = e.velocity;
  v.amp_gain = p.gain * e.velocity;
  v.fenv = 1.0f;
  v.fenv_k = block_power(glide_coefficient(p.filter_decay, rate_));
  // Chord tones fan out across the field, each pitch always to the same side.
  const float pan = p.pan + p.spread * std::sin(static_cast<float>(e.note) * 2.399f);
  v.pan_l = pan_left(pan);
  v.pan_r = pan_right(pan);
  v.amp.configure(p.amp, rate_);
  if (!stolen) {
    // A fresh voice starts at a random phase: stacked pads would otherwise phase alike.
    v.o1.reset(e.voice == Voice::Bass ? 0.0f : phases_.next() * 0.5f + 0.5f);
    // The bass's fixed starting phase applies to its first oscillator only; the second is random
    // for every group.
    v.o2.reset(phases_.next() * 0.5f + 0.5f);
    v.filter.reset();
    v.amp.kill();
  }
  v.amp.gate_on(1.0f);
  v.active = true;
}

void SongPlayer::_drum_on(const NoteEvent& e) {
  // The note indexes DRUM_SOUNDS, so a value outside the table is dropped.
  if (e.note >= DRUM_COUNT) return;
  // Takes the first idle voice, or the one struck longest ago when all are busy.
  DrumVoice* slot = nullptr;
  for (DrumVoice& d : drums_) {
    if (!d.active) {
      slot = &d;
      break;
    }
    if (!slot || d.born < slot->born) slot = &d;
  }
  DrumVoice& v = *slot;
  const DrumSound& s = DRUM_SOUNDS[e.note];
  v.sound = &s;
  v.stem = e.stem;
  v.pitch = s.tone_from_hz;
  v.pitch_end = s.tone_to_hz;
  // Kept per sample, unlike a tone's glide_k; _render_drum raises it to a block's worth.
  v.pitch_k = glide_coefficient(s.pitch_time, rate_);
  v.tone.reset(0.0f);
  v.tone.set_hz(v.pitch, rate_);
  v.tone_amp = s.tone_level * e.velocity;
  v.tone_k = glide_coefficient(s.tone_decay, rate_);
  v.noise_amp = s.noise_level * e.velocity;
  v.noise_k = glide_coefficient(s.noise_decay, rate_);
  v.filter.reset();
  v.filter.set(s.noise_hz, s.noise_resonance, rate_);
  // Seeding from the hit's place in the loop makes it sound the same on every pass, while hits at
  // other samples get a different seed.
  v.noise.seed(0x9e3779b9u ^ (static_cast<uint32_t>(e.at) * 2654435761u));
  // The shaker's 0.012 s at 22050 Hz is about 265 samples, so rise climbs by about 0.0038 each.
  // Without an attack, rise starts at 1 and the fade-in is skipped.
  v.rise_step = s.attack > 0.0f ? 1.0f / (s.attack * rate_) : 1.0f;
  v.rise = s.attack > 0.0f ? 0.0f : 1.0f;
  v.age = 0;
  v.born = clock_;
  v.pan_l = pan_left(e.pan);
  v.pan_r = pan_right(e.pan);
  v.active = true;
}

// Runs before _render_tone for the same samples, so pitch, cutoff and release hold for the whole
// block.
void SongPlayer::_control(ToneVoice& v, size_t n) {
  const Patch& p = *v.patch;
  // The distance to the target shrinks by a fixed factor: going from 220 to 440 Hz with a factor
  // of 0.9, the first step gives 440 - 220 * 0.9 = 242 Hz.
  v.hz = v.target_hz + (v.hz - v.target_hz) * v.glide_k;
  float bend = 1.0f;
  if (p.vibrato_cents > 0.0f) {
    if (v.vib_wait > BLOCK) {
      v.vib_wait -= BLOCK;
    } else {
      v.vib_wait = 0;
      v.vib_phase += v.vib_inc;
      if (v.vib_phase >= 1.0f) v.vib_phase -= 1.0f;
      bend = 1.0f + p.vibrato_cents * 0.000578f * sine01(v.vib_phase);
    }
  }
  const float hz = v.hz * bend;
  v.o1.set_hz(hz, rate_);
  if (p.mix2 > 0.0f) {
    // There are 1200 cents to an octave, so octave2 = -1 with no detune gives 0.5. The ratio
    // multiplies the bent pitch, so glide and vibrato move both oscillators together.
    const float ratio = std::exp2(static_cast<float>(p.octave2) + p.detune / 1200.0f);
    v.o2.set_hz(hz * ratio, rate_);
  }
  // At 261.63 Hz the cutoff is the patch's own. An octave above, a key_track of 0.5 raises it by
  // half, from 2400 to 3600 Hz.
  const float tracked = p.cutoff * (1.0f + p.key_track * (hz / 261.63f - 1.0f));
  // Velocity scales the envelope's share, so softer notes open the filter less. fenv falls only
  // after use, which gives the first block the full amount.
  v.filter.set(tracked + p.env_cutoff * v.fenv * v.velocity, p.resonance, rate_);
  v.fenv *= v.fenv_k;
  // The key is let go at the start of the block in which the hold runs out: 40 samples in blocks
  // of 16 leave 24, then 8, then the release. Hold is then 0, so gate_off is called once.
  if (v.hold > n) {
    v.hold -= static_cast<uint32_t>(n);
  } else if (v.hold > 0) {
    v.hold = 0;
    v.amp.gate_off();
  }
}

void SongPlayer::_render_tone(ToneVoice& v, size_t n, float gain) {
  const Patch& p = *v.patch;
  const float g = v.amp_gain * gain;
  const float gl = g * v.pan_l, gr = g * v.pan_r;
  const float send_r = p.reverb, send_e = p.echo;
  const float mix1 = 1.0f - p.mix2, mix2 = p.mix2;
  for (size_t i = 0; i < n; ++i) {
    float s = v.o1.next(p.wave, p.pulse_width);
    if (mix2 > 0.0f) s = s * mix1 + v.o2.next(p.wave2, p.pulse_width) * mix2;
    const float y = v.filter.low(s) * v.amp.next();
    dry_l_[i] += y * gl;
    dry_r_[i] += y * gr;
    // Sends are taken before panning but after the stem gain, so they fade with their layer.
    send_reverb_[i] += y * g * send_r;
    send_echo_[i] += y * g * send_e;
  }
  // The voice returns to the pool once its envelope has ended, not when the key is let go.
  if (!v.amp.active()) v.active = false;
}

void SongPlayer::_render_drum(DrumVoice& v, size_t n, float gain) {
  const DrumSound& s = *v.sound;
  const float gl = gain * v.pan_l, gr = gain * v.pan_r;
  // For the clap at 22050 Hz the gap is 242 samples and bursts_end is 484, so the noise restarts
  // at ages 242 and 484.
  const uint32_t gap = static_cast<uint32_t>(s.burst_gap * rate_);
  const uint32_t bursts_end = gap * static_cast<uint32_t>(std::max(0, s.bursts - 1));
  // Pitch moves once per block, while the tone and noise levels below fall on every sample.
  if (s.tone_level > 0.0f) {
    v.pitch = v.pitch_end + (v.pitch - v.pitch_end) * block_power(v.pitch_k);
    v.tone.set_hz(v.pitch, rate_);
  }
  for (size_t i = 0; i < n; ++i) {
    float out = 0.0f;
    if (v.tone_amp > 1e-5f) {
      out += v.tone.next(Wave::Sine) * v.tone_amp;
      v.tone_amp *= v.tone_k;
    }
    if (gap > 0 && v.age > 0 && v.age <= bursts_end && v.age % gap == 0) v.noise_amp = s.noise_level;
    if (v.noise_amp > 1e-5f) {
      const Svf::Out f = v.filter.process(v.noise.next());
      const float shaped = s.noise_mode == 0 ? f.low : s.noise_mode == 1 ? f.band * 2.0f : f.high;
      out += shaped * v.noise_amp;
      v.noise_amp *= v.noise_k;
    }
    if (v.rise < 1.0f) {
      v.rise = std::min(1.0f, v.rise + v.rise_step);
      out *= v.rise;
    }
    ++v.age;
    dry_l_[i] += out * gl;
    dry_r_[i] += out * gr;
    send_reverb_[i] += out * gain * s.reverb;
  }
  // Levels under 1e-5 are 100 dB below full scale. The age test keeps the voice alive until its
  // last burst has been struck, even if the noise dies away between bursts.
  if (v.tone_amp <= 1e-5f && v.noise_amp <= 1e-5f && v.age > bursts_end) v.active = false;
}

// n must not exceed BLOCK, the length of the four sum buffers.
void SongPlayer::_render_block(float* left, float* right, size_t n, float gain) {
  dry_l_.fill(0.0f);
  dry_r_.fill(0.0f);
  send_reverb_.fill(0.0f);
  send_echo_.fill(0.0f);
  // Gains move before the voices render and stop exactly at their target, so a ramp cannot
  // overshoot.
  for (StemGain& s : stems_) {
    if (s.gain < s.target)
      s.gain = std::min(s.target, s.gain + s.step * static_cast<float>(n));
    else if (s.gain > s.target)
      s.gain = std::max(s.target, s.gain - s.step * static_cast<float>(n));
  }
  for (ToneVoice& v : tones_) {
    if (!v.active) continue;
    const float g = stems_[static_cast<size_t>(v.stem)].gain;
    if (g <= 0.0f && stems_[static_cast<size_t>(v.stem)].target <= 0.0f) {
      v.active = false;  // faded out: the layer's notes stop with it
      continue;
    }
    _control(v, n);
    _render_tone(v, n, g);
  }
  for (DrumVoice& v : drums_) {
    if (!v.active) continue;
    const float g = stems_[static_cast<size_t>(v.stem)].gain;
    if (g <= 0.0f && stems_[static_cast<size_t>(v.stem)].target <= 0.0f) {
      v.active = false;
      continue;
    }
    _render_drum(v, n, g);
  }
  const float level = gain * song_->level;
  // The effects run even when no voice sounds, so reverb and echo tails ring on after the last
  // note or a faded stem.
  for (size_t i = 0; i < n; ++i) {
    float wl = 0.0f, wr = 0.0f;
    reverb_.process(send_reverb_[i], wl, wr);
    const float e = echo_.process(send_echo_[i]);
    left[i] += (dry_l_[i] + wl + e * 0.9f) * level;
    right[i] += (dry_r_[i] + wr + e * 0.75f) * level;
  }
}

// With no score, or a loop of zero length, the buffers are left untouched.
void SongPlayer::render_add(float* left, float* right, size_t frames, float gain) {
  if (!score_ || score_->loop_frames == 0) return;
  const auto& events = score_->events;
  while (frames > 0) {
    while (next_event_ < events.size() && events[next_event_].at <= pos_) _trigger(events[next_event_++]);
    // A block never crosses the end of the loop or the next event. At position 100 with a note at
    // 107, it is 7 samples long and the note starts exactly on time.
    size_t n = std::min<size_t>({BLOCK, frames, static_cast<size_t>(score_->loop_frames - pos_)});
    if (next_event_ < events.size()) n = std::min<size_t>(n, events[next_event_].at - pos_);
    n = std::max<size_t>(n, 1);
    _render_block(left, right, n, gain);
    left += n;
    right += n;
    frames -= n;
    pos_ += static_cast<uint32_t>(n);
    clock_ += static_cast<uint32_t>(n);
    // Only the position and event index go back. Voices and effects carry on across the turn, and
    // clock_ keeps counting so that voice ages still compare correctly.
    if (pos_ >= score_->loop_frames) {
      pos_ = 0;
      next_event_ = 0;
      ++loops_;
    }
  }
}

// The player takes the score's own rate, since event positions are counted in its samples. A
// negative length gives an empty result, and notes still ringing at the end are cut there.
std::vector<float> render_song(const Song& song, const Score& score, double seconds) {
  const size_t frames = static_cast<size_t>(std::max(0.0, seconds) * score.rate);
  // The buffers must start at zero because render_add adds to what they hold.
  std::vector<float> left(frames, 0.0f), right(frames, 0.0f), out(frames * 2);
  SongPlayer player(score.rate);
  player.start(song, score);
  player.render_add(left.data(), right.data(), frames, 1.0f);
  for (size_t i = 0; i < frames; ++i) {
    out[2 * i] = left[i];
    out[2 * i + 1] = right[i];
  }
  return out;
}

}  // namespace vr::synth
