#pragma once
// Sfx: the game's sound effects, synthesized once as short mono tones and played
// through a ring of six players. Program-wide operations with shared state:
//
//   Sfx::setup(host);      // once at start-up: six players under `host`, effects made
//   Sfx::play("coin");     // anywhere afterwards; silent before setup or without sound
//
// Effect names: "coin", "jump", "land", "hit", "chest", "claim", "tap"; any other name
// plays a short 440 Hz sine (cached under that name).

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
  // The tone every name outside the table gets.
  static const ToneSpec& default_tone();

  // Replaces the player list with six new players under `host` (the old ones stay where
  // they are) and makes the named effects. The cache survives repeated calls.
  static void setup(vr::Node* host);
  // Starts `name` on the next player in strict rotation, cutting off whatever that
  // player was playing. Does nothing before setup.
  static void play(std::string_view name);
  // The cached sound for `name`, made on first request.
  static vr::AudioStreamPtr stream(std::string_view name);

  // The tone generator: `dur` seconds of `shape` ("square", "tri", "noise", anything
  // else is a sine) at `freq` Hz gliding toward freq × slide, under a falling envelope.
  static vr::AudioStreamPtr _tone(double freq, double dur, std::string_view shape, double vol, double slide = 1.0);

  // Inspection for tests and probes.
  static const std::vector<vr::AudioPlayer*>& players();  // nullptr where a player was freed
  static uint64_t next_index();
  static size_t cached_count();
};

}  // namespace game
