#pragma once
// Sfx: the game's sound effects, synthesized once as short mono tones and played
// through a ring of six players. Program-wide operations with shared state:
//
//   Sfx::setup(host);      // once at start-up: six players under `host`, effects made
//   Sfx::play("coin");     // anywhere afterwards; silent before setup or without sound
//
// Effect names: "coin", "jump", "land", "hit", "chest", "claim", "tap" (single tones);
// the interface's "sheet_open", "sheet_close", "tab", "buy", "equip", "chest_open",
// "count" (one tick of coins counting up), "confirm", "deny"; the dog's "bark"; the
// run's "stumble", "whoosh" (a near miss) and "warn" (a fast train's horn). Those are
// layers of the same tones (and a swell of filtered noise for the whoosh). Any other
// name plays a short 440 Hz sine (cached under that name).

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_player.h"
#include "engine/audio/audio_stream.h"
#include "engine/scene/node.h"

namespace game {

class Sfx {
 public:
  static constexpr int RATE = 22050;       // samples per second of every effect
  static constexpr int PLAYER_COUNT = 6;   // effects playing at once
  static constexpr float PLAYER_DB = -6.0f;

  // One row of the effect table: the tone generator's parameters.
  struct ToneSpec {
    const char* name;
    double freq;
    double dur;
    const char* shape;
    double vol;
    double slide;
  };
  // The named effects, in table order.
  static const std::vector<ToneSpec>& effects();

  // One layer of a layered effect: a tone, or with shape "swell" a breath of noise
  // whose band moves from freq to freq × slide, starting `at` seconds in.
  struct Layer {
    double at;
    double freq;
    double dur;
    const char* shape;
    double vol;
    double slide;
  };
  struct LayeredSpec {
    const char* name;
    std::vector<Layer> layers;
  };
  static const std::vector<LayeredSpec>& layered_effects();
  // The tone every name outside the table gets.
  static const ToneSpec& default_tone();

  // Replaces the player list with six new players under `host` (the old ones stay where
  // they are) and makes every named effect. The cache survives repeated calls.
  static void setup(vr::Node* host);
  // Starts `name` on the next player in strict rotation, cutting off whatever that
  // player was playing. Does nothing before setup.
  static void play(std::string_view name);
  // The cached sound for `name`, made on first request.
  static vr::AudioStreamPtr stream(std::string_view name);

  // The tone generator: `dur` seconds of `shape` ("square", "tri", "noise", anything
  // else is a sine) at `freq` Hz gliding toward freq × slide, under a falling envelope.
  static vr::AudioStreamPtr _tone(double freq, double dur, std::string_view shape, double vol, double slide = 1.0);
  // Layers summed into one sound, as long as its longest layer reaches.
  static vr::AudioStreamPtr _layered(const std::vector<Layer>& layers);

  // Inspection for tests and probes.
  static const std::vector<vr::AudioPlayer*>& players();  // nullptr where a player was freed
  static uint64_t next_index();
  static size_t cached_count();
};

}  // namespace game
