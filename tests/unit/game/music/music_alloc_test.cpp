// The music is made and fed on every frame of a run: its steering, its synthesizer and
// its stream allocate nothing once a theme plays. This program counts allocations
// through a replaced global operator new.

#include <doctest/doctest.h>

#include <cstdlib>
#include <vector>

#include "engine/scene/scene_tree.h"
#include "game/music/music.h"
#include "tests/support/counting_allocator.h"

using game::Music;

namespace {
const bool null_backend = [] { return setenv("ALSOFT_DRIVERS", "null", 0) == 0; }();
}  // namespace

TEST_CASE("600 frames of music that follows play allocate nothing") {
  REQUIRE(null_backend);
  vr::SceneTree tree;
  Music& m = *tree.root()->add<Music>();
  m.play("hall");
  m.set_intensity(Music::HALL_INTENSITY);
  for (int f = 0; f < 30; ++f) tree.step(1.0f / 60.0f);
  m.play("night");  // set-up: the run's theme and its stings are made here
  m.prime();
  // The silent device takes sound at the wall clock's pace, far slower than these
  // frames; the synthesizer is also asked directly for a frame's worth each frame.
  std::vector<int16_t> frame(2 * Music::RATE / 60);

  vr_test::alloc_count = 0;
  vr_test::alloc_counting = true;
  for (int f = 0; f < 600; ++f) {
    // The run speeds up, passes close by something, pauses a moment and rides a board.
    m.set_intensity(Music::run_intensity(13.0 + f * 0.02, f > 60, true, f > 400));
    if (f % 150 == 100) m.near_miss();
    m.duck(f > 200 && f < 260);
    tree.step(1.0f / 60.0f);
    m.render(frame.data(), frame.size() / 2);
    // A slow frame now and then makes the stream queue further ahead.
    if (f % 97 == 0) tree.step(0.25f);
  }
  vr_test::alloc_counting = false;
  CHECK(vr_test::alloc_count.load() == 0);
  // The crossfade from the hall has run its course meanwhile.
  CHECK_FALSE(m.crossfading());
}
