// Pools, the coin multimesh, placing and the spawn patterns.

#include <doctest/doctest.h>

#include <algorithm>
#include <cmath>

#include "tests/unit/game/run/run_fixture.h"

using namespace run_test;

namespace {

// A seed whose first draw of R(6) is `r`, so that _next_pattern places pattern r.
uint64_t seed_for_pattern(int r) {
  for (uint64_t s = 1;; ++s) {
    vr::seed_random(s);
    if (vr::randi(6) == r) return s;
  }
}

void place_pattern(RunScene& run, int r, double z) {
  vr::seed_random(seed_for_pattern(r));
  run._next_pattern(z);
}

double min_z_of_pieces(const RunScene& r) {
  double m = 0.0;
  for (const auto& o : r.obstacles) m = std::min(m, o.z);
  for (const auto& p : r.pickups) m = std::min(m, p.z);
  return m;
}

}  // namespace

TEST_CASE("pools are built in order as stacks of batched, hidden models") {
  RunFixture f;
  const auto& m = f.log->models;
  REQUIRE(m.size() == 8 + 8 + 6 + 1 + 2 + 8);
  const std::string livery = "train:" + f.data.TRAINS.get(f.data.equipped_id("trains")).text("name");
  for (int i = 0; i < 8; ++i) CHECK(m[static_cast<size_t>(i)] == (i % 2 == 0 ? "steam" : livery));
  CHECK(m[8] == "barrier");
  CHECK(m[16] == "beam");
  CHECK(m[22] == "coin");
  CHECK(m[23] == "tunnel");
  CHECK(m[25] == "chest:normal");
  CHECK(m[31] == "chest:rare");
  CHECK(m[32] == "chest:legendary");
  CHECK(f.log->batches == 4 + 33);  // the four stage strips, then every model on its own

  f.run->_clear_placed();
  CHECK(f.run->pool.train.size() == 8);
  CHECK(f.run->pool.barrier.size() == 8);
  CHECK(f.run->pool.beam.size() == 6);
  CHECK(f.run->pool.coin.size() == 90);
  CHECK(f.run->pool.tunnel.size() == 2);
  CHECK(f.run->pool.chest.size() == 8);
  for (auto* n : f.run->pool.train) CHECK_FALSE(n->visible());

  // A stack: the last built train (a carriage) comes first, then a locomotive.
  vr::Node3D* top = f.run->pool.train.back();
  f.run->_spawn_train(0, -50, false);
  CHECK(f.run->obstacles.back().node == top);
  CHECK(top->visible());
  CHECK(top->position() == vr::vec3(-2.6f, 0.0f, -50.0f));
}

TEST_CASE("an unknown equipped train falls back to the blue livery") {
  auto log = std::make_shared<KitLog>();
  vr::SceneTree tree;
  GameData data;
  data.equipped.set("train", "no_such_train");
  tree.root()->add<RunScene>(stand_in_kit(log), data)->setup();
  CHECK(log->models[1] == "train:" + data.TRAINS.get("blue").text("name"));
}

TEST_CASE("the coin multimesh draws used slots only, turned about +y") {
  RunFixture f(3, false);
  REQUIRE(f.run->coin_mm);
  CHECK(f.run->coin_mm->instance_count() == 90);
  CHECK(f.run->coin_instance->cast_shadow == vr::ShadowCasting::Off);
  for (int i = 0; i < 90; ++i) {
    const vr::mat4& m = f.run->coin_mm->instance_transform(i);
    CHECK(vr::vec3(m[3]) == vr::vec3(0, -60, 0));
    CHECK(glm::length(vr::vec3(m[0])) == 0.0f);
  }
  f.run->_spawn_coin_line(2, -30, 3, true);
  REQUIRE(f.run->pickups.size() == 3);
  const Pickup& last = f.run->pickups[2];
  CHECK(last.z == doctest::Approx(-33.0));
  CHECK(last.y == doctest::Approx(1.15));
  CoinSlot& s = f.run->coin_slots[static_cast<size_t>(last.slot)];
  s.rot = vr::PI / 2;
  f.run->_coin_write(last.slot);
  const vr::mat4& m = f.run->coin_mm->instance_transform(last.slot);
  CHECK(vr::vec3(m[3]).x == doctest::Approx(2.6));
  CHECK(vr::vec3(m[3]).z == doctest::Approx(-33.0));
  CHECK(m[0].z == doctest::Approx(-1.0).epsilon(1e-5));  // local +x turned toward -z
}

