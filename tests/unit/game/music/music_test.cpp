// The music that follows play: which layers sound at which intensity, crossfades,
// ducking and the stings. The mix is read straight from the stream's source.

#include <doctest/doctest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/scene/scene_tree.h"
#include "game/music/music.h"
#include "tests/support/test_support.h"

using game::Music;
using vr::synth::Stem;

namespace {

const bool null_backend = [] { return setenv("ALSOFT_DRIVERS", "null", 0) == 0; }();

// `seconds` of the music's output; its level in dB full scale.
double listen(Music& m, double seconds) {
  std::vector<int16_t> pcm(static_cast<size_t>(seconds * Music::RATE) * 2);
  m.render(pcm.data(), pcm.size() / 2);
  double sum = 0.0;
  for (int16_t v : pcm) sum += static_cast<double>(v) * v;
  return 10.0 * std::log10(sum / static_cast<double>(pcm.size()) / (32768.0 * 32768.0) + 1e-20);
}

}  // namespace

TEST_CASE("the run's intensity chooses the layers") {
  REQUIRE(null_backend);
  struct Case {
    const char* when;
    float intensity;
    bool bass, beat, perc, lead;
  };
  const Case cases[] = {
      {"behind the start gate", Music::run_intensity(13.0, false, true, false), true, false, false, false},
      {"running at the start speed", Music::run_intensity(13.0, true, true, false), true, true, true, false},
      {"running fast", Music::run_intensity(25.0, true, true, false), true, true, true, true},
      {"riding a board at the start speed", Music::run_intensity(13.0, true, true, true), true, true, true, true},
      {"after the crash", Music::run_intensity(25.0, true, false, true), false, false, false, false},
      {"in the hall", Music::HALL_INTENSITY, true, true, true, true},
  };
  for (const Case& c : cases) {
    CAPTURE(c.when);
    CHECK(Music::stem_level(Stem::Pads, c.intensity) == 1.0f);
    CHECK((Music::stem_level(Stem::Bass, c.intensity) > 0.5f) == c.bass);
    CHECK((Music::stem_level(Stem::Beat, c.intensity) > 0.5f) == c.beat);
    CHECK((Music::stem_level(Stem::Perc, c.intensity) > 0.5f) == c.perc);
    CHECK((Music::stem_level(Stem::Lead, c.intensity) > 0.5f) == c.lead);
  }
  // Speed only ever adds: the music never thins out as the run gets faster.
  for (double v = 13.0; v < 40.0; v += 1.0) CHECK(Music::run_intensity(v + 1.0, true, true, false) >= Music::run_intensity(v, true, true, false));
  CHECK(Music::run_intensity(std::nan(""), true, true, false) == Music::run_intensity(13.0, true, true, false));
}

TEST_CASE("themes crossfade, turn back mid-fade, and an unknown one changes nothing") {
  REQUIRE(null_backend);
  vr::SceneTree tree;
  Music& m = *tree.root()->add<Music>();
  m.play("hall");
  CHECK(m.theme() == "hall");
  CHECK_FALSE(m.crossfading());  // the first theme starts at once
  listen(m, 1.0);

  m.play("night");
  CHECK(m.crossfading());
  const double during = listen(m, 1.0);
  CHECK(m.crossfading());
  // Home again before the fade is over: the hall comes back from where the fade stood.
  m.play("hall");
  CHECK(m.current_player().song()->id == "hall");
  CHECK(m.current_player().position() > 0);  // the hall kept its place, it did not restart
  const double back = listen(m, 0.3);
  CHECK(std::fabs(back - during) < 6.0);
  listen(m, Music::CROSSFADE_SECONDS);
  CHECK_FALSE(m.crossfading());

  const std::string warned = vr_test::stderr_of([&] { m.play("nowhere"); });
  CHECK(warned.find("nowhere") != std::string::npos);
  CHECK(m.theme() == "hall");
  m.play("hall");
  CHECK_FALSE(m.crossfading());
}

TEST_CASE("ducking lowers the music and lets it go on where it was") {
  REQUIRE(null_backend);
  vr::SceneTree tree;
  Music& m = *tree.root()->add<Music>();
  m.play("daylight");
  m.set_intensity(0.9f);
  m.process(1.0f / 60.0f);
  listen(m, 2.0);
  const double open = listen(m, 2.0);
  const uint32_t before = m.current_player().position();
  m.duck(true);
  listen(m, 0.5);
  CHECK(m.duck_level() == 1.0f);
  const double ducked = listen(m, 2.0);
  CHECK(ducked < open - 8.0);
  // The theme went on playing quietly: it resumes from where time has taken it.
  CHECK(m.current_player().position() == before + static_cast<uint32_t>(2.5 * Music::RATE));
  m.duck(false);
  listen(m, 0.5);
  CHECK(m.duck_level() == 0.0f);
  CHECK(listen(m, 2.0) > ducked + 6.0);
}

TEST_CASE("intensity fades layers in and out, and a near miss lifts the music a while") {
  REQUIRE(null_backend);
  vr::SceneTree tree;
  Music& m = *tree.root()->add<Music>();
  m.play("station_dusk");
  m.set_intensity(Music::run_intensity(13.0, false, true, false));
  m.process(1.0f / 60.0f);
  CHECK(m.stem_target(Stem::Beat) == 0.0f);
  CHECK(m.stem_target(Stem::Bass) == 1.0f);
  listen(m, 2.5);
  const double gate = listen(m, 2.0);
  m.set_intensity(Music::run_intensity(14.0, true, true, false));
  m.near_miss();
  m.process(1.0f / 60.0f);
  CHECK(m.stem_target(Stem::Lead) == 1.0f);  // lifted past the lead's entry
  listen(m, 2.5);
  CHECK(listen(m, 2.0) > gate + 3.0);
  for (int i = 0; i < 4 * 60; ++i) m.process(1.0f / 60.0f);
  CHECK(m.stem_target(Stem::Lead) == 0.0f);  // the lift is over
  CHECK(m.stem_target(Stem::Beat) == 1.0f);
}
