// Scroll, hits and pickups, the chasers, the score and the end of a run.

#include <doctest/doctest.h>

#include <cmath>

#include "tests/unit/game/run/run_fixture.h"

using namespace run_test;

namespace {

// A started run with nothing placed and nothing new coming.
struct CleanRun : RunFixture {
  CleanRun() : RunFixture(1, false) {
    run->spawn_cursor = -1e9;
    run->tunnel_dist = -1e9;
    start();
  }
};

}  // namespace

TEST_CASE("hit geometry per kind") {
  struct Row {
    const char* what;
    ObstacleKind kind;
    int lane;
    double z, py, roll_t;
    bool crash;
  };
  const Row rows[] = {
      {"barrier, on the ground", ObstacleKind::Barrier, 1, 0.0, 0.0, 0.0, true},
      {"barrier, rolling", ObstacleKind::Barrier, 1, 0.0, 0.0, 0.5, true},
      {"barrier, jumped at 0.82", ObstacleKind::Barrier, 1, 0.3, 0.82, 0.0, false},
      {"barrier, just too low", ObstacleKind::Barrier, 1, 0.3, 0.81, 0.0, true},
      {"barrier, 0.7 m away is still tested", ObstacleKind::Barrier, 1, -0.7, 0.0, 0.0, true},
      {"barrier, 0.71 m away", ObstacleKind::Barrier, 1, -0.71, 0.0, 0.0, false},
      {"barrier, another lane", ObstacleKind::Barrier, 0, 0.0, 0.0, 0.0, false},
      {"beam, standing", ObstacleKind::Beam, 1, 0.0, 0.0, 0.0, true},
      {"beam, rolling", ObstacleKind::Beam, 1, 0.0, 0.0, 0.3, false},
      {"beam, rolling on a roof", ObstacleKind::Beam, 1, 0.0, 2.45, 0.3, false},
      {"beam, running on a roof", ObstacleKind::Beam, 1, 0.0, 2.45, 0.0, true},
      {"beam, 0.8 m away", ObstacleKind::Beam, 1, 0.8, 0.0, 0.0, true},
      {"beam, 0.81 m away", ObstacleKind::Beam, 1, 0.81, 0.0, 0.0, false},
      {"train, 2.2 high", ObstacleKind::Train, 1, 8.5, 2.2, 0.0, false},
      {"train, 2.19 high", ObstacleKind::Train, 1, 8.5, 2.19, 0.0, true},
      {"train, beyond its reach", ObstacleKind::Train, 1, 8.51, 0.0, 0.0, false},
      {"train, on its roof", ObstacleKind::Train, 1, 0.0, 2.45, 0.0, false},
      {"tunnel", ObstacleKind::Tunnel, -1, 0.0, 0.0, 0.0, false},
  };
  for (const Row& row : rows) {
    CAPTURE(row.what);
    CleanRun f;
    switch (row.kind) {
      case ObstacleKind::Train: f.run->_spawn_train(row.lane, row.z, false); break;
      case ObstacleKind::Barrier: f.run->_spawn_barrier(row.lane, row.z); break;
      case ObstacleKind::Beam: f.run->_spawn_beam(row.lane, row.z); break;
      case ObstacleKind::Tunnel: f.run->_spawn_tunnel(row.z); break;
    }
    f.run->py = row.py;
    f.run->roll_t = row.roll_t;
    f.run->_check_hits();
    CHECK(f.run->alive == !row.crash);
  }
}

TEST_CASE("pickup geometry: coins, high coins and chests by height") {
  struct Row {
    PickupKind kind;
    bool high;
    double z, py;
    bool got;
  };
  const Row rows[] = {
      {PickupKind::Coin, false, 0.0, 0.0, true},    {PickupKind::Coin, false, 0.0, 1.09, true},
      {PickupKind::Coin, false, 0.0, 1.1, false},   {PickupKind::Coin, false, 0.84, 0.0, true},
      {PickupKind::Coin, false, 0.85, 0.0, false},  {PickupKind::Coin, true, 0.0, 1.39, true},
      {PickupKind::Coin, true, 0.0, 1.4, false},    {PickupKind::Coin, false, 0.0, 2.45, false},
      {PickupKind::Coin, true, 0.0, 2.45, false},   {PickupKind::Chest, false, 0.0, 0.74, true},
      {PickupKind::Chest, false, 0.0, 0.75, false},
  };
  for (const Row& row : rows) {
    CAPTURE(row.py);
    CAPTURE(row.z);
    CleanRun f;
    if (row.kind == PickupKind::Coin)
      f.run->_spawn_coin_line(1, row.z, 1, row.high);
    else
      f.run->_spawn_chest(1, row.z);
    f.run->py = row.py;
    f.run->_check_hits();
    CHECK(f.run->pickups.front().got == row.got);
  }
}

