#pragma once
// Mixer buses: every voice plays on one bus, and the bus's gain scales it — the player's
// music and effects volumes. The listener's master gain (the sound switch) sits above
// them all. Gains are kept without a device and apply to voices made later.

#include <cstdint>

namespace vr {

enum class AudioBus : uint8_t { Effects, Music };
inline constexpr int AUDIO_BUS_COUNT = 2;

// Sets a bus's linear gain (clamped to 0 ... 1; not a number counts as 0) and tells
// every voice on it.
void set_bus_gain(AudioBus bus, float gain);
float bus_gain(AudioBus bus);

// A voice on a bus: players derive from it and hear when their bus's gain changes.
class BusVoice {
 public:
  explicit BusVoice(AudioBus bus);
  virtual ~BusVoice();
  BusVoice(const BusVoice&) = delete;
  BusVoice& operator=(const BusVoice&) = delete;

  AudioBus bus() const { return bus_; }
  void set_bus(AudioBus bus);

  // Applies the voice's gain again: its own volume times its bus's gain.
  virtual void on_bus_gain() = 0;

 private:
  AudioBus bus_;
};

}  // namespace vr
