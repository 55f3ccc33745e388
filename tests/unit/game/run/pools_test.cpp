// The pooled models of a drawn run: built in order, batched and hidden, one per model
// number of the rules' pools, and the coin instances.

#include <doctest/doctest.h>

#include <cmath>

#include "tests/unit/game/run/run_fixture.h"

using namespace run_test;

// Clearing the track after setup leaves no obstacle holding a model, so the whole pool can be
// checked as hidden before one train is placed by hand.
TEST_CASE("pooled models are built in order, batched and hidden until placed") {
  RunFixture f(7, false);
  const auto& m = f.log->models;
  const size_t T = TRAIN_POOL, B = BARRIER_POOL, BE = BEAM_POOL, R = RAMP_POOL, CH = CHEST_POOL;
  // Only one coin is built, since the instances share its mesh, and the 2 is a pair of tunnels.
  // The index sums below rest on this build order, so a kind added or moved shifts the checks
  // after it.
  REQUIRE(m.size() == T + B + BE + 1 + 2 + R + CH);
  const std::string livery = "train:" + f.data.TRAINS.get(f.data.equipped_id("trains")).text("name");
  for (size_t i = 0; i < T; ++i) CHECK(m[i] == (i % 2 == 0 ? "steam" : livery));
  CHECK(m[T] == "barrier");
  CHECK(m[T + B] == "beam");
  CHECK(m[T + B + BE] == "coin");
  CHECK(m[T + B + BE + 1] == "tunnel");
  CHECK(m[T + B + BE + 3] == "ramp");
  CHECK(m[T + B + BE + 3 + R] == "chest:normal");
  CHECK(m[m.size() - 2] == "chest:rare");
  CHECK(m.back() == "chest:legendary");
  CHECK(f.log->batches == static_cast<int>(4 + m.size()));  // the four stage strips, then every model on its own
  CHECK(f.run->models(ObstacleKind::Train).size() == T);
  CHECK(f.run->models(ObstacleKind::Ramp).size() == R);
  CHECK(f.run->chest_models().back()->meta_string("tier") == "legendary");

  f.step(3);  // past the first frames' priming under the ground
  for (auto* n : f.run->models(ObstacleKind::Train)) CHECK_FALSE(n->visible());
  f.sim().spawn_train(0, -50, false);
  f.run->start();
  f.step();
  const Obstacle& o = f.state().obstacles.back();
  vr::Node3D* node = f.run->models(ObstacleKind::Train)[static_cast<size_t>(o.model)];
  CHECK(f.run->node_of(o) == node);
  CHECK(node->visible());
  CHECK(node->position().x == -2.6f);
}

TEST_CASE("an unknown equipped train falls back to the blue livery") {
  auto log = std::make_shared<KitLog>();
  vr::SceneTree tree;
  GameData data;
  data.equipped.set("train", "no_such_train");
  tree.root()->add<RunScene>(stand_in_kit(log), data)->setup();
  // Slot 0 is a steam engine, so slot 1 is the first to show the equipped livery.
  CHECK(log->models[1] == "train:" + data.TRAINS.get("blue").text("name"));
}

TEST_CASE("the coin instances draw used slots only, turned about +y") {
  RunFixture f(3, false);
  quiet(*f.run);
  f.start();
  f.step();
  REQUIRE(f.run->coin_mm);
  CHECK(f.run->coin_mm->instance_count() == COIN_SLOTS);
  CHECK(f.run->coin_instance->cast_shadow == vr::ShadowCasting::Off);
  // With the track empty each slot is unused: it is parked at y = -60 and its x axis has zero
  // length, so the coin has no width left.
  for (int i = 0; i < COIN_SLOTS; ++i) {
    const vr::mat4& m = f.run->coin_mm->instance_transform(i);
    CHECK(vr::vec3(m[3]) == vr::vec3(0, -60, 0));
    CHECK(glm::length(vr::vec3(m[0])) == 0.0f);
  }
  f.sim().spawn_coin_line(2, -30, 3, true);
  REQUIRE(f.state().pickups.size() == 3);
  // This refers into the live state, so after the step last.z is already the moved position that
  // the instance should have.
  const Pickup& last = f.state().pickups[2];
  RunState& st = f.sim().edit();
  // Solves turn_base + PICKUP_SPIN * spin_clock = PI / 2 for the base, so the coin stands at a
  // quarter turn now and one step past it at the check. There -sin(rot) is close to -1, while a
  // turn the other way would give close to +1.
  st.coin_slots[static_cast<size_t>(last.model)].turn_base = vr::PI / 2 - PICKUP_SPIN * st.spin_clock;
  f.step();
  const vr::mat4& m = f.run->coin_mm->instance_transform(last.model);
  CHECK(vr::vec3(m[3]).x == doctest::Approx(2.6));
  CHECK(vr::vec3(m[3]).y == doctest::Approx(1.15));
  CHECK(vr::vec3(m[3]).z == doctest::Approx(last.z));
  const double rot = f.state().coin_slots[static_cast<size_t>(last.model)].turn(f.state().spin_clock);
  CHECK(rot == doctest::Approx(vr::PI / 2 + PICKUP_SPIN * PHYSICS_STEP));
  CHECK(m[0].z == doctest::Approx(-std::sin(rot)).epsilon(1e-5));  // local +x turned toward -z
}
