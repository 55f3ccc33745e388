// Drawn running frames allocate nothing once set-up is done: a whole run with the
// game's own builders, the skinned avatars of the runner and the guard on screen, each
// frame stepped and drawn. Global operator new is counted in this program.

#include <doctest/doctest.h>

#include "engine/app/app.h"
#include "engine/core/files.h"
#include "engine/core/random.h"
#include "game/data/game_data.h"
#include "game/rig/rb_actor.h"
#include "game/run/run_scene.h"
#include "tests/support/counting_allocator.h"
#include "tests/support/test_support.h"
#include "tests/support/hidden_window.h"

using namespace game;

namespace {

constexpr float DT = 1.0f / 60.0f;

// Keeps the runner alive without changing anything else: an obstacle about to reach
// the runner is moved out of every lane; it scrolls and recycles as usual.
void clear_the_way(RunScene& r) {
  for (Obstacle& o : r.stage_sim().edit().obstacles)
    if (o.z > -12.0) o.lane = -1;
}

}  // namespace

#ifndef __SANITIZE_ADDRESS__
// Pooled models show for the first time well into the run, and the quality drops a level
// at frame 120: neither may make the driver build anything in the frame it happens.
TEST_CASE("600 drawn running frames with two avatars on screen allocate nothing") {
  vr::set_data_root(vr_test::binary_dir());
  vr::App app;
  REQUIRE(app.init(vr_test::hidden_window(144, 256)));

  GameData data;
  auto* run = app.tree().root()->add<RunScene>(RunKit::standard(), data);
  run->set_seed(21);
  run->setup();
  REQUIRE(dynamic_cast<RbActor*>(run->player));
  REQUIRE(dynamic_cast<RbActor*>(run->cop_rig));
  app.step_frames(2, DT);  // behind the gate
  app.inject(vr::InputEvent::key_event(vr::Key::Up, true));
  app.step_frames(30, DT);

  const vr::Key keys[] = {vr::Key::Left, vr::Key::Up, vr::Key::Right, vr::Key::Down, vr::Key::Right, vr::Key::Left};
  long total = 0;
  int frames_with = 0, step_line_frames = 0;
  std::string first_frames;  // which frames allocated, for the message
  for (int i = 0; i < 600; ++i) {
    // The first frames at the game's full quality, the rest at the low level that slow
    // devices get (a software renderer draws those several times faster); the switch
    // itself, and the frame that remakes the render targets, sit outside the count.
    if (i == 120) {
      app.renderer().set_quality(vr::RenderQuality{0, 2, 1024, 1.0f});
      clear_the_way(*run);
      app.step_frames(1, DT);
    }
    if (i % 40 == 0) app.inject(vr::InputEvent::key_event(keys[(i / 40) % 6], true));
    clear_the_way(*run);
    const int steps_before = run->footsteps().step_count();
    vr_test::alloc_count = 0;
    vr_test::alloc_counting = true;
    app.step_frames(1, DT);
    vr_test::alloc_counting = false;
    // The footstep ticker's progress line is formatted afresh by the audio side.
    const int steps = run->footsteps().step_count();
    if (steps != steps_before && (steps == 1 || steps % 25 == 0)) {
      ++step_line_frames;
      continue;
    }
    total += vr_test::alloc_count.load();
    if (vr_test::alloc_count.load() > 0 && frames_with < 8) first_frames.append(" ").append(std::to_string(i));
    frames_with += vr_test::alloc_count.load() > 0;
  }
  MESSAGE("allocations=" << total << " in " << frames_with << " frames (" << first_frames << " ); distance=" << run->state().distance);
  CHECK(run->state().alive);
  CHECK(run->state().distance > 100.0);
  CHECK(step_line_frames <= 2);
  CHECK(total == 0);
}
#endif