TEST_CASE("collecting: a coin frees its slot, a chest is worth 100 points") {
  CleanRun f;
  f.run->_spawn_coin_line(1, 0.0, 1);
  const int slot = f.run->pickups.front().slot;
  f.run->_check_hits();
  CHECK(f.run->coins == 1);
  CHECK_FALSE(f.run->coin_slots[static_cast<size_t>(slot)].used);
  CHECK(vr::vec3(f.run->coin_mm->instance_transform(slot)[3]).y == -60.0f);
  CHECK(f.run->pool.coin.size() == 89);  // back in the next scroll
  f.run->_move_world(0.0);
  CHECK(f.run->pool.coin.size() == 90);
  CHECK(f.run->pickups.empty());

  const int64_t before = f.run->_score();
  f.run->_spawn_chest(1, 0.0);
  vr::Node3D* model = f.run->pickups.front().node;
  f.run->_check_hits();
  CHECK(f.run->chests == 1);
  CHECK(f.run->coins == 6);
  CHECK(f.run->_score() - before == 100);
  CHECK_FALSE(model->visible());
}

TEST_CASE("a coin and a barrier at the same spot: the crash wins") {
  CleanRun f;
  f.run->_spawn_coin_line(1, 0.0, 1);
  f.run->_spawn_barrier(1, 0.0);
  f.step();
  CHECK_FALSE(f.run->alive);
  CHECK(f.run->coins == 0);
  CHECK_FALSE(f.run->pickups.front().got);
}

TEST_CASE("changing lane into the side of a train crashes at once, even while sliding") {
  CleanRun f;
  f.run->_spawn_train(2, -3.0, false);
  f.key(vr::Key::Right);
  CHECK_FALSE(f.run->alive);
  CHECK(f.run->px < 1.0);

  CleanRun g;
  g.run->_spawn_train(2, -3.0, false);
  g.run->py = 2.2;
  g.run->vy = 0.5;
  g.run->grounded = false;
  g.key(vr::Key::Right);
  CHECK(g.run->alive);
}

TEST_CASE("the score: whole metres rounded half away from zero, 10 a coin, 50 a chest") {
  struct Row {
    double distance;
    int64_t coins, chests, score;
  };
  for (Row row : {Row{123.4, 12, 1, 293}, Row{0.5, 0, 0, 1}, Row{2.5, 0, 0, 3}, Row{99.49, 3, 0, 129}}) {
    CleanRun f;
    f.run->distance = row.distance;
    f.run->coins = row.coins;
    f.run->chests = row.chests;
    CHECK(f.run->_score() == row.score);
  }
}

TEST_CASE("scrolling moves everything toward the runner and recycles it at z 24") {
  CleanRun f;
  f.run->speed = 20.0;
  f.run->_spawn_train(0, 10.0, true);
  f.run->_spawn_barrier(1, 23.0);
  f.run->_spawn_coin_line(2, 23.5, 2);
  f.run->_spawn_chest(0, -10.0);
  const double chest_rot = f.run->pickups.back().node->rotation().y;
  f.run->_move_world(0.05);
  REQUIRE(f.run->obstacles.size() == 1);  // the barrier passed
  CHECK(f.run->obstacles[0].z == doctest::Approx(10.0 + 20.0 * 1.7 * 0.05));
  CHECK(f.run->obstacles[0].node->position().z == doctest::Approx(11.7));
  CHECK(f.run->pool.barrier.size() == 8);
  REQUIRE(f.run->pickups.size() == 2);  // the first coin passed, the second stays at 23
  CHECK(f.run->pickups[0].z == doctest::Approx(23.0));
  CHECK(f.run->coin_slots[static_cast<size_t>(f.run->pickups[0].slot)].rot == doctest::Approx(0.15));
  CHECK(f.run->pickups[1].node->rotation().y == doctest::Approx(chest_rot + 0.15));
  CHECK(f.run->pickups[1].node->position().z == doctest::Approx(-9.0));
  CHECK(f.run->pool.coin.size() == 89);
}

TEST_CASE("a fast train placed at -230 reaches the runner in 230 / (1.7 x speed) s") {
  CleanRun f;
  f.run->speed = 20.0;
  f.run->_spawn_train(0, -230.0, true);
  int frames = 0;
  while (f.run->obstacles.front().z < 0.0) {
    f.run->_move_world(DT);
    ++frames;
  }
  CHECK(frames * DT == doctest::Approx(230.0 / (1.7 * 20.0)).epsilon(0.01));
}