TEST_CASE("the initial fill lays seven patterns from z -70 to -226") {
  for (uint64_t seed : {1u, 2u, 5u, 11u, 42u, 99u}) {
    CAPTURE(seed);
    RunFixture f(seed);
    CHECK(f.run->spawn_cursor == doctest::Approx(-252.0));
    CHECK(min_z_of_pieces(*f.run) >= -234.5 - 1e-9);
    for (const auto& o : f.run->obstacles) {
      CHECK(o.z <= -70.0);
      // Every piece lies within its pattern's 8.5 m, patterns 26 m apart from -70.
      const double k = std::round((-70.0 - o.z) / 26.0);
      CHECK(k <= 6.0);
      CHECK(o.z <= -70.0 - 26.0 * k + 1e-9);
      CHECK(o.z >= -70.0 - 26.0 * k - 8.0 - 1e-9);
      if (o.kind == ObstacleKind::Train) CHECK(o.z + o.len / 2 <= -62.0);
    }
    for (const auto& p : f.run->pickups) CHECK(p.z <= -70.0);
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
    RunFixture f(1, false);
    place_pattern(*f.run, row.r, -100);
    int t = 0, b = 0, be = 0, c = 0, ch = 0;
    for (const auto& o : f.run->obstacles) {
      t += o.kind == ObstacleKind::Train;
      b += o.kind == ObstacleKind::Barrier;
      be += o.kind == ObstacleKind::Beam;
    }
    for (const auto& p : f.run->pickups) (p.kind == PickupKind::Coin ? c : ch) += 1;
    CHECK(t == row.trains);
    CHECK(b == row.barriers);
    CHECK(be == row.beams);
    CHECK(c == row.coins);
    CHECK(ch == row.chests);
    for (const auto& o : f.run->obstacles) CHECK(o.fast == (row.r == 1 && o.kind == ObstacleKind::Train));
  }
  // Pattern 1 in detail: fast train in lane 0, six coins in lane 1 from z - 1, a barrier at z - 6 in lane 2.
  RunFixture f(1, false);
  place_pattern(*f.run, 1, -100);
  CHECK(f.run->obstacles[0].lane == 0);
  CHECK(f.run->obstacles[1].lane == 2);
  CHECK(f.run->obstacles[1].z == doctest::Approx(-106));
  CHECK(f.run->pickups.front().z == doctest::Approx(-101));
  CHECK(f.run->pickups.back().z == doctest::Approx(-108.5));
}

TEST_CASE("empty pools skip pieces silently and keep the rest of the pattern") {
  SUBCASE("a coin line cut short by the free slots") {
    RunFixture f(1, false);
    f.run->pool.coin.resize(4);
    f.run->_spawn_coin_line(1, -50, 6);
    CHECK(f.run->pickups.size() == 4);
    CHECK(f.run->pool.coin.empty());
  }
  SUBCASE("pattern 1 with all trains out still places its coins and barrier") {
    RunFixture f(1, false);
    for (int i = 0; !f.run->pool.train.empty(); ++i) f.run->_spawn_train(1, -150.0 - 20.0 * i, false);
    const size_t before = f.run->obstacles.size();
    place_pattern(*f.run, 1, -100);
    CHECK(f.run->obstacles.size() == before + 1);
    CHECK(f.run->obstacles.back().kind == ObstacleKind::Barrier);
    CHECK(f.run->pickups.size() == 6);
  }
}

TEST_CASE("chests: the legendary one first, the rare one second, and at most eight collected") {
  RunFixture f(1, false);
  f.start();
  std::vector<std::string> tiers;
  for (int round = 0; round < 12; ++round) {
    f.run->_spawn_chest(1, 0.0);  // right at the runner: collected on the next check
    if (f.run->pickups.empty()) {
      tiers.push_back("none");
      continue;
    }
    tiers.push_back(f.run->pickups.back().node->meta_string("tier"));
    f.run->_check_hits();
    f.run->_move_world(0.0);
  }
  CHECK(f.run->chests == 8);
  REQUIRE(tiers.size() == 12);
  CHECK(tiers[0] == "legendary");
  CHECK(tiers[1] == "rare");
  CHECK(tiers[2] == "normal");
  CHECK(tiers[8] == "none");
  CHECK(tiers[11] == "none");

  // A chest that passes uncollected goes back to the pool.
  RunFixture g(1, false);
  g.run->_spawn_chest(0, 20.0);
  g.run->speed = 13;
  g.run->_move_world(0.5);
  CHECK(g.run->pool.chest.size() == 8);
  CHECK_FALSE(g.run->pool.chest.back()->visible());
  CHECK(g.run->pool.chest.back()->meta_string("tier") == "legendary");
}

