/*
 * Keeps one gain per bus and a list of raw pointers to living voices, which join on construction
 * and leave on destruction. A new gain is stored first, so voices read it when they are told.
 */
#include "engine/audio/audio_bus.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace vr {

namespace {

struct BusState {
  std::array<float, AUDIO_BUS_COUNT> gains{1.0f, 1.0f};
  std::vector<BusVoice*> voices;
};

// Never destroyed: voices freed during program exit still unregister.
BusState& state() {
  static BusState* s = new BusState;
  return *s;
}

}  // namespace

void set_bus_gain(AudioBus bus, float gain) {
  BusState& s = state();
  s.gains[static_cast<size_t>(bus)] = std::isfinite(gain) ? std::clamp(gain, 0.0f, 1.0f) : 0.0f;
  // An override must not create or destroy voices here, as that would change the list during the
  // loop.
  for (BusVoice* v : s.voices)
    if (v->bus() == bus) v->on_bus_gain();
}

float bus_gain(AudioBus bus) { return state().gains[static_cast<size_t>(bus)]; }

BusVoice::BusVoice(AudioBus bus) : bus_(bus) { state().voices.push_back(this); }

BusVoice::~BusVoice() {
  auto& v = state().voices;
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

void BusVoice::set_bus(AudioBus bus) {
  bus_ = bus;
  on_bus_gain();
}

}  // namespace vr
