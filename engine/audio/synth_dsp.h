#pragma once
// The synthesizer's building blocks: oscillators, noise, filters, envelopes, delay
// lines and a small room reverb. All of them are plain values that work one sample at
// a time on floats in about -1 ... 1, cost a handful of multiplies each, and never
// allocate after construction (the delay lines size themselves once).

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace vr::synth {

inline constexpr float TAU = 2.0f * std::numbers::pi_v<float>;

// sin(2π·phase) for a phase in [0, 1), from a table: std::sin per sample costs far more
// than every other part of a voice.
float sine01(float phase);

// Equal-tempered pitch of a MIDI note number (69 = A 440 Hz).
float note_hz(float note);

// Small, fast and deterministic: every render of a song gives the same noise.
class Noise {
 public:
  Noise() = default;
  explicit Noise(uint32_t seed) : state_(seed ? seed : 1u) {}
  // Uniform in [-1, 1).
  float next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(static_cast<int32_t>(state_)) * (1.0f / 2147483648.0f);
  }
  void seed(uint32_t s) { state_ = s ? s : 1u; }

 private:
  uint32_t state_ = 0x2545f491u;
};

enum class Wave : uint8_t { Sine, Triangle, Saw, Square, Pulse, Noise };

// A phase-accumulating oscillator. Saw and square edges are smoothed with PolyBLEP so
// high notes do not fold back into the audible band as harsh tones at our low rate.
class Oscillator {
 public:
  void set_hz(float hz, float rate) { inc_ = hz / rate; }
  void reset(float phase = 0.0f) { phase_ = phase; }
  float next(Wave wave, float pulse_width = 0.5f) {
    const float p = phase_;
    const float dt = inc_;
    phase_ += dt;
    if (phase_ >= 1.0f) phase_ -= 1.0f;
    switch (wave) {
      case Wave::Sine: return sine01(p);
      case Wave::Triangle: return 4.0f * std::fabs(p - 0.5f) - 1.0f;
      case Wave::Saw: return 2.0f * p - 1.0f - blep(p, dt);
      case Wave::Square: pulse_width = 0.5f; [[fallthrough]];
      case Wave::Pulse: {
        float q = p - pulse_width;
        if (q < 0.0f) q += 1.0f;
        return (p < pulse_width ? 1.0f : -1.0f) + blep(p, dt) - blep(q, dt);
      }
      case Wave::Noise: return noise_.next();
    }
    return 0.0f;
  }

 private:
  // The polynomial band-limited step: a correction near each jump of the wave.
  static float blep(float t, float dt) {
    if (dt <= 0.0f) return 0.0f;
    if (t < dt) {
      t /= dt;
      return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
      t = (t - 1.0f) / dt;
      return t * t + t + t + 1.0f;
    }
    return 0.0f;
  }

  float phase_ = 0.0f;
  float inc_ = 0.0f;
  Noise noise_;
};

// The state-variable filter in its trapezoidal form: stable at any cutoff, one set of
// coefficients gives low-, band- and high-pass at once. Coefficients cost a tan(), so
// voices update them every few samples, not every sample.
class Svf {
 public:
  void set(float cutoff_hz, float resonance, float rate);
  void reset() { ic1_ = ic2_ = 0.0f; }
  struct Out {
    float low, band, high;
  };
  Out process(float x) {
    const float v3 = x - ic2_;
    const float v1 = a1_ * ic1_ + a2_ * v3;
    const float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2.0f * v1 - ic1_;
    ic2_ = 2.0f * v2 - ic2_;
    return {v2, v1, x - k_ * v1 - v2};
  }
  float low(float x) { return process(x).low; }

 private:
  float a1_ = 1.0f, a2_ = 0.0f, a3_ = 0.0f, k_ = 2.0f;
  float ic1_ = 0.0f, ic2_ = 0.0f;
};

// One-pole low-pass; a = 1 passes everything.
class OnePole {
 public:
  void set(float cutoff_hz, float rate) { a_ = 1.0f - std::exp(-TAU * cutoff_hz / rate); }
  void set_coefficient(float a) { a_ = a; }
  float process(float x) { return y_ += a_ * (x - y_); }
  void reset(float y = 0.0f) { y_ = y; }

