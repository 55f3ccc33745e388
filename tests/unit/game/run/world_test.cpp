// The drawn run's world: the models stand where the rules put them, the chasers' figures
// follow, and the end of a run reaches the shell as HUD and finished events.

#include <doctest/doctest.h>

#include <cmath>

#include "tests/unit/game/run/run_fixture.h"

using namespace run_test;

namespace {

// A started run with nothing placed and nothing new coming.
struct CleanRun : RunFixture {
  CleanRun() : RunFixture(1, false) {
    sim().hold_spawning();
    start();
  }
};

}  // namespace

TEST_CASE("models stand where the rules put them, drawn between steps; given back, they hide") {
  CleanRun f;
  f.sim().spawn_train(0, -40.0, true);
  f.sim().spawn_coin_line(2, -20.0, 2);
  f.sim().spawn_chest(1, -30.0);
  f.step();
  const Obstacle& train = f.state().obstacles.front();
  vr::Node3D* node = f.run->node_of(train);
  CHECK(node->visible());
  CHECK(node->position() == vr::vec3(-2.6f, 0.0f, static_cast<float>(train.z)));
  const Pickup& coin = f.state().pickups.front();
  const vr::vec3 drawn = vr::vec3(f.run->coin_mm->instance_transform(coin.model)[3]);
  CHECK(drawn.x == doctest::Approx(2.6));
  CHECK(drawn.z == doctest::Approx(coin.z));
  const Pickup& chest = f.state().pickups.back();
  vr::Node3D* chest_node = f.run->chest_models()[static_cast<size_t>(chest.model)];
  CHECK(chest_node->visible());
  CHECK(chest_node->rotation().y == doctest::Approx(f.state().chest_turn[static_cast<size_t>(chest.model)]));

  // A frame drawn a third of the way into a step shows the world that much further back.
  f.step(1, DT * 1.33f);
  const double shown_d = f.run->shown().distance;
  CHECK(shown_d < f.state().distance);
  const double lag = f.state().distance - shown_d;
  CHECK(node->position().z == doctest::Approx(train.z - lag * FAST_TRAIN_FACTOR).epsilon(1e-4));

  // Collected or passed, they go: the coin's instance shrinks away, the models hide.
  f.sim().clear_placed();
  f.step();
  CHECK_FALSE(node->visible());
  CHECK_FALSE(chest_node->visible());
  CHECK(vr::vec3(f.run->coin_mm->instance_transform(coin.model)[3]).y == -60.0f);
}

TEST_CASE("the chasers' figures follow the rules' places, and the dog runs with the run's speed") {
  CleanRun f;
  f.run->give(Command::Right);
  f.step(60);
  const RunState& s = f.state();
  CHECK(f.run->cops->position() == vr::vec3(float(s.cop_x), 0.0f, float(s.cop_z)));
  CHECK(f.run->dog->position() == vr::vec3(float(s.dog_x), float(DOG_Y), float(s.dog_z)));
  CHECK(f.log->dog_cycles == 60);
  CHECK(f.log->dog_speed == doctest::Approx(s.speed));
  CHECK(static_cast<ProbeActor*>(f.run->cop_rig)->state() == "run");
}

TEST_CASE("the end of a run: HUD in the crash frame, chasers close in, finished once 0.75 s later") {
  CleanRun f;
  f.step(30);
  f.sim().spawn_coin_line(1, 0.0, 1);
  f.step();
  REQUIRE(f.state().coins == 1);
  f.sim().spawn_barrier(1, 0.0);
  f.step();
  REQUIRE_FALSE(f.state().alive);
  const std::vector<int64_t> crash_hud = f.huds.back();
  const double crash_distance = f.state().distance;
  CHECK(crash_hud == std::vector<int64_t>{f.state().score(), 1, 0});
  CHECK(f.runner().state() == "hit");
  CHECK(f.runner().last_dt == doctest::Approx(0.016));

  const size_t huds = f.huds.size();
  f.step(21);  // 22 frames with the crash's: past the 0.35 s closing movement
  CHECK(f.run->cops->position().z == doctest::Approx(0.55));
  CHECK(f.run->dog->position().z == doctest::Approx(0.2));
  // 0.75 s counted from the start of the crash frame: 45 frames with it.
  f.step(22);
  CHECK(f.finishes.empty());
  f.step();
  REQUIRE(f.finishes.size() == 1);
  const auto& v = f.finishes[0].second;
  CHECK(v[0] == crash_hud[0]);
  CHECK(v[1] == 1);
  CHECK(v[2] == crash_distance);
  CHECK(v[3] == 0);
  CHECK(f.run->lines().back().rfind("EVENTS n=", 0) == 0);
  // Frozen afterwards: no more events, no input, no motion.
  f.key(vr::Key::Left);
  f.step(120);
  CHECK(f.state().lane == 1);
  CHECK(f.state().distance == crash_distance);
  CHECK(f.huds.size() == huds);
  CHECK(f.finishes.size() == 1);
}
