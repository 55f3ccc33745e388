// The pools' stacks, placing, the pattern table and its tiers, on the rules alone.

#include <doctest/doctest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "game/run/run_bots.h"
#include "game/run/run_patterns.h"
#include "tests/unit/game/run/run_fixture.h"

using namespace run_test;

TEST_CASE("pools are stacks: the last model is placed first and comes back on top") {
  // With false the track starts empty, so obstacles[0] below is the first train this case places.
  SimRun r(1, false);
  const RunState& s = r.sim.state();
  CHECK(s.pool.train.size() == TRAIN_POOL);
  CHECK(s.pool.barrier.size() == BARRIER_POOL);
  CHECK(s.pool.beam.size() == BEAM_POOL);
  CHECK(s.pool.coin.size() == COIN_SLOTS);
  CHECK(s.pool.tunnel.size() == TUNNEL_POOL);
  CHECK(s.pool.chest.size() == CHEST_POOL);
  CHECK(s.pool.ramp.size() == RAMP_POOL);
  r.sim.spawn_train(0, -50, false);
  r.sim.spawn_train(1, -50, false);
  CHECK(s.obstacles[0].model == TRAIN_POOL - 1);
  CHECK(s.obstacles[1].model == TRAIN_POOL - 2);
  // Models go back in the order they were placed: TRAIN_POOL - 1 first, then TRAIN_POOL - 2, which
  // therefore ends on top.
  r.sim.clear_placed();
  CHECK(s.pool.train.back() == TRAIN_POOL - 2);
}

TEST_CASE("the first 70 m are clear, and patterns are laid out to the horizon") {
  for (uint64_t seed : {1u, 2u, 5u, 11u, 42u, 99u}) {
    CAPTURE(seed);
    SimRun r(seed);
    const RunState& s = r.sim.state();
    // Positions ahead of the runner are negative, so "at or below" means the cursor has reached
    // the horizon or gone past it.
    CHECK(s.spawn_cursor <= SPAWN_HORIZON);
    CHECK(s.obstacles.size() >= 4);
    // Adding half the length gives the edge nearest the runner. Checking the centre alone would
    // let a long train reach into the clear stretch.
    for (const auto& o : s.obstacles) CHECK(o.z + o.len / 2.0 <= SPAWN_START + 1e-9);
    for (const auto& p : s.pickups) CHECK(p.z <= SPAWN_START + 1e-9);
  }
}

TEST_CASE("a pattern lies within its extent, and the next one comes a gap after it that grows with speed") {
  for (double distance : {0.0, 1500.0, 9000.0}) {
    for (int i = 0; i < static_cast<int>(patterns().size()); ++i) {
      CAPTURE(distance);
      CAPTURE(patterns()[static_cast<size_t>(i)].name);
      SimRun r(3, false);
      r.s().distance = distance;
      const double z = SPAWN_HORIZON;
      // Returns how far the pattern reaches away from the runner, so its obstacles must lie
      // between z and z - extent.
      const double extent = r.sim.place_pattern(i, z);
      for (const auto& o : r.sim.state().obstacles) {
        CHECK(o.z + o.len / 2.0 <= z + 1e-6);
        CHECK(o.z - o.len / 2.0 >= z - extent - 1e-6);
      }
      for (const auto& p : r.sim.state().pickups) CHECK(p.z >= z - extent - 1e-6);
    }
    // The cursor moves on by the pattern laid and the gap after it.
    SimRun r(3, false);
    r.s().distance = distance;
    // Only 0.1 m short of the horizon, so fill lays exactly one pattern: that pattern and its gap
    // take the cursor well past the limit.
    r.s().spawn_cursor = SPAWN_HORIZON + 0.1;
    r.sim.fill();
    // The speed at which the runner will meet the pattern, not his present one. The horizon is
    // negative, so taking it away adds the metres still to run.
    const double speed = run_speed(distance - SPAWN_HORIZON - 0.1);
    const Pattern& laid = patterns()[static_cast<size_t>(r.sim.state().last_pattern)];
    // A pattern with a fast train is left out of the spacing check below.
    const bool corridor = std::any_of(laid.pieces.begin(), laid.pieces.end(),
                                      [](const Piece& p) { return p.kind == PieceKind::FastTrain; });
    const double moved = SPAWN_HORIZON + 0.1 - r.sim.state().spawn_cursor;
    // The larger of a fixed length and a fixed time: as speed rises, the time takes over and the
    // gap widens with it.
    const double gap = std::max(PATTERN_GAP, PATTERN_GAP_SECONDS * speed);
    if (!corridor) {
      CHECK(moved >= pattern_length(laid, speed) + gap - 1e-6);
      CHECK(moved <= pattern_length(laid, speed) + gap + speed / 2.0 + COIN_SPACING + 1e-6);  // a coin arc's reach
    }
  }
}

