// Motion on a fixed step: the same jumps, landings and roofs at any frame rate; the
// feel around it: the camera's ease from the gate, the start hint, the landing sound,
// the crash reaction and figures held under the pause overlay.

#include <doctest/doctest.h>

#include <cmath>

#include "game/sfx/sfx.h"
#include "tests/unit/game/run/run_fixture.h"

using namespace run_test;

namespace {

struct Jump {
  double apex = 0.0, landed_at = 0.0;  // metres high; metres run when back on the ground
  int64_t steps = 0;
};

// A jump from flat ground at a frame rate, watched frame by frame.
Jump jump_at(double fps) {
  RunFixture f(3);
  quiet(*f.run);
  f.start();
  const float dt = static_cast<float>(1.0 / fps);
  f.run->give(Command::Jump);
  const double d0 = f.state().distance;
  const int64_t s0 = f.state().steps;
  Jump j;
  for (int i = 0; i < 4 * fps && !(f.state().grounded && f.state().steps > s0); ++i) {
    f.step(1, dt);
    j.apex = std::max(j.apex, f.state().py);
  }
  j.landed_at = f.state().distance - d0;
  j.steps = f.state().steps - s0;
  return j;
}

}  // namespace

TEST_CASE("a jump rises as high and lands as far at 10, 30, 60 and 144 frames a second") {
  const Jump at60 = jump_at(60.0);
  CHECK(at60.apex == doctest::Approx(2.54).epsilon(0.005));
  CHECK(at60.steps == 60);
  for (double fps : {10.0, 30.0, 144.0}) {
    CAPTURE(fps);
    const Jump j = jump_at(fps);
    CHECK(std::fabs(j.apex - at60.apex) < 0.01);
    CHECK(std::fabs(j.landed_at - at60.landed_at) < 0.01);
    CHECK(j.steps == at60.steps);
  }
}

TEST_CASE("a train roof is in reach at every frame rate") {
  for (double fps : {10.0, 30.0, 60.0, 144.0}) {
    CAPTURE(fps);
    RunFixture f;
    quiet(*f.run);
    f.start();
    const float dt = static_cast<float>(1.0 / fps);
    f.sim().spawn_train(1, -13.0, false);
    f.run->give(Command::Jump);
    bool landed = false;
    for (int i = 0; i < 2 * fps && f.state().alive && !landed; ++i) {
      f.step(1, dt);
      landed = f.state().on_roof && f.state().grounded;
    }
    CHECK(f.state().alive);
    CHECK(landed);
    CHECK(f.state().py == doctest::Approx(ROOF_H));
  }
}

TEST_CASE("a drawn frame shows the runner between the last two steps") {
  RunFixture f;
  quiet(*f.run);
  f.start();
  f.run->give(Command::Right);
  const float dt = 1.0f / 144.0f;
  for (int i = 0; i < 20; ++i) {
    f.step(1, dt);
    const double shown = f.run->player->position().x;
    CHECK(shown == doctest::Approx(f.run->shown().px).epsilon(1e-6));
    CHECK(shown >= std::min(f.run->before_step().px, f.state().px) - 1e-6);
    CHECK(shown <= std::max(f.run->before_step().px, f.state().px) + 1e-6);
  }
  // A long stall is cut at the cap: the run slows down instead of leaping.
  const int64_t steps = f.state().steps;
  f.step(1, 2.0f);
  CHECK(f.state().steps - steps == static_cast<int64_t>(std::lround(FRAME_TIME_CAP / PHYSICS_STEP)));
}

TEST_CASE("the camera eases from the gate to its running pose and the start hint fades") {
  RunFixture f;
  quiet(*f.run);
  REQUIRE(f.run->start_hint);
  f.step(3);
  CHECK(f.run->start_hint->visible());
  const vr::vec3 gate = f.run->cam->position();
  f.start();
  f.step();
  const vr::vec3 first = f.run->cam->position();
  // The first frame barely moves; no cut to the running pose.
  CHECK(glm::length(first - gate) < 0.2f);
  CHECK(f.run->start_hint->color().a < 1.0f);
  CHECK(f.run->start_hint->color().a > 0.5f);
  f.step(11);  // 0.2 s: half way
  const float half = f.run->cam->position().z;
  CHECK(half > static_cast<float>(CAM_GATE_Z) + 0.5f);
  CHECK(half < static_cast<float>(CAM_DIST_DEFAULT) - 0.5f);
  f.step(12);
  CHECK(f.run->cam->position().z == doctest::Approx(CAM_DIST_DEFAULT));
  CHECK(f.run->cam->position().y == doctest::Approx(CAM_HEIGHT_DEFAULT));
  CHECK_FALSE(f.run->start_hint->visible());
}

TEST_CASE("touching the ground or a roof plays the landing sound once") {
  vr::SceneTree host_tree;
  game::Sfx::setup(host_tree.root());
  RunFixture f;
  quiet(*f.run);
  f.start();
  const vr::AudioStreamPtr land = game::Sfx::stream("land");
  auto lands = [&] {
    int n = 0;
    for (vr::AudioPlayer* p : game::Sfx::players()) n += p && p->stream() == land;
    return n;
  };
  f.step(10);
  CHECK(lands() == 0);  // running on never lands
  f.run->give(Command::Jump);
  f.step(30);
  CHECK(lands() == 0);
  f.step(40);
  CHECK(f.state().grounded);
  CHECK(lands() == 1);
  game::Sfx::setup(nullptr);
}

TEST_CASE("a crash: the runner staggers and falls, the camera shakes and settles") {
  RunFixture f;
  quiet(*f.run);
  f.start();
  f.step(30);
  const vr::vec3 cam_before = f.run->cam->position();
  f.sim().spawn_barrier(1, 0.0);
  f.step();
  REQUIRE_FALSE(f.state().alive);
  CHECK(f.runner().state() == "hit");
  f.step(3);
  CHECK(glm::length(f.run->cam->position() - cam_before) > 0.005f);
  f.step(40);
  CHECK(f.run->player->rotation().x == doctest::Approx(-CRASH_FALL_ANGLE));
  CHECK(f.run->player->position().z > 0.2f);  // staggered back
  CHECK(glm::length(f.run->cam->position() - cam_before) < 1e-4f);
}

TEST_CASE("under the pause overlay the figures hold still") {
  RunFixture f;
  quiet(*f.run);
  f.start();
  f.step(5);
  f.run->set_paused(true);
  f.step();
  CHECK_FALSE(f.run->player->can_process());
  CHECK_FALSE(f.run->cops->can_process());
  f.run->set_paused(false);
  f.step();
  CHECK(f.run->player->can_process());
  CHECK(f.run->cop_rig->can_process());
}
