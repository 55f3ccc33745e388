// Scroll, hits and pickups, the chasers, the score and the end of a run, on the rules
// alone.

#include <doctest/doctest.h>

#include <cmath>

#include "tests/unit/game/run/run_fixture.h"

using namespace run_test;

// Each row puts one obstacle near a runner held still and calls the hit check alone. Nothing moves
// between the two, so z and height are tested exactly as written.
TEST_CASE("hit geometry per kind") {
  struct Row {
    const char* what;
    ObstacleKind kind;
    int lane;
    double z, py, roll_t;
    bool crash;
  };
  // Many rows come in pairs on either side of a limit: 0.82 m clears a barrier and 0.81 does not;
  // a beam is tested at 0.8 m and no longer at 0.81. Moving a limit means moving its pair.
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
      {"beam, rolling high up: its sign is there", ObstacleKind::Beam, 1, 0.0, 2.45, 0.3, true},
      {"beam, jumped at: no jump clears its sign", ObstacleKind::Beam, 1, 0.0, 2.0, 0.0, true},
      {"beam, far above it (a jump from a roof)", ObstacleKind::Beam, 1, 0.0, 3.05, 0.0, false},
      {"beam, 0.8 m away", ObstacleKind::Beam, 1, 0.8, 0.0, 0.0, true},
      {"beam, 0.81 m away", ObstacleKind::Beam, 1, 0.81, 0.0, 0.0, false},
      {"train, 2.2 high", ObstacleKind::Train, 1, 8.5, 2.2, 0.0, false},
      {"train, 2.19 high", ObstacleKind::Train, 1, 8.5, 2.19, 0.0, true},
      {"train, beyond its reach", ObstacleKind::Train, 1, 8.51, 0.0, 0.0, false},
      {"train, on its roof", ObstacleKind::Train, 1, 0.0, 2.45, 0.0, false},
      {"tunnel", ObstacleKind::Tunnel, -1, 0.0, 0.0, 0.0, false},
      {"ramp, run up from its foot", ObstacleKind::Ramp, 1, -4.9, 0.0, 0.0, false},
  };
  for (const Row& row : rows) {
    CAPTURE(row.what);
    SimRun r = SimRun::clean();
    // There is no default, so a compiler that warns about unhandled enum values will point here
    // when a kind is added.
    switch (row.kind) {
      case ObstacleKind::Train: r.sim.spawn_train(row.lane, row.z, false); break;
      case ObstacleKind::Barrier: r.sim.spawn_barrier(row.lane, row.z); break;
      case ObstacleKind::Beam: r.sim.spawn_beam(row.lane, row.z); break;
      case ObstacleKind::Tunnel: r.sim.spawn_tunnel(row.z); break;
      case ObstacleKind::Ramp: r.sim.spawn_ramp(row.lane, row.z); break;
    }
    r.s().py = row.py;
    // Time left in the roll; any value above zero counts as rolling, as the rows with 0.3 and 0.5
    // use it.
    r.s().roll_t = row.roll_t;
    r.sim.check_hits();
    CHECK(r.sim.state().alive == !row.crash);
  }
}

TEST_CASE("pickup geometry: coins, high coins and chests by height") {
  struct Row {
    PickupKind kind;
    bool high;
    double z, py;
    bool got;
  };
  // These pairs mark limits too: a low coin is reached from 1.09 m up but not from 1.1, a high one
  // from 1.39 but not from 1.4, and a chest from 0.74 but not from 0.75.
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
    SimRun r = SimRun::clean();
    if (row.kind == PickupKind::Coin)
      r.sim.spawn_coin_line(1, row.z, 1, row.high);
    else
      r.sim.spawn_chest(1, row.z);
    r.s().py = row.py;
    // Called directly, so the runner's height is not changed by gravity first.
    r.sim.check_hits();
    CHECK(r.sim.state().pickups.front().got == row.got);
  }
}