TEST_CASE("patterns arrive 26 m apart whatever the speed; the first tunnel after 80 m") {
  SUBCASE("at 31 m/s a pattern every 26/31 s") {
    RunFixture f(4);
    f.run->speed = 31.0;
    int patterns = 0;
    for (int i = 0; i < 600; ++i) {
      const double before = f.run->spawn_cursor;
      f.run->_move_world(DT);
      if (f.run->spawn_cursor < before) ++patterns;
    }
    CHECK(patterns == doctest::Approx(10.0 * 31.0 / 26.0).epsilon(0.1));
    CHECK(patterns >= 11);
    CHECK(patterns <= 12);
  }
  SUBCASE("the first tunnel") {
    RunFixture f(4);
    f.run->speed = 13.0;
    double run_metres = 0.0;
    auto tunnels = [&] {
      int n = 0;
      for (const auto& o : f.run->obstacles) n += o.kind == ObstacleKind::Tunnel;
      return n;
    };
    while (tunnels() == 0 && run_metres < 200.0) {
      f.run->_move_world(DT);
      run_metres += 13.0 * DT;
    }
    CHECK(run_metres >= 80.0);
    CHECK(run_metres <= 80.0 + 13.0 * DT + 1e-9);
    CHECK(f.run->tunnel_dist == 0.0);
    const Obstacle* t = f.find_obstacle(ObstacleKind::Tunnel);
    REQUIRE(t);
    CHECK(t->lane == -1);
    CHECK(t->node->position().x == 0.0f);
    // Its two coin lines: 6 in lane 1 from -238, 5 in lane 0 from -214.
    int lane1 = 0, lane0 = 0;
    for (const auto& p : f.run->pickups) {
      if (p.kind != PickupKind::Coin) continue;
      if (p.lane == 1 && p.z <= -238.0 + 1e-9 && p.z >= -245.5 - 1e-9) ++lane1;
      if (p.lane == 0 && p.z <= -214.0 + 1e-9 && p.z >= -220.0 - 1e-9) ++lane0;
    }
    CHECK(lane1 == 6);
    CHECK(lane0 == 5);
  }
}

TEST_CASE("5000 m of placing: no piece runs into another of its lane, no coin in a train, a lane free everywhere") {
  vr::seed_random(2026);
  RunFixture f(2026);
  RunScene& r = *f.run;
  int64_t overlaps = 0, coins_inside = 0, blocked = 0, samples = 0, fast = 0;
  double metres = 0.0;
  auto train_covers = [&](int lane, double z) {
    for (const Obstacle& o : r.obstacles)
      if (o.kind == ObstacleKind::Train && o.lane == lane && std::fabs(o.z - z) < o.len / 2.0) return true;
    return false;
  };
  while (metres < 5000.0) {
    r.speed = std::min(MAX_SPEED, START_SPEED + SPEED_PER_METRE * metres);
    r._move_world(PHYSICS_STEP);
    metres += r.speed * PHYSICS_STEP;
    for (size_t i = 0; i < r.obstacles.size(); ++i) {
      const Obstacle& a = r.obstacles[i];
      fast += a.fast;
      if (a.lane < 0) continue;
      for (size_t j = i + 1; j < r.obstacles.size(); ++j) {
        const Obstacle& b = r.obstacles[j];
        if (b.lane == a.lane && std::fabs(a.z - b.z) < (a.len + b.len) / 2.0) ++overlaps;
      }
    }
    for (const Pickup& k : r.pickups)
      if (k.kind == PickupKind::Coin && k.y < ROOF_H && train_covers(k.lane, k.z)) ++coins_inside;
    for (double z = -230.0; z < 10.0; z += 1.0, ++samples)
      if (train_covers(0, z) && train_covers(1, z) && train_covers(2, z)) ++blocked;
  }
  MESSAGE("overlaps=" << overlaps << " coins_inside=" << coins_inside << " blocked=" << blocked << "/" << samples
                      << " shifted=" << r.spawns_shifted << " skipped=" << r.spawns_skipped
                      << " slowed=" << r.spawns_slowed);
  CHECK(overlaps == 0);
  CHECK(coins_inside == 0);
  CHECK(blocked == 0);
  CHECK(fast > 0);  // fast trains still come
}

TEST_CASE("placing keeps pieces of one lane apart") {
  RunFixture f(1, false);
  RunScene& r = *f.run;
  r.speed = 20.0;
  SUBCASE("a piece on a train's body moves off it or is left out") {
    r._spawn_train(1, -100.0, false);
    r._spawn_barrier(1, -100.0);  // inside: no room within the shifts
    r._spawn_barrier(1, -106.0);  // 3 m back clears the train's end
    REQUIRE(r.obstacles.size() == 2);
    CHECK(r.obstacles[1].z == doctest::Approx(-109.0));
    CHECK(r.spawns_skipped == 1);
    r._spawn_barrier(0, -100.0);  // another lane: as placed
    CHECK(r.obstacles.back().z == -100.0);
  }
  SUBCASE("a fast train that would catch what runs ahead of it keeps the world's speed") {
    r._spawn_barrier(0, -120.0);
    r._spawn_train(0, -200.0, true);
    REQUIRE(r.obstacles.size() == 2);
    CHECK_FALSE(r.obstacles[1].fast);
    r._spawn_train(1, -200.0, true);  // nothing ahead in its lane
    CHECK(r.obstacles.back().fast);
  }
  SUBCASE("coins keep out of train bodies, over roofs they stay") {
    r._spawn_train(2, -100.0, false);
    r._spawn_coin_line(2, -88.0, 8);  // -88 to -98.5: the last ones fall inside
    int placed = 0;
    for (const Pickup& k : r.pickups) placed += k.lane == 2;
    CHECK(placed == 3);
    const size_t before = r.pickups.size();
    r._spawn_coin_line(2, -100.0, 2, false);
    CHECK(r.pickups.size() == before);
    // A new train clears coins laid where it will run.
    r._spawn_coin_line(1, -60.0, 4);
    r._spawn_train(1, -62.0, false);
    for (const Pickup& k : r.pickups) CHECK(k.lane != 1);
  }
}
