// The pools' stacks, placing and the spawn patterns, on the rules alone.

#include <doctest/doctest.h>

#include <algorithm>
#include <cmath>

#include "tests/unit/game/run/run_fixture.h"

using namespace run_test;

namespace {

double min_z_of_pieces(const RunState& s) {
  double m = 0.0;
  for (const auto& o : s.obstacles) m = std::min(m, o.z);
  for (const auto& p : s.pickups) m = std::min(m, p.z);
  return m;
}

}  // namespace

TEST_CASE("pools are stacks: the last model is placed first and comes back on top") {
  SimRun r(1, false);
  const RunState& s = r.sim.state();
  CHECK(s.pool.train.size() == 8);
  CHECK(s.pool.barrier.size() == 8);
  CHECK(s.pool.beam.size() == 6);
  CHECK(s.pool.coin.size() == 90);
  CHECK(s.pool.tunnel.size() == 2);
  CHECK(s.pool.chest.size() == 8);
  r.sim.spawn_train(0, -50, false);
  r.sim.spawn_train(1, -50, false);
  CHECK(s.obstacles[0].model == 7);  // a carriage train (odd models), then a locomotive
  CHECK(s.obstacles[1].model == 6);
  r.sim.clear_placed();
  CHECK(s.pool.train.back() == 6);
}

TEST_CASE("the initial fill lays seven patterns from z -70 to -226") {
  for (uint64_t seed : {1u, 2u, 5u, 11u, 42u, 99u}) {
    CAPTURE(seed);
    SimRun r(seed);
    const RunState& s = r.sim.state();
    CHECK(s.spawn_cursor == doctest::Approx(-252.0));
    CHECK(min_z_of_pieces(s) >= -234.5 - 1e-9);
    for (const auto& o : s.obstacles) {
      CHECK(o.z <= -70.0);
      // Every piece lies within its pattern's 8.5 m, patterns 26 m apart from -70.
      const double k = std::round((-70.0 - o.z) / 26.0);
      CHECK(k <= 6.0);
      CHECK(o.z <= -70.0 - 26.0 * k + 1e-9);
      CHECK(o.z >= -70.0 - 26.0 * k - 8.0 - 1e-9);
      if (o.kind == ObstacleKind::Train) CHECK(o.z + o.len / 2 <= -62.0);
    }
    for (const auto& p : s.pickups) CHECK(p.z <= -70.0);
  }
}

TEST_CASE("each pattern places its pieces") {
  struct Row {
    int r;
    int trains, barriers, beams, coins, chests;
  };
  const Row rows[] = {{0, 1, 0, 0, 5, 0}, {1, 1, 1, 0, 6, 0}, {2, 0, 1, 0, 4, 0},
                      {3, 0, 0, 1, 4, 0}, {4, 1, 0, 0, 0, 1}, {5, 0, 1, 0, 12, 0}};
  for (const Row& row : rows) {
    CAPTURE(row.r);
    SimRun r(1, false);
    r.sim.place_pattern(row.r, -100);
    int t = 0, b = 0, be = 0, c = 0, ch = 0;
    for (const auto& o : r.sim.state().obstacles) {
      t += o.kind == ObstacleKind::Train;
      b += o.kind == ObstacleKind::Barrier;
      be += o.kind == ObstacleKind::Beam;
      CHECK(o.fast == (row.r == 1 && o.kind == ObstacleKind::Train));
    }
    for (const auto& p : r.sim.state().pickups) (p.kind == PickupKind::Coin ? c : ch) += 1;
    CHECK(t == row.trains);
    CHECK(b == row.barriers);
    CHECK(be == row.beams);
    CHECK(c == row.coins);
    CHECK(ch == row.chests);
  }
  // Pattern 1 in detail: fast train in lane 0, six coins in lane 1 from z - 1, a barrier at z - 6 in lane 2.
  SimRun r(1, false);
  r.sim.place_pattern(1, -100);
  const RunState& s = r.sim.state();
  CHECK(s.obstacles[0].lane == 0);
  CHECK(s.obstacles[1].lane == 2);
  CHECK(s.obstacles[1].z == doctest::Approx(-106));
  CHECK(s.pickups.front().z == doctest::Approx(-101));
  CHECK(s.pickups.back().z == doctest::Approx(-108.5));
}