TEST_CASE("collecting: a coin frees its slot, a chest is worth 100 points") {
  SimRun r = SimRun::clean();
  r.sim.spawn_coin_line(1, 0.0, 1);
  const int slot = r.sim.state().pickups.front().model;
  r.sim.check_hits();
  CHECK(r.sim.state().coins == 1);
  // Collecting marks the slot as unused at once, but its number returns to the pool only when the
  // scroll clears the list. Until then the pickup is still there, marked as got.
  CHECK_FALSE(r.sim.state().coin_slots[static_cast<size_t>(slot)].used);
  CHECK(r.sim.state().pool.coin.size() == COIN_SLOTS - 1);  // back in the next scroll
  // Zero seconds, so this does the clearing without moving anything.
  r.sim.move_world(0.0);
  CHECK(r.sim.state().pool.coin.size() == COIN_SLOTS);
  CHECK(r.sim.state().pickups.empty());

  const int64_t before = r.sim.state().score();
  r.sim.spawn_chest(1, 0.0);
  r.sim.check_hits();
  CHECK(r.sim.state().chests == 1);
  // One coin from before and five that come with the chest.
  CHECK(r.sim.state().coins == 6);
  // 50 for the chest and 5 x 10 for its coins. No step is taken in between, so the distance adds
  // nothing.
  CHECK(r.sim.state().score() - before == 100);
  r.step();
  CHECK(r.count(EventKind::Chest) == 1);
}

TEST_CASE("a coin and a barrier at the same spot: the crash wins") {
  SimRun r = SimRun::clean();
  r.sim.spawn_coin_line(1, 0.0, 1);
  r.sim.spawn_barrier(1, 0.0);
  // Both pieces are in reach on this one step. The coin must stay untouched, so the crash has to
  // be settled before pickups are collected.
  r.step();
  CHECK_FALSE(r.sim.state().alive);
  CHECK(r.sim.state().coins == 0);
  CHECK_FALSE(r.sim.state().pickups.front().got);
  REQUIRE(r.count(EventKind::Crash) == 1);
  // The crash is the last event of the step, and its a names the kind of obstacle.
  CHECK(r.events.back().a == static_cast<int>(ObstacleKind::Barrier));
}

// Three parts: one sideways move for each kind and height, then two stumbles close together, then
// two stumbles far apart.
TEST_CASE("touching an obstacle from the side is a stumble back; a second within the window is a catch") {
  struct Row {
    const char* what;
    ObstacleKind kind;
    int lane;         // the obstacle's, alongside the runner in lane 1
    double py;        // the runner's height as it moves over
    Command move;
    bool stumbles;
  };
  const Row rows[] = {
      {"into a train's side", ObstacleKind::Train, 2, 0.0, Command::Right, true},
      {"into a barrier's end", ObstacleKind::Barrier, 0, 0.0, Command::Left, true},
      {"into a beam standing up", ObstacleKind::Beam, 2, 0.0, Command::Right, true},
      {"over a barrier, high enough", ObstacleKind::Barrier, 0, 1.2, Command::Left, false},
      {"onto a train's roof from beside it", ObstacleKind::Train, 2, 2.5, Command::Right, false},
  };
  for (const Row& row : rows) {
    CAPTURE(row.what);
    SimRun r = SimRun::clean();
    // Centred 2 m ahead, the train is already alongside the runner, so he can only touch its side
    // and not its front.
    if (row.kind == ObstacleKind::Train) r.sim.spawn_train(row.lane, -2.0, false);
    // Alongside while the body crosses over (three steps at the start speed).
    if (row.kind == ObstacleKind::Barrier) r.sim.spawn_barrier(row.lane, -0.4);
    if (row.kind == ObstacleKind::Beam) r.sim.spawn_beam(row.lane, -0.4);
    r.s().py = row.py;
    r.s().vy = 0.0;
    // Height, fall speed and ground contact are set together; a runner up in the air but still
    // marked as grounded would not be a state the rules produce.
    r.s().grounded = row.py == 0.0;
    r.give(row.move);
    // Four steps at 13 m/s are about 0.87 m, so a barrier or beam goes from -0.4 to about 0.47 and
    // stays within reach the whole time.
    r.step(4);
    CHECK(r.sim.state().alive);
    CHECK(r.count(EventKind::Crash) == 0);
    CHECK((r.count(EventKind::Stumble) == 1) == row.stumbles);
    if (!row.stumbles) continue;
    // Sent back to its lane.
    CHECK(r.sim.state().lane == 1);
    r.step(30);
    // doctest scales epsilon by 1 plus the value, so even around zero this allows about 0.05 m.
    CHECK(r.sim.state().px == doctest::Approx(0.0).epsilon(0.05));
    CHECK(r.sim.state().cop_z < COP_Z - 0.3);  // the guard came close
  }

  // A second stumble in the window: caught, the guard's hand on the runner's shoulder.
  SimRun r = SimRun::clean();
  r.sim.spawn_train(2, -40.0, false);
  r.s().obstacles.front().z = -2.0;
  r.give(Command::Right);
  // Half a second: long enough for the first stumble and the way back, and short enough to stay
  // within the window. The train has moved on to about 4.5 and is still alongside for the second
  // try.
  r.step(30);
  REQUIRE(r.count(EventKind::Stumble) == 1);
  r.give(Command::Right);
  r.step(4);
  REQUIRE(r.count(EventKind::Caught) == 1);
  CHECK_FALSE(r.sim.state().alive);
  CHECK(r.sim.state().caught);
  r.step(30);
  CHECK(r.sim.state().cop_x == doctest::Approx(r.sim.state().px + COP_CLOSE_X));
  CHECK(r.sim.state().cop_z == doctest::Approx(COP_CLOSE_Z));

  // Once the window has passed, a stumble is a stumble again.
  SimRun later = SimRun::clean();
  later.sim.spawn_train(2, -2.0, false);
  later.give(Command::Right);
  // The stumble comes in the first few steps. These two seconds also make up for any part of a
  // step that the cast below drops from the window.
  later.step(2 * 60);
  // Removes the first train, so nothing is left to touch while the window runs out.
  later.sim.clear_placed();
  later.step(static_cast<int>(STUMBLE_WINDOW * 60));
  later.sim.spawn_train(2, -2.0, false);
  later.give(Command::Right);
  later.step(4);
  CHECK(later.count(EventKind::Stumble) == 2);
  CHECK(later.sim.state().alive);
}

