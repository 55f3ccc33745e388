#include "game/sfx/sfx.h"

#include <algorithm>
#include <cmath>
#include <numbers>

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

AudioStreamPtr Sfx::stream(std::string_view name) {
  auto& streams = state().streams;
  auto it = streams.find(name);
  if (it != streams.end()) return it->second;
  const ToneSpec* tone = &default_tone();
  for (const auto& e : effects())
    if (name == e.name) tone = &e;
  AudioStreamPtr made = _tone(tone->freq, tone->dur, tone->shape, tone->vol, tone->slide);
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
  for (const auto& e : effects()) {
    AudioStreamPtr made = stream(e.name);
    made->buffer_id();  // upload now, so the first play costs nothing
  }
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
