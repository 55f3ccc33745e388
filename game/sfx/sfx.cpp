#include "game/sfx/sfx.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/audio/synth_dsp.h"
#include "engine/core/random.h"

namespace game {

using vr::AudioPlayer;
using vr::AudioStream;
using vr::AudioStreamPtr;
using vr::Node;

namespace {

struct SfxState {
  std::map<std::string, AudioStreamPtr, std::less<>> streams;
  std::vector<AudioPlayer*> players;
  uint64_t next = 0;
  uint64_t generation = 0;  // which setup the current players belong to
};

// Never destroyed: players freed during program exit may still report to it.
SfxState& state() {
  static SfxState* s = new SfxState;
  return *s;
}

// Longest tone we synthesize; guards against a nonsense duration.
constexpr double MAX_TONE_SECONDS = 30.0;

}  // namespace

const std::vector<Sfx::ToneSpec>& Sfx::effects() {
  static const std::vector<ToneSpec> table = {
      {"coin", 1180, 0.1, "square", 0.34, 1.55}, {"jump", 430, 0.16, "tri", 0.42, 1.9},
      {"land", 150, 0.1, "noise", 0.22, 0.7},    {"hit", 180, 0.34, "noise", 0.55, 0.35},
      {"chest", 660, 0.3, "tri", 0.4, 1.6},      {"claim", 880, 0.22, "square", 0.3, 1.35},
      {"tap", 520, 0.05, "square", 0.18, 1.0},
  };
  return table;
}

// The interface's and the characters' sounds, built from the same tones: short, soft,
// each with its own shape so that they tell apart by ear.
const std::vector<Sfx::LayeredSpec>& Sfx::layered_effects() {
  static const std::vector<LayeredSpec> table = {
      // A sheet rises with a soft upward sweep and falls with the same sweep down.
      {"sheet_open", {{0.0, 420, 0.13, "sine", 0.24, 1.5}, {0.02, 840, 0.09, "tri", 0.08, 1.5}}},
      {"sheet_close", {{0.0, 630, 0.11, "sine", 0.22, 0.64}, {0.0, 1260, 0.07, "tri", 0.06, 0.64}}},
      // A soft wooden tick.
      {"tab", {{0.0, 740, 0.05, "tri", 0.26, 1.0}, {0.0, 2220, 0.03, "sine", 0.05, 1.0}}},
      // Coins on the counter, then two bright notes a fourth apart.
      {"buy",
       {{0.0, 0, 0.03, "noise", 0.06, 1.0}, {0.0, 988, 0.07, "square", 0.17, 1.0}, {0.07, 1319, 0.18, "square", 0.17, 1.0},
        {0.07, 2637, 0.22, "tri", 0.09, 1.0}}},
      // A snap into place and a quick rising tone.
      {"equip", {{0.0, 0, 0.025, "noise", 0.1, 1.0}, {0.01, 660, 0.11, "tri", 0.32, 1.5}}},
      // The lid's creak, then a rising major arpeggio that rings.
      {"chest_open",
       {{0.0, 0, 0.07, "noise", 0.08, 1.0}, {0.0, 140, 0.09, "tri", 0.2, 0.8}, {0.06, 523, 0.14, "tri", 0.26, 1.0},
        {0.12, 659, 0.14, "tri", 0.26, 1.0}, {0.18, 784, 0.16, "tri", 0.26, 1.0}, {0.24, 1047, 0.34, "tri", 0.28, 1.0},
        {0.24, 2093, 0.3, "sine", 0.08, 1.0}}},
      // One coin of a count: tiny and high, so forty in a row stay pleasant.
      {"count", {{0.0, 1568, 0.028, "square", 0.08, 1.08}, {0.0, 3136, 0.02, "sine", 0.05, 1.0}}},
      // Yes: two notes up a fifth. No: two buzzy notes down.
      {"confirm", {{0.0, 660, 0.08, "tri", 0.3, 1.0}, {0.07, 990, 0.15, "tri", 0.3, 1.0}}},
      {"deny", {{0.0, 311, 0.09, "square", 0.14, 0.97}, {0.1, 233, 0.17, "square", 0.14, 0.95}}},
      // A dog's bark: a falling voiced burst with a breathy edge.
      {"bark",
       {{0.0, 560, 0.13, "square", 0.2, 0.55}, {0.0, 1120, 0.1, "tri", 0.12, 0.6}, {0.0, 900, 0.09, "swell", 0.22, 0.5}}},
      // The runner stumbles: a dull thud and a wobble down.
      {"stumble", {{0.0, 0, 0.09, "noise", 0.28, 1.0}, {0.0, 230, 0.24, "tri", 0.36, 0.6}}},
      // A near miss: air rushing past, its band falling as it goes by.
      {"whoosh", {{0.0, 2600, 0.32, "swell", 0.5, 0.3}}},
      // A fast train's horn from down the track: two low notes a third apart, held.
      {"warn", {{0.0, 233, 0.42, "square", 0.16, 0.99}, {0.0, 294, 0.42, "square", 0.14, 0.99}}},
  };
  return table;
}

const Sfx::ToneSpec& Sfx::default_tone() {
  static const ToneSpec tone = {"", 440, 0.08, "sine", 0.25, 1.0};
  return tone;
}

AudioStreamPtr Sfx::_tone(double freq, double dur, std::string_view shape, double vol, double slide) {
  constexpr double TAU = 2.0 * std::numbers::pi;
  double samples = std::isfinite(dur) ? std::clamp(dur, 0.0, MAX_TONE_SECONDS) * RATE : 0.0;
  const int n = static_cast<int>(samples);  // whole part
  enum class Wave { Square, Tri, Noise, Sine };
  Wave wave = shape == "square" ? Wave::Square : shape == "tri" ? Wave::Tri : shape == "noise" ? Wave::Noise : Wave::Sine;

  std::vector<uint8_t> bytes(static_cast<size_t>(n) * 2);
  double phase = 0.0;
  for (int i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / n;
    double f = freq * (1.0 + (slide - 1.0) * t);
    phase += TAU * f / RATE;  // advanced first: sample 0 already has one step of phase
    double env = std::pow(1.0 - t, 2.2);
    double s = 0.0;
    switch (wave) {
      case Wave::Square: {
        double sn = std::sin(phase);
        s = sn > 0.0 ? 0.6 : sn < 0.0 ? -0.6 : 0.0;
        break;
      }
      case Wave::Tri: {
        double p = phase / TAU;
        s = 2.0 * std::fabs(2.0 * (p - std::floor(p + 0.5))) - 1.0;
        break;
      }
      case Wave::Noise:
        s = vr::randf() * 2.0 - 1.0;
        break;
      case Wave::Sine:
        s = std::sin(phase);
        break;
    }
    double v = std::clamp(s * env * vol, -1.0, 1.0) * 32000.0;
    if (!std::isfinite(v)) v = 0.0;
    auto value = static_cast<int16_t>(v);  // cut toward zero
    auto bits = static_cast<uint16_t>(value);
    bytes[static_cast<size_t>(i) * 2] = static_cast<uint8_t>(bits & 0xff);
    bytes[static_cast<size_t>(i) * 2 + 1] = static_cast<uint8_t>(bits >> 8);
  }
  return std::make_shared<AudioStream>(std::move(bytes), RATE, 1);
}

namespace {

// Noise through a band that glides from `freq` to freq × slide, swelling in and out.
std::vector<double> swell(double freq, double dur, double vol, double slide) {
  const int n = static_cast<int>(std::clamp(dur, 0.0, MAX_TONE_SECONDS) * Sfx::RATE);
  std::vector<double> out(static_cast<size_t>(std::max(0, n)));
  vr::synth::Svf band;
  vr::synth::Noise noise(0x5eed5u);
  for (int i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / n;
    if (i % 16 == 0) band.set(static_cast<float>(freq * (1.0 + (slide - 1.0) * t)), 0.35f, Sfx::RATE);
    const double env = std::pow(std::sin(std::numbers::pi * t), 1.5);
    out[static_cast<size_t>(i)] = band.process(noise.next()).band * 2.0 * env * vol;
  }
  return out;
}

}  // namespace

AudioStreamPtr Sfx::_layered(const std::vector<Layer>& layers) {
  std::vector<double> mix;
  for (const Layer& l : layers) {
    const size_t start = static_cast<size_t>(std::max(0.0, l.at) * RATE);
    std::vector<double> layer;
    if (std::string_view(l.shape) == "swell") {
      layer = swell(l.freq, l.dur, l.vol, l.slide);
    } else {
      AudioStreamPtr tone = _tone(l.freq, l.dur, l.shape, l.vol, l.slide);
      layer.resize(tone->frame_count());
      for (size_t i = 0; i < layer.size(); ++i) layer[i] = tone->sample(i) / 32000.0;
    }
    if (mix.size() < start + layer.size()) mix.resize(start + layer.size(), 0.0);
    for (size_t i = 0; i < layer.size(); ++i) mix[start + i] += layer[i];
  }
  std::vector<uint8_t> bytes(mix.size() * 2);
  for (size_t i = 0; i < mix.size(); ++i) {
    const auto bits = static_cast<uint16_t>(static_cast<int16_t>(std::clamp(mix[i], -1.0, 1.0) * 32000.0));
    bytes[2 * i] = static_cast<uint8_t>(bits & 0xff);
    bytes[2 * i + 1] = static_cast<uint8_t>(bits >> 8);
  }
  return std::make_shared<AudioStream>(std::move(bytes), RATE, 1);
}

AudioStreamPtr Sfx::stream(std::string_view name) {
  auto& streams = state().streams;
  auto it = streams.find(name);
  if (it != streams.end()) return it->second;
  AudioStreamPtr made;
  for (const auto& e : layered_effects())
    if (name == e.name) made = _layered(e.layers);
  if (!made) {
    const ToneSpec* tone = &default_tone();
    for (const auto& e : effects())
      if (name == e.name) tone = &e;
    made = _tone(tone->freq, tone->dur, tone->shape, tone->vol, tone->slide);
  }
  streams.emplace(std::string(name), made);
  return made;
}

void Sfx::setup(Node* host) {
  SfxState& s = state();
  // The old players stay with their host; they just stop reporting to us.
  s.players.clear();
  uint64_t generation = ++s.generation;
  if (host) {
    for (int i = 0; i < PLAYER_COUNT; ++i) {
      auto* p = host->add<AudioPlayer>("SfxPlayer" + std::to_string(i));
      p->set_volume_db(PLAYER_DB);
      size_t slot = s.players.size();
      p->freed.connect([generation, slot] {
        SfxState& st = state();
        if (st.generation == generation && slot < st.players.size()) st.players[slot] = nullptr;
      });
      s.players.push_back(p);
    }
  }
  // Made and uploaded now, so that no play ever synthesizes or uploads.
  for (const auto& e : effects()) stream(e.name)->buffer_id();
  for (const auto& e : layered_effects()) stream(e.name)->buffer_id();
}

void Sfx::play(std::string_view name) {
  SfxState& s = state();
  if (s.players.empty()) return;
  AudioPlayer* p = s.players[s.next % s.players.size()];
  ++s.next;
  if (!p) return;
  p->set_stream(stream(name));
  p->play();
}

const std::vector<AudioPlayer*>& Sfx::players() { return state().players; }
uint64_t Sfx::next_index() { return state().next; }
size_t Sfx::cached_count() { return state().streams.size(); }

}  // namespace game
