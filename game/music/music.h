#pragma once
// Music: the game's music, made by the synthesizer while it plays and streamed on the
// music bus (the player's music volume). The shell owns one; the run's view steers it:
//
//   music->play("hall");                      // crossfades to a theme
//   music->set_intensity(Music::run_intensity(speed, started, alive, riding));
//   music->near_miss();                       // a short lift of the music
//   music->sting(Music::Sting::Crash);        // a short piece over the music, at once
//   music->duck(paused || quit_open);         // quieter and muffled while a menu is up
//
// Intensity (0 ... 1) decides which layers play: the pads always, then the bass, the
// beat, the percussion and at the top the lead. The themes loop without a seam, and a
// theme keeps its place while ducked. Prints "MUSIC theme=" when a theme starts and
// "MUSIC sting=" when a sting plays, each with the device's clock in seconds.

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_player.h"
#include "engine/audio/song.h"
#include "engine/audio/song_player.h"
#include "engine/audio/stream_player.h"
#include "engine/scene/node.h"

namespace game {

// A sting as it plays over `theme`: moved into the theme's key and mode.
vr::synth::Song sting_for(const vr::synth::Song& sting, const vr::synth::Song& theme);

class Music : public vr::Node, public vr::PcmSource {
 public:
  static constexpr int RATE = 22050;
  static constexpr float CROSSFADE_SECONDS = 2.5f;
  static constexpr float HALL_INTENSITY = 0.85f;
  static constexpr float GATE_INTENSITY = 0.3f;  // a run behind its start gate
  static constexpr float NEAR_MISS_LIFT = 0.25f;
  static constexpr float NEAR_MISS_SECONDS = 3.0f;
  static constexpr float DUCK_GAIN = 0.3f;
  // The level of the whole mix before the music volume: room above it for the effects.
  static constexpr float MASTER = 0.7f;

  enum class Sting { Crash, NewBest };

  Music();
  ~Music() override;

  // Crossfades to theme `id` ("hall" or a map's id); the theme playing already carries
  // on. An unknown id keeps what plays and says so on stderr.
  void play(std::string_view id);
  const std::string& theme() const { return theme_; }

  void set_intensity(float intensity);
  float intensity() const { return intensity_; }
  // The intensity of a run: low behind the gate and after the crash, rising with speed,
  // and at the top while a power-up (a board ride) lasts.
  static float run_intensity(double speed, bool started, bool alive, bool powered);
  // How loud a layer plays at an intensity (0 ... 1).
  static float stem_level(vr::synth::Stem stem, float intensity);
  void near_miss();

  void sting(Sting kind);
  void duck(bool on);
  bool ducked() const { return duck_on_; }

  // Queues a few seconds of music: call before a step that takes long.
  void prime();
  static constexpr double PRIME_SECONDS = 3.0;

  void process(float dt) override;
  void render(int16_t* out, size_t frames) override;

  // For tests and probes.
  const vr::AudioStreamPlayer* stream() const { return stream_; }
  const vr::synth::SongPlayer& current_player() const { return *players_[current_]; }
  float stem_target(vr::synth::Stem stem) const { return stem_targets_[static_cast<size_t>(stem)]; }
  float duck_level() const { return duck_level_; }
  bool crossfading() const { return fade_ < 1.0f; }

 private:
  struct Theme {
    const vr::synth::Song* song = nullptr;
    vr::synth::Score score;
  };
  struct Stings {
    std::string theme;
    vr::AudioStreamPtr crash, best;
  };
  const Theme* _find(std::string_view id) const;
  const Stings& _stings_for(const vr::synth::Song& theme);
  void _apply_intensity();
  void _say(const std::string& what);

  std::vector<Theme> themes_;
  std::array<std::unique_ptr<vr::synth::SongPlayer>, 2> players_;
  int current_ = 0;   // the player of the theme playing (or coming in)
  float fade_ = 1.0f;  // crossfade progress, 1 when none
  float fade_step_ = 0.0f;
  std::string theme_;
  float intensity_ = HALL_INTENSITY;
  float lift_ = 0.0f;  // what a near miss adds, falling away
  std::array<float, vr::synth::STEM_COUNT> stem_targets_{};
  bool duck_on_ = false;
  float duck_level_ = 0.0f;
  vr::synth::OnePole duck_lp_l_, duck_lp_r_;
  Stings stings_;
  std::vector<float> mix_l_, mix_r_;
  vr::AudioStreamPlayer* stream_ = nullptr;
  vr::AudioPlayer* sting_player_ = nullptr;
};

}  // namespace game