TEST_CASE("a train coming at the body head-on ends the run, sliding or not") {
  SimRun r = SimRun::clean();
  // The train's reach is 8.5 m, so its front arrives after about 5.5 m, or 25 steps. By then the
  // sideways slide has only a centimetre or two left.
  r.sim.spawn_train(2, -14.0, false);  // arrives after the body is in its lane
  r.give(Command::Right);
  // One second covers both the slide and the meeting.
  r.step(60);
  CHECK_FALSE(r.sim.state().alive);
  CHECK(r.count(EventKind::Crash) == 1);
  CHECK(r.count(EventKind::Stumble) == 0);
}

TEST_CASE("a ramp carries the runner up onto the train behind it") {
  SimRun r = SimRun::clean();
  // One call lays the ramp and the train coupled behind it, which is why a roof can be ridden
  // below.
  r.sim.spawn_ramp(1, -12.0);
  double top = 0.0;
  for (int i = 0; i < 200 && r.sim.state().alive; ++i) {
    r.step();
    // The highest point of the run. No jump is given, so reaching exactly roof height shows that
    // the ramp alone lifted the runner.
    top = std::max(top, r.sim.state().py);
  }
  CHECK(r.sim.state().alive);
  CHECK(top == doctest::Approx(ROOF_H));
  // Shows that he rode along the roof and did not merely touch its edge.
  CHECK(r.sim.state().roof_distance > 10.0);
  CHECK(r.count(EventKind::Stumble) == 0);
  // Stepping onto its face from the side, well below it, is a stumble.
  SimRun side = SimRun::clean();
  side.sim.spawn_ramp(2, 3.0);
  side.give(Command::Right);
  side.step(6);
  CHECK(side.count(EventKind::Stumble) == 1);
}

TEST_CASE("the score: whole metres rounded half away from zero, 10 a coin, 50 a chest") {
  struct Row {
    double distance;
    int64_t coins, chests, score;
  };
  // The first row is 123 + 12 x 10 + 50 = 293. The row at 2.5 has to give 3, where rounding halves
  // to even would give 2, and 99.49 goes down to 99 before its three coins add 30.
  for (Row row : {Row{123.4, 12, 1, 293}, Row{0.5, 0, 0, 1}, Row{2.5, 0, 0, 3}, Row{99.49, 3, 0, 129}}) {
    // A bare state is enough, as the score is worked out from these three fields on demand.
    RunState s;
    s.distance = row.distance;
    s.coins = row.coins;
    s.chests = row.chests;
    CHECK(s.score() == row.score);
  }
}