TEST_CASE("the tiers come in order: no pattern before its tier, every tier on time") {
  struct Row {
    double distance;
    int tier;
  };
  for (Row row : {Row{0, 0}, Row{249, 0}, Row{250, 1}, Row{899, 1}, Row{900, 2}, Row{2000, 3}, Row{3999, 3},
                  Row{4000, 4}, Row{50000, 4}}) {
    CAPTURE(row.distance);
    CHECK(tier_at(row.distance) == row.tier);
    // The distance goes into the seed, so the rows do not all draw the same sequence.
    SimRun r(static_cast<uint64_t>(row.distance) + 5, false);
    r.sim.hold_spawning();
    // An ordered set, so rbegin below is the highest tier drawn. Lower tiers may come up among the
    // 200 draws as well.
    std::set<int> tiers;
    for (int i = 0; i < 200; ++i) {
      // Written anew before each draw, so all 200 are made for the same distance. The horizon is
      // negative, so this sets the runner back by the way the pattern still has to travel.
      r.s().distance = row.distance + SPAWN_HORIZON;  // met at row.distance
      r.s().next_fast_at = 0.0;
      r.sim.next_pattern(SPAWN_HORIZON);
      tiers.insert(patterns()[static_cast<size_t>(r.sim.state().last_pattern)].tier);
      // Returns the models before the next draw; otherwise the pools would run dry over 200
      // patterns.
      r.sim.clear_placed();
    }
    CHECK(*tiers.rbegin() == row.tier);  // its own tier comes, none later
  }
  CHECK(patterns().size() >= 20);
}

// Each pattern is played six times, two speeds by three lanes, by a bot meant to make no mistakes,
// so a death or a stumble here points to the pattern's layout.
TEST_CASE("every pattern has a way through from every lane, at the start speed and at the top speed") {
  const std::vector<Pattern>& table = patterns();
  for (int i = 0; i < static_cast<int>(table.size()); ++i) {
    for (double distance : {0.0, 30000.0}) {
      for (int lane = 0; lane < 3; ++lane) {
        CAPTURE(table[static_cast<size_t>(i)].name);
        CAPTURE(distance);
        CAPTURE(lane);
        SimRun r = SimRun::clean();
        r.s().distance = distance;
        r.s().lane = lane;
        // The body is put in the lane along with the target, so the bot does not start in the
        // middle of a slide.
        r.s().px = lane_x(lane);
        // One pattern, met after the gap that would come before it.
        const double speed = run_speed(distance);
        r.sim.place_pattern(i, -std::max(PATTERN_GAP, PATTERN_GAP_SECONDS * speed) - 8.0, {0, 1, 2});
        Bot perfect(BotKind::Perfect, 1);
        BotCommands out;
        // Ends when the last obstacle has been recycled behind the runner, or after 720 steps, 12
        // s, at the latest.
        for (int step = 0; step < 60 * 12 && r.sim.state().alive && !r.sim.state().obstacles.empty(); ++step) {
          // The same list is passed on every step, so act has to start it afresh, or old commands
          // would be given again.
          perfect.act(r.sim, out);
          for (Command c : out) r.give(c);
          r.step();
        }
        CHECK(r.sim.state().alive);
        // A stumble does not end the run, so being alive alone would not show that the way through
        // was free.
        CHECK(r.count(EventKind::Stumble) == 0);
      }
    }
  }
}