 private:
  float a_ = 1.0f;
  float y_ = 0.0f;
};

// A per-sample multiplier that moves `level` a fixed fraction toward a target: the
// exponential segments of every envelope. `seconds` is the time to fall to about 1 %.
inline float glide_coefficient(float seconds, float rate) {
  if (!(seconds > 0.0f)) return 0.0f;
  return std::exp(-4.6f / (seconds * rate));
}

// Attack, decay to the sustain level, release: the attack rises in a straight line (a
// clean start), decay and release fall exponentially (a natural ring).
class Envelope {
 public:
  struct Shape {
    float attack = 0.005f, decay = 0.2f, sustain = 0.7f, release = 0.2f;
  };
  void configure(const Shape& s, float rate);
  void gate_on(float peak = 1.0f);
  void gate_off() {
    if (stage_ != Stage::Idle) stage_ = Stage::Release;
  }
  void kill() {
    stage_ = Stage::Idle;
    level_ = 0.0f;
  }
  float next() {
    switch (stage_) {
      case Stage::Attack:
        level_ += attack_step_ * peak_;
        if (level_ >= peak_) {
          level_ = peak_;
          stage_ = Stage::Decay;
        }
        break;
      case Stage::Decay: level_ = sustain_ * peak_ + (level_ - sustain_ * peak_) * decay_k_; break;
      case Stage::Release:
        level_ *= release_k_;
        if (level_ < 1e-4f) kill();
        break;
      case Stage::Idle: break;
    }
    return level_;
  }
  bool active() const { return stage_ != Stage::Idle; }
  bool releasing() const { return stage_ == Stage::Release; }
  float level() const { return level_; }

 private:
  enum class Stage : uint8_t { Idle, Attack, Decay, Release };
  Stage stage_ = Stage::Idle;
  float level_ = 0.0f, peak_ = 1.0f;
  float attack_step_ = 1.0f, decay_k_ = 0.0f, sustain_ = 1.0f, release_k_ = 0.0f;
};

// A circular delay line: read() gives the sample written length() writes ago; write()
// stores the next one. Its length can change within the capacity it was made with.
class DelayLine {
 public:
  explicit DelayLine(size_t capacity = 1) : buf_(capacity ? capacity : 1, 0.0f), length_(buf_.size()) {}
  float read() const { return buf_[at_]; }
  void write(float x) {
    buf_[at_] = x;
    if (++at_ >= length_) at_ = 0;
  }
  size_t length() const { return length_; }
  // Clears the line too.
  void set_length(size_t n);
  void clear();

 private:
  std::vector<float> buf_;
  size_t length_;
  size_t at_ = 0;
};

// A small, dark room: four damped feedback combs and two all-passes per side, the
// right side's lines a little longer so the tail spreads across the stereo field.
class Reverb {
 public:
  explicit Reverb(float rate, float size = 0.78f, float damping = 0.35f);
  // One mono input sample in, one stereo pair out (wet only).
  void process(float in, float& left, float& right);
  void clear();

 private:
  struct Comb {
    DelayLine line;
    float store = 0.0f;
  };
  struct Side {
    Comb combs[4];
    DelayLine allpass[2];
  };
  float run(Side& side, float in);

  Side l_, r_;
  float feedback_, damp_;
};

// A feedback echo: a repeat that darkens as it fades. Its delay can be set up to
// `max_seconds` without allocating.
class Echo {
 public:
  Echo(float rate, float max_seconds, float feedback, float tone_hz);
  float process(float in) {
    const float y = line_.read();
    line_.write(in + tone_.process(y) * feedback_ + 1e-18f);  // never sinks into denormals
    return y;
  }
  void set_seconds(float seconds);
  void clear();

 private:
  DelayLine line_;
  OnePole tone_;
  float rate_;
  float feedback_;
};

// A smooth limiter for the final mix: close to straight below 0.5, never past ±1.
inline float soft_clip(float x) {
  if (x > 3.0f) return 1.0f;
  if (x < -3.0f) return -1.0f;
  const float x2 = x * x;
  return x * (27.0f + x2) / (27.0f + 9.0f * x2);
}

}  // namespace vr::synth