TEST_CASE("scrolling moves everything toward the runner and recycles it at z 24") {
  SimRun r = SimRun::clean();
  r.s().speed = 20.0;
  r.sim.spawn_train(0, 10.0, true);
  r.sim.spawn_barrier(1, 23.0);
  r.sim.spawn_coin_line(2, 23.5, 2);
  r.sim.spawn_chest(0, -10.0);
  const int chest = r.sim.state().pickups.back().model;
  // 20 m/s for 0.05 s moves the world by 1 m, which all the numbers below follow from.
  r.sim.move_world(0.05);
  const RunState& s = r.sim.state();
  // The barrier lands exactly on 24, and that already counts as passed.
  REQUIRE(s.obstacles.size() == 1);  // the barrier passed
  // A fast train moves at 1.7 times the world's speed: 10 becomes 11.7.
  CHECK(s.obstacles[0].z == doctest::Approx(10.0 + 20.0 * 1.7 * 0.05));
  CHECK(s.pool.barrier.size() == BARRIER_POOL);
  // What remains is the second coin, from 22 to 23, and the chest, from -10 to -9.
  REQUIRE(s.pickups.size() == 2);  // the first coin passed, the second stays at 23
  CHECK(s.pickups[0].z == doctest::Approx(23.0));
  // A coin's turn is worked out from a shared clock and a chest's is stored, yet both have to show
  // the same 0.15 after 0.05 s.
  CHECK(s.coin_slots[static_cast<size_t>(s.pickups[0].model)].turn(s.spin_clock) == doctest::Approx(0.15));
  CHECK(s.chest_turn[static_cast<size_t>(chest)] == doctest::Approx(0.15));
  CHECK(s.pickups[1].z == doctest::Approx(-9.0));
  CHECK(s.pool.coin.size() == COIN_SLOTS - 1);
}

TEST_CASE("a fast train placed at -230 reaches the runner in 230 / (1.7 x speed) s") {
  SimRun r = SimRun::clean();
  r.s().speed = 20.0;
  r.sim.spawn_train(0, -230.0, true);
  int steps = 0;
  // The loop ends when the train's centre is level with the runner, long before it could be
  // recycled, so front() stays valid.
  while (r.sim.state().obstacles.front().z < 0.0) {
    r.sim.move_world(PHYSICS_STEP);
    ++steps;
  }
  // 230 / 34 is about 6.76 s, or some 406 steps; the tolerance takes up the part of a step at the
  // end.
  CHECK(steps * PHYSICS_STEP == doctest::Approx(230.0 / (1.7 * 20.0)).epsilon(0.01));
}

TEST_CASE("an obstacle coming within 60 m is announced once, with its kind and lane") {
  SimRun r = SimRun::clean();
  // The beam crosses the 60 m mark after 10 m, about 46 steps. Many more steps follow, and none of
  // them may announce it again.
  r.sim.spawn_beam(2, -70.0);
  r.sim.spawn_tunnel(-90.0);  // over every lane: not announced
  r.step(120);
  REQUIRE(r.count(EventKind::Ahead) == 1);
  for (const Event& e : r.events)
    if (e.kind == EventKind::Ahead) {
      CHECK(e.a == static_cast<int>(ObstacleKind::Beam));
      CHECK(e.b == 2);
    }
}

TEST_CASE("the chasers follow the runner and close in during rolls") {
  SimRun r = SimRun::clean();
  r.s().lane = 2;
  // A second lets the runner's slide and the chasers' own following settle, so the places below
  // are resting ones.
  r.step(60);
  const RunState& s = r.sim.state();
  // The chasers take over three quarters of the runner's sideways place: with px near 2.6 the
  // guard rests at about 4.25 and the dog at about 1.4.
  CHECK(s.cop_x == doctest::Approx(0.75 * s.px + 2.3).epsilon(1e-4));
  CHECK(s.dog_x == doctest::Approx(0.75 * s.px - 0.55).epsilon(1e-4));
  CHECK(s.dog_z == doctest::Approx(1.6));
  CHECK(s.cop_z == doctest::Approx(1.35));
  r.give(Command::Roll);
  r.step();
  // One step takes 0.9 / 60, or 1.5 percent, of the way from 1.35 to 0.9, which gives about 1.343.
  // The reference s shows the state after the step, so it needs no new read.
  CHECK(s.cop_z == doctest::Approx(1.35 + (0.9 - 1.35) * 0.9 * PHYSICS_STEP));
}

