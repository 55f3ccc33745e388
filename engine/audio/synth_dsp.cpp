/*
 * Turns times in seconds and cutoffs in hertz into per-sample coefficients and line lengths for a
 * given rate, which the header's inline code then applies to each sample. The reverb's own sample
 * loop is here too. The sine and note tables are built on first use and shared, while filters,
 * envelopes and delay lines keep their own state.
 */
#include "engine/audio/synth_dsp.h"

#include <algorithm>
#include <array>

namespace vr::synth {

namespace {

constexpr int SINE_SIZE = 1024;

// The extra last entry, a full turn, lets sine01() read i + 1 without wrapping.
const std::array<float, SINE_SIZE + 1>& sine_table() {
  static const auto table = [] {
    std::array<float, SINE_SIZE + 1> t{};
    for (int i = 0; i <= SINE_SIZE; ++i) t[static_cast<size_t>(i)] = std::sin(TAU * static_cast<float>(i) / SINE_SIZE);
    return t;
  }();
  return table;
}

const std::array<float, 128>& note_table() {
  static const auto table = [] {
    std::array<float, 128> t{};
    for (int n = 0; n < 128; ++n) t[static_cast<size_t>(n)] = 440.0f * std::pow(2.0f, (static_cast<float>(n) - 69.0f) / 12.0f);
    return t;
  }();
  return table;
}

size_t scaled(int samples_at_44k, float rate) {
  return static_cast<size_t>(std::max(1.0f, static_cast<float>(samples_at_44k) * rate / 44100.0f));
}

}  // namespace

float sine01(float phase) {
  const auto& t = sine_table();
  float x = (phase - std::floor(phase)) * SINE_SIZE;
  int i = static_cast<int>(x);
  // A tiny negative phase can round to exactly 1 after the floor, giving x = 1024; this reads the
  // last entry with f = 1 instead of running past the table.
  if (i >= SINE_SIZE) i = SINE_SIZE - 1;
  const float f = x - static_cast<float>(i);
  return t[static_cast<size_t>(i)] + (t[static_cast<size_t>(i) + 1] - t[static_cast<size_t>(i)]) * f;
}

float note_hz(float note) {
  if (!std::isfinite(note)) return 0.0f;
  const float whole = std::floor(note);
  if (whole >= 0.0f && whole < 127.0f && note == whole) return note_table()[static_cast<size_t>(whole)];
  return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f);
}

void Svf::set(float cutoff_hz, float resonance, float rate) {
  // Kept below Nyquist, where tan() runs away.
  const float fc = std::clamp(cutoff_hz, 20.0f, rate * 0.45f);
  const float g = std::tan(std::numbers::pi_v<float> * fc / rate);
  // Damping runs from 2 at no resonance to 0.1 at full; it never reaches zero, so ringing still
  // dies away.
  k_ = 2.0f - 1.9f * std::clamp(resonance, 0.0f, 1.0f);
  a1_ = 1.0f / (1.0f + g * (g + k_));
  a2_ = g * a1_;
  a3_ = g * a2_;
}

void Envelope::configure(const Shape& s, float rate) {
  // An attack of 5 ms at 22050 Hz gives 1 / 110.25, so a rise from zero peaks on sample 111; a
  // zero attack peaks on the first.
  attack_step_ = s.attack > 0.0f ? 1.0f / (s.attack * rate) : 1.0f;
  decay_k_ = glide_coefficient(s.decay, rate);
  sustain_ = std::clamp(s.sustain, 0.0f, 1.0f);
  release_k_ = glide_coefficient(s.release, rate);
}

void Envelope::gate_on(float peak) {
  peak_ = peak;
  // A retrigger rises from where the last note left off: no click.
  stage_ = Stage::Attack;
  if (level_ > peak_) level_ = peak_;
}

void DelayLine::set_length(size_t n) {
  length_ = std::clamp<size_t>(n, 1, buf_.size());
  // at_ may lie past a shortened length, so the line must restart at 0.
  clear();
}

void DelayLine::clear() {
  std::fill(buf_.begin(), buf_.end(), 0.0f);
  at_ = 0;
}

Reverb::Reverb(float rate, float size, float damping)
    : feedback_(0.7f + 0.28f * std::clamp(size, 0.0f, 1.0f)), damp_(std::clamp(damping, 0.0f, 0.95f)) {
  // Lengths of the classic Schroeder-Moorer room, halved in number for our budget.
  static constexpr int COMBS[4] = {1116, 1277, 1422, 1557};
  static constexpr int ALLPASSES[2] = {556, 341};
  static constexpr int SPREAD = 23;
  for (int i = 0; i < 4; ++i) {
    l_.combs[i].line = DelayLine(scaled(COMBS[i], rate));
    r_.combs[i].line = DelayLine(scaled(COMBS[i] + SPREAD, rate));
  }
  for (int i = 0; i < 2; ++i) {
    l_.allpass[i] = DelayLine(scaled(ALLPASSES[i], rate));
    r_.allpass[i] = DelayLine(scaled(ALLPASSES[i] + SPREAD, rate));
  }
}

float Reverb::run(Side& side, float in) {
  float out = 0.0f;
  for (Comb& c : side.combs) {
    // The oldest sample is read before its slot is overwritten; the damped store, not y, is fed
    // back, so high tones fade sooner.
    const float y = c.line.read();
    c.store = y * (1.0f - damp_) + c.store * damp_;
    c.line.write(in + c.store * feedback_);
    out += y;
  }
  for (DelayLine& a : side.allpass) {
    const float b = a.read();
    // Must take out before the next line changes it. A lone 1 leaves as -1, then 1, 0.5, 0.25,
    // each one line length later.
    a.write(out + b * 0.5f);
    out = b - out;
  }
  return out;
}

// Added to what feeds back: a tail dying away in silence would otherwise sink into
// denormal numbers, which cost many times the work of ordinary ones.
constexpr float DENORMAL_GUARD = 1e-18f;

void Reverb::process(float in, float& left, float& right) {
  const float x = in * 0.06f + DENORMAL_GUARD;
  left = run(l_, x);
  right = run(r_, x);
}

void Reverb::clear() {
  for (Side* s : {&l_, &r_}) {
    for (Comb& c : s->combs) {
      c.line.clear();
      c.store = 0.0f;
    }
    for (DelayLine& a : s->allpass) a.clear();
  }
}

Echo::Echo(float rate, float max_seconds, float feedback, float tone_hz)
    : line_(static_cast<size_t>(std::max(1.0f, max_seconds * rate))), rate_(rate),
      feedback_(std::clamp(feedback, 0.0f, 0.9f)) {
  tone_.set(tone_hz, rate);
}

void Echo::set_seconds(float seconds) {
  // A delay longer than the line's capacity is held to it by set_length().
  line_.set_length(static_cast<size_t>(std::max(1.0f, seconds * rate_)));
  tone_.reset();
}

void Echo::clear() {
  line_.clear();
  tone_.reset();
}

}  // namespace vr::synth