TEST_CASE("empty pools skip pieces silently and keep the rest of the pattern") {
  SUBCASE("a coin line cut short by the free slots") {
    SimRun r(1, false);
    r.s().pool.coin.resize_down(4);
    r.sim.spawn_coin_line(1, -50, 6);
    CHECK(r.sim.state().pickups.size() == 4);
    CHECK(r.sim.state().pool.coin.empty());
  }
  SUBCASE("pattern 1 with all trains out still places its coins and barrier") {
    SimRun r(1, false);
    for (int i = 0; !r.sim.state().pool.train.empty(); ++i) r.sim.spawn_train(1, -150.0 - 20.0 * i, false);
    const size_t before = r.sim.state().obstacles.size();
    r.sim.place_pattern(1, -100);
    CHECK(r.sim.state().obstacles.size() == before + 1);
    CHECK(r.sim.state().obstacles.back().kind == ObstacleKind::Barrier);
    CHECK(r.sim.state().pickups.size() == 6);
  }
}

TEST_CASE("chests: the legendary model first, the rare one second, and at most eight collected") {
  SimRun r = SimRun::clean();
  std::vector<int> models;
  for (int round = 0; round < 12; ++round) {
    r.sim.spawn_chest(1, 0.0);  // right at the runner: collected on the next check
    models.push_back(r.sim.state().pickups.empty() ? -1 : r.sim.state().pickups.back().model);
    r.sim.check_hits();
    r.sim.move_world(0.0);
  }
  CHECK(r.sim.state().chests == 8);
  CHECK(models[0] == CHEST_POOL - 1);  // built last: the legendary one
  CHECK(models[1] == CHEST_POOL - 2);  // the rare one
  CHECK(models[8] == -1);
  CHECK(models[11] == -1);

  // A chest that passes uncollected goes back to the pool.
  SimRun g(1, false);
  g.sim.hold_spawning();
  g.sim.spawn_chest(0, 20.0);
  g.s().speed = 13;
  g.sim.move_world(0.5);
  CHECK(g.sim.state().pool.chest.size() == 8);
  CHECK(g.sim.state().pool.chest.back() == CHEST_POOL - 1);
}

TEST_CASE("patterns arrive 26 m apart whatever the speed; the first tunnel after 80 m") {
  SUBCASE("at 31 m/s a pattern every 26/31 s") {
    SimRun r(4);
    r.s().speed = 31.0;
    int patterns = 0;
    for (int i = 0; i < 600; ++i) {
      const double before = r.sim.state().spawn_cursor;
      r.sim.move_world(PHYSICS_STEP);
      if (r.sim.state().spawn_cursor < before) ++patterns;
    }
    CHECK(patterns >= 11);
    CHECK(patterns <= 12);
  }
  SUBCASE("the first tunnel, with its two coin lines") {
    SimRun r(4);
    r.s().speed = 13.0;
    double run_metres = 0.0;
    while (!r.find(ObstacleKind::Tunnel) && run_metres < 200.0) {
      r.sim.move_world(PHYSICS_STEP);
      run_metres += 13.0 * PHYSICS_STEP;
    }
    CHECK(run_metres >= 80.0);
    CHECK(run_metres <= 80.0 + 13.0 * PHYSICS_STEP + 1e-9);
    CHECK(r.sim.state().tunnel_dist == 0.0);
    REQUIRE(r.find(ObstacleKind::Tunnel));
    CHECK(r.find(ObstacleKind::Tunnel)->lane == -1);
    int lane1 = 0, lane0 = 0;
    for (const auto& p : r.sim.state().pickups) {
      if (p.kind != PickupKind::Coin) continue;
      if (p.lane == 1 && p.z <= -238.0 + 1e-9 && p.z >= -245.5 - 1e-9) ++lane1;
      if (p.lane == 0 && p.z <= -214.0 + 1e-9 && p.z >= -220.0 - 1e-9) ++lane0;
    }
    CHECK(lane1 == 6);
    CHECK(lane0 == 5);
  }
}