TEST_CASE("empty pools skip pieces silently and keep the rest of the pattern") {
  SUBCASE("a coin line cut short by the free slots") {
    SimRun r(1, false);
    // Leaves four free slots for a line of six coins: four are placed and the other two are
    // dropped without an error.
    r.s().pool.coin.resize_down(4);
    r.sim.spawn_coin_line(1, -50, 6);
    CHECK(r.sim.state().pickups.size() == 4);
    CHECK(r.sim.state().pool.coin.empty());
  }
  SUBCASE("a wall with every train out still lays its beams, barrier and coins") {
    SimRun r(1, false);
    r.s().pool.train.clear();
    // Looked up by name, so the case holds when the table is reordered. If the name is gone, the
    // REQUIRE stops it before -1 is used as an index.
    int wall = -1;
    for (size_t i = 0; i < patterns().size(); ++i)
      if (std::string(patterns()[i].name) == "wall_jump") wall = static_cast<int>(i);
    REQUIRE(wall >= 0);
    r.sim.place_pattern(wall, -100);
    CHECK(r.sim.state().obstacles.size() == 3);  // two beams, one barrier
    CHECK(r.sim.state().pickups.size() > 0);
    // Each piece that found no model is counted: here the wall's two trains.
    CHECK(r.sim.state().spawns_unpooled == 2);
  }
}

// Twelve rounds against a pool of eight: each chest is placed, collected and cleared away.
// Collected chests do not go back, so from the ninth round on nothing is placed and -1 is noted.
TEST_CASE("chests: the legendary model first, the rare one second, and at most eight collected") {
  SimRun r = SimRun::clean();
  std::vector<int> models;
  for (int round = 0; round < 12; ++round) {
    r.sim.spawn_chest(1, 0.0);  // right at the runner: collected on the next check
    // Read before the chest is collected and cleared away, while it is still the last pickup.
    models.push_back(r.sim.state().pickups.empty() ? -1 : r.sim.state().pickups.back().model);
    r.sim.check_hits();
    // Zero seconds: nothing scrolls, but collected pickups are removed, so the next round starts
    // with an empty list.
    r.sim.move_world(0.0);
  }
  CHECK(r.sim.state().chests == 8);
  CHECK(models[0] == CHEST_POOL - 1);  // built last: the legendary one
  CHECK(models[1] == CHEST_POOL - 2);  // the rare one
  CHECK(models[8] == -1);
  CHECK(models[11] == -1);

  // A chest that passes uncollected goes back to the pool.
  SimRun g(1, false);
  // Scrolling also lays new pieces, which could take a chest from the pool and upset the count
  // below.
  g.sim.hold_spawning();
  g.sim.spawn_chest(0, 20.0);
  g.s().speed = 13;
  // 13 m/s for 0.5 s is 6.5 m, which takes the chest from 20 to 26.5, past the point where pieces
  // are recycled.
  g.sim.move_world(0.5);
  CHECK(g.sim.state().pool.chest.size() == 8);
  CHECK(g.sim.state().pool.chest.back() == CHEST_POOL - 1);
}

TEST_CASE("the first tunnel comes after 80 m, its coins only where the track is laid already") {
  SimRun r(4);
  // Set by hand, because this case drives the scroll alone and never takes a full step.
  r.s().speed = 13.0;
  double run_metres = 0.0;
  while (!r.find(ObstacleKind::Tunnel) && run_metres < 200.0) {
    r.sim.move_world(PHYSICS_STEP);
    run_metres += 13.0 * PHYSICS_STEP;
  }
  CHECK(run_metres >= 80.0);
  // The tunnel is due on the first step that reaches 80 m, so it may be late by one step's way,
  // about 0.217 m.
  CHECK(run_metres <= 80.0 + 13.0 * PHYSICS_STEP + 1e-9);
  // Placing a tunnel starts the count of metres to the next one again.
  CHECK(r.sim.state().tunnel_dist == 0.0);
  REQUIRE(r.find(ObstacleKind::Tunnel));
  CHECK(r.find(ObstacleKind::Tunnel)->lane == -1);
}

