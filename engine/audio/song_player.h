#pragma once
// SongPlayer: the synthesizer that plays a Score in a loop, for ever and without a
// seam: notes still ringing at the loop's end carry on into its start, as they would
// in a longer piece. Each stem has its own gain, moved smoothly toward a target, so a
// mix can bring layers in and out while the song plays. Output is stereo float, added
// into the caller's buffers.
//
//   SongPlayer player(22050);
//   player.start(song, score);                     // both outlive the playing
//   player.set_stem_target(Stem::Lead, 0.0f, 1.5f);
//   player.render_add(left, right, frames, 1.0f);  // per block of output
//
// All voices, filters and effect lines are made with the player; starting, rendering
// and changing gains never allocate.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/audio/song.h"
#include "engine/audio/synth_dsp.h"

namespace vr::synth {

class SongPlayer {
 public:
  explicit SongPlayer(float rate);

  // Plays `score` (the expansion of `song`) from the piece's beginning with every stem
  // at full gain.
  void start(const Song& song, const Score& score);
  // Silences everything at once.
  void stop();
  // Jumps to sample `frame` of the loop, silencing what sounds: notes struck before it
  // are not heard, so a few seconds later the song sounds as if played through.
  void seek(uint32_t frame);
  bool playing() const { return score_ != nullptr; }
  const Song* song() const { return song_; }
  // The loop's sample that plays next.
  uint32_t position() const { return pos_; }
  // Loops played through to the end so far.
  uint32_t loops() const { return loops_; }

  // The stem's gain moves in a straight line to `gain` over `seconds` (0: at once).
  void set_stem_target(Stem stem, float gain, float seconds);
  float stem_gain(Stem stem) const { return stems_[static_cast<size_t>(stem)].gain; }

  // Adds `frames` frames of the song, times `gain`, into the two buffers.
  void render_add(float* left, float* right, size_t frames, float gain);

  // Voices sounding now (for benchmarks and tests).
  int active_voices() const;

  static constexpr size_t BLOCK = 16;  // samples between control updates

 private:
  struct ToneVoice {
    const Patch* patch = nullptr;
    Stem stem = Stem::Pads;
    Voice group = Voice::Pads;
    Oscillator o1, o2;
    Svf filter;
    Envelope amp;
    float fenv = 0.0f, fenv_k = 0.0f;
    float hz = 0.0f, target_hz = 0.0f, glide_k = 0.0f;
    float vib_phase = 0.0f, vib_inc = 0.0f;
    uint32_t vib_wait = 0;
    uint32_t hold = 0;  // samples until the key is let go
    uint32_t born = 0;
    float amp_gain = 0.0f, pan_l = 0.0f, pan_r = 0.0f, velocity = 1.0f;
    bool active = false;
  };
  struct DrumVoice {
    const struct DrumSound* sound = nullptr;
    Stem stem = Stem::Beat;
    Oscillator tone;
    Noise noise;
    Svf filter;
    float pitch = 0.0f, pitch_end = 0.0f, pitch_k = 0.0f;
    float tone_amp = 0.0f, tone_k = 0.0f, noise_amp = 0.0f, noise_k = 0.0f;
    float rise = 1.0f, rise_step = 1.0f;
    uint32_t age = 0, born = 0;
    float pan_l = 0.0f, pan_r = 0.0f;
    bool active = false;
  };
  struct StemGain {
    float gain = 1.0f, target = 1.0f, step = 0.0f;  // step: per sample
  };

  static constexpr size_t TONE_VOICES = 28;
  static constexpr size_t DRUM_VOICES = 12;

  void _trigger(const NoteEvent& e);
  void _note_on(const NoteEvent& e);
  void _drum_on(const NoteEvent& e);
  ToneVoice& _claim_tone(Voice group);
  // Pitch, vibrato, filter and the key's release for the next `n` samples.
  void _control(ToneVoice& v, size_t n);
  void _render_tone(ToneVoice& v, size_t n, float gain);
  void _render_drum(DrumVoice& v, size_t n, float gain);
  void _render_block(float* left, float* right, size_t n, float gain);
  const Patch& _patch(Voice group) const;
  static float pan_left(float pan);
  static float pan_right(float pan);

  float rate_;
  const Song* song_ = nullptr;
  const Score* score_ = nullptr;
  uint32_t pos_ = 0;
  size_t next_event_ = 0;
  uint32_t loops_ = 0;
  uint32_t clock_ = 0;  // samples rendered since start, for voice ages
  float last_lead_hz_ = 0.0f;
  std::array<StemGain, STEM_COUNT> stems_{};
  std::array<ToneVoice, TONE_VOICES> tones_{};
  std::array<DrumVoice, DRUM_VOICES> drums_{};
  Reverb reverb_;
  Echo echo_;
  Noise phases_;
  // One block's sums before the effects.
  std::array<float, BLOCK> dry_l_{}, dry_r_{}, send_reverb_{}, send_echo_{};
};

// `seconds` of `score` from the piece's beginning, every stem at full gain, as interleaved stereo
// floats (left, right, left, ...). For stings made once, and for tests.
std::vector<float> render_song(const Song& song, const Score& score, double seconds);

}  // namespace vr::synth
