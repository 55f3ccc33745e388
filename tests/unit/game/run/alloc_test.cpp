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
void clear_the_way(RunSim& sim) {
  for (Obstacle& o : sim.edit().obstacles)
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
    clear_the_way(run.stage_sim());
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
  const int64_t coins_before = f.state().coins;
  const long n = count_running_frames(*f.run, f.tree, 600);
  CHECK(f.state().alive);
  CHECK(f.state().distance > 100.0);
  CHECK(f.state().coins > coins_before);  // pickups, recycling and new patterns all happened
  CHECK(n == 0);
}

// With the real figures, whose clip players switch clips on every change of state
// (run, run_fast, idle while rolling).
TEST_CASE("600 running frames with the game's own builders allocate nothing") {
  vr::set_data_root(vr_test::binary_dir());
  vr::SceneTree tree;
  GameData data;
  auto* run = tree.root()->add<RunScene>(RunKit::standard(), data);
  run->set_seed(21);
  run->setup();
  run->give(Command::Jump);
  for (int i = 0; i < 30; ++i) tree.step(DT);
  const long n = count_running_frames(*run, tree, 600);
  CHECK(run->state().alive);
  CHECK(n == 0);
}

// The rules alone, stepped with commands: one step allocates nothing, and a copy of the
// whole run (what the perfect bot plays ahead on) neither.
TEST_CASE("steps and copies of the rules allocate nothing") {
  RunSim sim(RunSetup{33, true});
  sim.command(Command::Board);
  const Command moves[] = {Command::Left, Command::Jump, Command::Right, Command::Roll, Command::Right, Command::Left};
  vr_test::alloc_count = 0;
  vr_test::alloc_counting = true;
  for (int i = 0; i < 3000 && sim.state().alive; ++i) {
    if (i % 40 == 0) sim.command(moves[(i / 40) % 6]);
    clear_the_way(sim);
    sim.step();
    if (i % 500 == 0) {
      RunSim copy = sim;
      copy.step();
    }
  }
  vr_test::alloc_counting = false;
  CHECK(sim.state().alive);
  CHECK(sim.state().distance > 500.0);
  CHECK(vr_test::alloc_count.load() == 0);
}