TEST_CASE("5000 m of placing: no piece runs into another of its lane, no coin in a train, a lane free everywhere") {
  SimRun r(2026);
  const RunState& s = r.sim.state();
  int64_t overlaps = 0, coins_inside = 0, blocked = 0, samples = 0, fast = 0;
  double metres = 0.0;
  auto train_covers = [&](int lane, double z) {
    for (const Obstacle& o : s.obstacles)
      if (o.kind == ObstacleKind::Train && o.lane == lane && std::fabs(o.z - z) < o.len / 2.0) return true;
    return false;
  };
  while (metres < 5000.0) {
    r.s().speed = std::min(MAX_SPEED, START_SPEED + SPEED_PER_METRE * metres);
    r.sim.move_world(PHYSICS_STEP);
    metres += s.speed * PHYSICS_STEP;
    for (size_t i = 0; i < s.obstacles.size(); ++i) {
      const Obstacle& a = s.obstacles[i];
      fast += a.fast;
      if (a.lane < 0) continue;
      for (size_t j = i + 1; j < s.obstacles.size(); ++j) {
        const Obstacle& b = s.obstacles[j];
        if (b.lane == a.lane && std::fabs(a.z - b.z) < (a.len + b.len) / 2.0) ++overlaps;
      }
    }
    for (const Pickup& k : s.pickups)
      if (k.kind == PickupKind::Coin && k.y < ROOF_H && train_covers(k.lane, k.z)) ++coins_inside;
    for (double z = -230.0; z < 10.0; z += 1.0, ++samples)
      if (train_covers(0, z) && train_covers(1, z) && train_covers(2, z)) ++blocked;
  }
  MESSAGE("overlaps=" << overlaps << " coins_inside=" << coins_inside << " blocked=" << blocked << "/" << samples
                      << " shifted=" << s.spawns_shifted << " skipped=" << s.spawns_skipped
                      << " slowed=" << s.spawns_slowed);
  CHECK(overlaps == 0);
  CHECK(coins_inside == 0);
  CHECK(blocked == 0);
  CHECK(fast > 0);  // fast trains still come
}

TEST_CASE("placing keeps pieces of one lane apart") {
  SimRun r(1, false);
  r.s().speed = 20.0;
  const RunState& s = r.sim.state();
  SUBCASE("a piece on a train's body moves off it or is left out") {
    r.sim.spawn_train(1, -100.0, false);
    r.sim.spawn_barrier(1, -100.0);  // inside: no room within the shifts
    r.sim.spawn_barrier(1, -106.0);  // 3 m back clears the train's end
    REQUIRE(s.obstacles.size() == 2);
    CHECK(s.obstacles[1].z == doctest::Approx(-109.0));
    CHECK(s.spawns_skipped == 1);
    r.sim.spawn_barrier(0, -100.0);  // another lane: as placed
    CHECK(s.obstacles.back().z == -100.0);
  }
  SUBCASE("a fast train that would catch what runs ahead of it keeps the world's speed") {
    r.sim.spawn_barrier(0, -120.0);
    r.sim.spawn_train(0, -200.0, true);
    REQUIRE(s.obstacles.size() == 2);
    CHECK_FALSE(s.obstacles[1].fast);
    r.sim.spawn_train(1, -200.0, true);  // nothing ahead in its lane
    CHECK(s.obstacles.back().fast);
  }
  SUBCASE("coins keep out of train bodies, over roofs they stay") {
    r.sim.spawn_train(2, -100.0, false);
    r.sim.spawn_coin_line(2, -88.0, 8);  // -88 to -98.5: the last ones fall inside
    int placed = 0;
    for (const Pickup& k : s.pickups) placed += k.lane == 2;
    CHECK(placed == 3);
    const size_t before = s.pickups.size();
    r.sim.spawn_coin_line(2, -100.0, 2, false);
    CHECK(s.pickups.size() == before);
    // A new train clears coins laid where it will run.
    r.sim.spawn_coin_line(1, -60.0, 4);
    r.sim.spawn_train(1, -62.0, false);
    for (const Pickup& k : s.pickups) CHECK(k.lane != 1);
  }
}