// Scrolls a long run without a player and looks at the whole track after each step. The counters
// are checked once at the end, so a failure shows as a total and not as thousands of lines.
TEST_CASE("5000 m of placing: no piece runs into another of its lane, no coin in a train, no coin goes early") {
  SimRun r(2026);
  const RunState& s = r.sim.state();
  int64_t overlaps = 0, coins_inside = 0, coins_gone = 0, warned = 0;
  double metres = 0.0;
  auto train_covers = [&](int lane, double z) {
    for (const Obstacle& o : s.obstacles)
      if (o.kind == ObstacleKind::Train && o.lane == lane && std::fabs(o.z - z) < o.len / 2.0) return true;
    return false;
  };
  std::map<int, double> coins;  // slot -> z, of the coins out on the track
  while (metres < 5000.0) {
    // The case keeps distance and speed itself, as only the scroll runs here. Placing depends on
    // both, so the tiers and gaps change along the way as in a real run.
    r.s().distance = metres;
    r.s().speed = run_speed(metres);
    r.sim.move_world(PHYSICS_STEP);
    for (const Event& e : r.sim.flush()) warned += e.kind == EventKind::Warn;
    metres += s.speed * PHYSICS_STEP;
    for (size_t i = 0; i < s.obstacles.size(); ++i) {
      const Obstacle& a = s.obstacles[i];
      // A negative lane means the piece spans every lane, as a tunnel does, and trains pass
      // through it.
      if (a.lane < 0) continue;
      for (size_t j = i + 1; j < s.obstacles.size(); ++j) {
        const Obstacle& b = s.obstacles[j];
        // Touching is allowed: a ramp's train, a coupled carriage.
        if (b.lane == a.lane && std::fabs(a.z - b.z) < (a.len + b.len) / 2.0 - 1e-6) ++overlaps;
      }
    }
    std::map<int, double> now;
    for (const Pickup& k : s.pickups) {
      if (k.kind != PickupKind::Coin || k.got) continue;
      now[k.model] = k.z;
      // Coins above this height lie over a roof, where they belong, so only lower ones count as
      // inside a train.
      if (k.y < ROOF_H - ROOF_CATCH && train_covers(k.lane, k.z)) ++coins_inside;
    }
    // A coin may vanish only by reaching the recycling line. One that was on the track a step ago
    // and is missing now is counted if this step's scroll would have left it short of that line.
    for (const auto& [slot, z] : coins)
      if (!now.count(slot) && z + s.speed * PHYSICS_STEP < RECYCLE_Z - 1e-6) ++coins_gone;
    coins = std::move(now);
  }
  MESSAGE("overlaps=" << overlaps << " coins_inside=" << coins_inside << " coins_gone=" << coins_gone
                      << " warned=" << warned << " shifted=" << s.spawns_shifted << " skipped=" << s.spawns_skipped
                      << " slowed=" << s.spawns_slowed << " unpooled=" << s.spawns_unpooled);
  CHECK(overlaps == 0);
  CHECK(coins_inside == 0);
  CHECK(coins_gone == 0);
  CHECK(warned > 0);  // fast trains come, announced
}

TEST_CASE("placing keeps pieces of one lane apart, and a fast train off coins it would run through") {
  SimRun r(1, false);
  r.s().speed = 20.0;
  const RunState& s = r.sim.state();
  SUBCASE("a piece on a train's body moves off it or is left out") {
    r.sim.spawn_train(1, -100.0, false);
    // The centre of the train is too deep inside for the shifts to clear, so this one is left out
    // and counted as skipped.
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
    // At 20 m/s the fast train does 34, so it gains 14 on the barrier 80 m ahead and would meet it
    // after about 5.7 s, with the barrier still some 6 m short of the runner.
    r.sim.spawn_train(0, -200.0, true);
    REQUIRE(s.obstacles.size() == 2);
    // The train is still placed, at the world's speed, so the pattern keeps its piece and loses
    // only the rush.
    CHECK_FALSE(s.obstacles[1].fast);
    r.sim.spawn_train(1, -200.0, true);  // nothing ahead in its lane
    CHECK(s.obstacles.back().fast);
    r.sim.spawn_coin_line(2, -120.0, 4);
    r.sim.spawn_train(2, -200.0, true);  // would run through the coins: they stay, it slows
    CHECK_FALSE(s.obstacles.back().fast);
    CHECK(s.pickups.size() == 4);
  }
  SUBCASE("coins keep out of train bodies; over roofs they stay") {
    r.sim.spawn_train(2, -100.0, false);
    r.sim.spawn_coin_line(2, -88.0, 8);  // -88 to -98.5: the last ones fall inside
    int placed = 0;
    for (const Pickup& k : s.pickups) placed += k.lane == 2;
    // Coins are 1.5 m apart: -88, -89.5 and -91 are clear of the train, while -92.5 is only 7.5 m
    // from its centre and already inside.
    CHECK(placed == 3);
    // The same lane and the middle of the same train, but at coin height above the roof, so it is
    // accepted.
    CHECK(r.sim.spawn_coin(2, -100.0, ROOF_H + COIN_Y));
  }
}