TEST_CASE("the chasers follow the runner and close in during rolls") {
  CleanRun f;
  f.run->lane = 2;
  f.step(60);
  const double px = f.run->px;
  CHECK(f.run->cops->position().x == doctest::Approx(0.75 * px + 2.3).epsilon(1e-4));
  CHECK(f.run->dog->position().x == doctest::Approx(0.75 * px - 0.55).epsilon(1e-4));
  CHECK(f.run->dog->position().z == doctest::Approx(1.6));
  CHECK(f.run->cop_z == doctest::Approx(1.35));
  CHECK(f.log->dog_cycles == 60);
  CHECK(f.log->dog_speed == doctest::Approx(f.run->speed));
  CHECK(static_cast<ProbeActor*>(f.run->cop_rig)->state() == "run");
  f.run->_roll();
  f.step();
  CHECK(f.run->cop_z == doctest::Approx(1.35 + (0.9 - 1.35) * 0.9 * DT));
}

TEST_CASE("the end of a run: HUD in the crash frame, chasers close in, finished once 0.75 s later") {
  CleanRun f;
  f.step(30);
  f.run->_spawn_coin_line(1, 0.0, 1);
  f.step();
  REQUIRE(f.run->coins == 1);
  f.run->_spawn_barrier(1, 0.0);
  const double crash_time = f.tree.time();
  f.step();
  REQUIRE_FALSE(f.run->alive);
  const std::vector<int64_t> crash_hud = f.huds.back();
  const double crash_distance = f.run->distance;
  CHECK(crash_hud == std::vector<int64_t>{f.run->_score(), 1, 0});
  CHECK(f.runner().state() == "hit");
  CHECK(f.runner().last_dt == doctest::Approx(0.016));

  const size_t huds = f.huds.size();
  f.run->paused = true;  // the crash timer runs on while paused
  f.tree.set_paused(true);
  f.step(21);            // 22 frames: past the 0.35 s closing movement
  CHECK(f.run->cops->position().z == doctest::Approx(0.55));
  CHECK(f.run->dog->position().z == doctest::Approx(0.2));
  f.step(22);
  CHECK(f.finishes.empty());
  f.step();
  REQUIRE(f.finishes.size() == 1);
  CHECK(f.finishes[0].first - crash_time == doctest::Approx(0.75));
  const auto& v = f.finishes[0].second;
  CHECK(v[0] == crash_hud[0]);
  CHECK(v[1] == 1);
  CHECK(v[2] == crash_distance);
  CHECK(v[3] == 0);
  // Frozen afterwards: no more events, no input, no motion.
  f.run->paused = false;
  f.tree.set_paused(false);
  f.key(vr::Key::Left);
  f.step(120);
  CHECK(f.run->lane == 1);
  CHECK(f.run->distance == crash_distance);
  CHECK(f.huds.size() == huds);
  CHECK(f.finishes.size() == 1);
}

TEST_CASE("the guard and the dog keep out of trains, beside the runner or behind his shoulder") {
  struct Row {
    int runner_lane;
    std::vector<int> train_lanes;
  };
  const Row rows[] = {{0, {1}}, {1, {2}}, {1, {0, 2}}, {2, {0, 1}}, {0, {1, 2}}, {2, {}}};
  for (const Row& row : rows) {
    CAPTURE(row.runner_lane);
    CleanRun f;
    f.run->lane = row.runner_lane;
    f.run->px = lane_x(row.runner_lane);
    for (int l : row.train_lanes) f.run->_spawn_train(l, -20.0, false);
    int inside = 0;
    for (int i = 0; i < 150 && f.run->alive; ++i) {
      f.step();
      for (const vr::Node3D* chaser : {f.run->cops, f.run->dog}) {
        const vr::vec3 g = chaser->position();
        for (const Obstacle& o : f.run->obstacles)
          if (std::fabs(g.x - lane_x(o.lane)) < TRAIN_HALF_WIDTH + 0.25 && std::fabs(g.z - o.z) < o.len / 2.0 + 0.3)
            ++inside;
      }
    }
    CHECK(f.run->alive);
    CHECK(inside == 0);
    // Never on the platform, never far off the runner.
    CHECK(f.run->cop_x > -2.3);
    CHECK(std::fabs(f.run->cop_x - f.run->px) < 5.0);
  }
}

TEST_CASE("riding a roof, the guard and the dog run beside the train") {
  CleanRun f;
  f.run->_spawn_train(1, -2.0, false);
  f.run->py = ROOF_H;
  f.run->vy = 0.0;
  f.run->grounded = true;
  f.run->on_roof = true;
  int inside = 0;
  for (int i = 0; i < 40 && f.run->alive; ++i) {
    f.step();
    for (const vr::Node3D* chaser : {f.run->cops, f.run->dog}) {
      const vr::vec3 g = chaser->position();
      const Obstacle& o = f.run->obstacles.front();
      if (i > 20 && std::fabs(g.x - lane_x(o.lane)) < TRAIN_HALF_WIDTH + 0.25 && std::fabs(g.z - o.z) < o.len / 2.0 + 0.3)
        ++inside;
    }
  }
  CHECK(f.run->on_roof);
  CHECK(inside == 0);
}
