// A running frame allocates nothing once set-up is done. This program counts every
// allocation through a replaced global operator new.

#include <doctest/doctest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "tests/unit/game/run/run_fixture.h"
#include "tests/support/counting_allocator.h"


using namespace run_test;

namespace {

// Keeps the runner alive without changing anything else: an obstacle about to reach
// the runner is moved out of every lane; it scrolls and recycles as usual.
void clear_the_way(RunScene& r) {
  for (Obstacle& o : r.obstacles)
    if (o.z > -12.0) o.lane = -1;
}

// Allocations over the frames, leaving out the frames in which the footstep ticker
// printed its progress line: it formats that line afresh, which the audio side owns.
long count_running_frames(RunScene& run, vr::SceneTree& tree, int frames) {
  // Commands from keys on the way: lane changes, jumps and rolls.
  const vr::Key keys[] = {vr::Key::Left, vr::Key::Up, vr::Key::Right, vr::Key::Down, vr::Key::Right, vr::Key::Left};
  long outside_step_lines = 0;
  int step_line_frames = 0;
  for (int i = 0; i < frames; ++i) {
    if (i % 40 == 0) tree.push_input(vr::InputEvent::key_event(keys[(i / 40) % 6], true));
    clear_the_way(run);
    const int steps_before = run.footsteps().step_count();
    vr_test::alloc_count = 0;
    vr_test::alloc_counting = true;
    tree.step(DT);
    vr_test::alloc_counting = false;
    const int steps = run.footsteps().step_count();
    const bool step_line = steps != steps_before && (steps == 1 || steps % 25 == 0);
    if (step_line)
      ++step_line_frames;
    else
      outside_step_lines += vr_test::alloc_count.load();
  }
  CHECK(step_line_frames <= 2);
  return outside_step_lines;
}

}  // namespace

TEST_CASE("600 running frames after set-up allocate nothing") {
  RunFixture f(21);
  f.run->keep_lines(false);  // the fixture's own records would allocate
  f.run->hud_changed.disconnect_all();
  f.key(vr::Key::Up);  // opens the gate; the first frames warm up
  f.step(30);
  const int64_t coins_before = f.run->coins;
  const long n = count_running_frames(*f.run, f.tree, 600);
  CHECK(f.run->alive);
  CHECK(f.run->distance > 100.0);
  CHECK(f.run->coins > coins_before);  // pickups, recycling and new patterns all happened
  CHECK(n == 0);
}

// With the real figures, whose clip players switch clips on every change of state
// (run, run_fast, idle while rolling).
TEST_CASE("600 running frames with the game's own builders allocate nothing") {
  vr::set_data_root(vr_test::binary_dir());
  vr::seed_random(21);
  vr::SceneTree tree;
  GameData data;
  auto* run = tree.root()->add<RunScene>(RunKit::standard(), data);
  run->setup();
  run->_jump();
  for (int i = 0; i < 30; ++i) tree.step(DT);
  const long n = count_running_frames(*run, tree, 600);
  CHECK(run->alive);
  CHECK(n == 0);
}
