// The runner's six footstep sounds: concrete steps made of a heel click, a low thump of
// the sole and a softer toe scuff, each step a little different. Written as Ogg Vorbis.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/ogg_vorbis.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "tools/assetgen/generator.h"

namespace {

constexpr int RATE = 22050;
constexpr int STEP_COUNT = 6;
constexpr char FOLDER[] = "packs/audio/audio/impact-sounds/Audio/";

// A small fixed generator, so the files never depend on the game's random state.
class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
  // Uniform in [-1, 1].
  double next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<double>(state_) / 2147483647.5 - 1.0;
  }
  // Uniform in [lo, hi].
  double range(double lo, double hi) { return lo + (hi - lo) * (next() * 0.5 + 0.5); }

 private:
  uint32_t state_;
};

// One-pole low-pass; `cutoff` in Hz.
class LowPass {
 public:
  explicit LowPass(double cutoff) : a_(1.0 - std::exp(-2.0 * std::numbers::pi * cutoff / RATE)) {}
  double operator()(double x) { return y_ += a_ * (x - y_); }

 private:
  double a_;
  double y_ = 0.0;
};

// Quick rise, exponential fall; zero before `start`.
double burst(double t, double start, double attack, double decay) {
  if (t < start) return 0.0;
  double u = t - start;
  double rise = std::min(1.0, u / attack);
  return rise * std::exp(-u / decay);
}

std::vector<int16_t> synth_step(int index) {
  Noise rnd(0x5eed1000u + static_cast<uint32_t>(index) * 7919u);
  const double length = rnd.range(0.20, 0.30);
  const double click_gain = rnd.range(0.7, 1.0);
  const double click_tone = rnd.range(2400.0, 4200.0);
  const double thump_hz = rnd.range(62.0, 95.0);
  const double thump_decay = rnd.range(0.018, 0.03);
  const double body_cutoff = rnd.range(320.0, 650.0);
  const double scuff_at = rnd.range(0.06, 0.11);
  const double scuff_gain = rnd.range(0.25, 0.45);
  const double grit_gain = rnd.range(0.03, 0.07);

  const int n = static_cast<int>(length * RATE);
  std::vector<double> mix(static_cast<size_t>(n));
  LowPass body_lp(body_cutoff), scuff_lp(body_cutoff * 1.8), click_lp(click_tone), click_floor(click_tone * 0.35);
  double peak = 0.0;
  for (int i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / RATE;
    double white = rnd.next();
    // Heel click: a band of noise a few milliseconds long.
    double band = click_lp(white) - click_floor(white);
    double click = band * burst(t, 0.0, 0.0005, 0.004) * click_gain * 4.0;
    // Sole thump: filtered noise over a falling low tone.
    double tone = std::sin(2.0 * std::numbers::pi * thump_hz * t * (1.0 - 0.8 * t));
    double thump = (body_lp(white) * 2.5 + tone * 0.5) * burst(t, 0.002, 0.002, thump_decay);
    // Toe scuff and the grit that trails it.
    double scuff = scuff_lp(white) * 1.6 * burst(t, scuff_at, 0.004, 0.03) * scuff_gain;
    double grit = white * burst(t, scuff_at, 0.002, 0.05) * grit_gain;
    // A short fade so the last sample lands on silence.
    double fade = std::min(1.0, (length - t) / 0.02);
    double v = (click + thump + scuff + grit) * fade;
    mix[static_cast<size_t>(i)] = v;
    peak = std::max(peak, std::fabs(v));
  }
  const double level = rnd.range(0.62, 0.78) / std::max(peak, 1e-6);
  std::vector<int16_t> pcm(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i)
    pcm[static_cast<size_t>(i)] = static_cast<int16_t>(std::lround(mix[static_cast<size_t>(i)] * level * 32767.0));
  return pcm;
}

bool generate_footsteps(const std::string& out_dir) {
  const std::string folder = out_dir + FOLDER;
  if (!vr::make_dirs(folder)) {
    vr::log_warn("footsteps: cannot create " + folder);
    return false;
  }
  for (int i = 0; i < STEP_COUNT; ++i) {
    std::string ogg = vr::encode_ogg_vorbis(synth_step(i), RATE, 0.4f, 0x10 + i);
    char name[40];
    std::snprintf(name, sizeof name, "footstep_concrete_%03d.ogg", i);
    if (ogg.empty() || !vr::write_file_atomic(folder + name, ogg)) return false;
  }
  return true;
}

}  // namespace

ASSET_GENERATOR(footsteps, generate_footsteps);