TEST_CASE("the end: the chasers close in over 0.35 s and Finished comes once, 0.75 s on") {
  SimRun r = SimRun::clean();
  r.step(30);
  // A coin is collected before the crash so that the score compared at the end holds more than
  // metres.
  r.sim.spawn_coin_line(1, 0.0, 1);
  r.step();
  REQUIRE(r.sim.state().coins == 1);
  r.sim.spawn_barrier(1, 0.0);
  r.step();
  REQUIRE_FALSE(r.sim.state().alive);
  const int64_t crash_step = r.sim.state().steps;
  // A copy, not a reference: it has to keep the values from the crash while the run goes on.
  const RunState at_crash = r.sim.state();
  r.give(Command::Left);  // nothing is taken any more
  // With the crash step these make 21 steps, 0.35 s, so the chasers must have arrived.
  r.step(20);
  CHECK(r.sim.state().cop_z == doctest::Approx(COP_CLOSE_Z));
  CHECK(r.sim.state().cop_x == doctest::Approx(r.sim.state().px + COP_CLOSE_X));
  CHECK(r.sim.state().dog_z == doctest::Approx(DOG_CLOSE_Z));
  r.step(23);
  // 44 steps with the crash step, one short of 0.75 s.
  CHECK(r.count(EventKind::Finished) == 0);
  r.step();
  CHECK(r.count(EventKind::Finished) == 1);
  CHECK(r.sim.state().steps - crash_step == 44);  // the crash step counts as the first 1/60 s
  // Two more seconds must change nothing: no second event, and the step count stands still, so a
  // replay ends at a fixed step.
  r.step(120);
  const RunState& s = r.sim.state();
  CHECK(r.count(EventKind::Finished) == 1);
  CHECK(s.finished);
  CHECK(s.lane == at_crash.lane);
  CHECK(s.distance == at_crash.distance);
  CHECK(s.score() == at_crash.score());
  CHECK(s.steps - crash_step == 44);
}

TEST_CASE("the guard and the dog keep out of trains, beside the runner or behind his shoulder") {
  struct Row {
    int runner_lane;
    std::vector<int> train_lanes;
  };
  // The rows cover a free lane beside the runner, trains on one or both sides of him, and no
  // trains at all.
  const Row rows[] = {{0, {1}}, {1, {2}}, {1, {0, 2}}, {2, {0, 1}}, {0, {1, 2}}, {2, {}}};
  for (const Row& row : rows) {
    CAPTURE(row.runner_lane);
    SimRun r = SimRun::clean();
    r.s().lane = row.runner_lane;
    r.s().px = lane_x(row.runner_lane);
    for (int l : row.train_lanes) r.sim.spawn_train(l, -20.0, false);
    int inside = 0;
    // 150 steps scroll a little over 32 m, so the trains go from 20 m ahead to well past the
    // chasers.
    for (int i = 0; i < 150 && r.sim.state().alive; ++i) {
      r.step();
      const RunState& s = r.sim.state();
      // The guard and the dog go through the same test as pairs of x and z.
      for (const auto& [x, z] : {std::pair{s.cop_x, s.cop_z}, std::pair{s.dog_x, s.dog_z}})
        for (const Obstacle& o : s.obstacles)
          if (std::fabs(x - lane_x(o.lane)) < TRAIN_HALF_WIDTH + 0.25 && std::fabs(z - o.z) < o.len / 2.0 + 0.3)
            ++inside;
    }
    CHECK(r.sim.state().alive);
    CHECK(inside == 0);
    // Never on the platform, never far off the runner.
    CHECK(r.sim.state().cop_x > -2.3);
    // Keeping out of trains must not be solved by running far away from the runner.
    CHECK(std::fabs(r.sim.state().cop_x - r.sim.state().px) < 5.0);
  }
}

TEST_CASE("riding a roof, the guard and the dog run beside the train") {
  SimRun r = SimRun::clean();
  r.sim.spawn_train(1, -2.0, false);
  // The runner is set on the roof directly, with height and flag together, so the case needs no
  // jump or ramp first.
  r.s().py = ROOF_H;
  r.s().on_roof = true;
  int inside = 0;
  // 40 steps are nearly 9 m, which takes the train's centre from -2 to about 6.7, so the roof
  // stays under the runner to the end.
  for (int i = 0; i < 40 && r.sim.state().alive; ++i) {
    r.step();
    const RunState& s = r.sim.state();
    const Obstacle& o = s.obstacles.front();
    for (const auto& [x, z] : {std::pair{s.cop_x, s.cop_z}, std::pair{s.dog_x, s.dog_z}})
      if (i > 20 && std::fabs(x - lane_x(o.lane)) < TRAIN_HALF_WIDTH + 0.25 && std::fabs(z - o.z) < o.len / 2.0 + 0.3)
        ++inside;
  }
  // Had he fallen off on the way, the check beside the train would have lost its meaning.
  CHECK(r.sim.state().on_roof);
  CHECK(inside == 0);
}
