// The runner's rules: the start gate, speed, lane changes, jumps, rolls, roofs and the
// pause, on the rules alone.

#include <doctest/doctest.h>

#include <cmath>

#include "tests/unit/game/run/run_fixture.h"

using namespace run_test;

// Two halves: 30 steps with the gate closed must leave no trace, then a command that cannot move
// the runner must still start the run.
TEST_CASE("behind the gate nothing moves; the first command opens it, even a move against the edge") {
  SimRun r;
  const double z0 = r.sim.state().obstacles.front().z;
  r.step(30);
  CHECK_FALSE(r.sim.state().started);
  // Steps behind the gate are not counted, so waiting there does not shift the step numbers that a
  // replay records.
  CHECK(r.sim.state().steps == 0);
  CHECK(r.sim.state().distance == 0.0);
  CHECK(r.sim.state().obstacles.front().z == z0);
  CHECK(r.events.empty());

  // Lane 0 is the left edge, so Left has nowhere to go: a Start event is due, but no Lane event.
  r.s().lane = 0;
  r.give(Command::Left);
  r.step();
  CHECK(r.sim.state().started);
  CHECK(r.sim.state().lane == 0);
  CHECK(r.sim.state().distance > 0.0);
  CHECK(r.count(EventKind::Start) == 1);
  CHECK(r.count(EventKind::Lane) == 0);
}

TEST_CASE("speed follows the distance: steadily at first, then on toward the cap for minutes") {
  struct Row {
    double distance, speed;
  };
  // The speed where the straight part ends. The rows at 0 and 500 m show its slope: 6 m/s over 500
  // m, or 0.012 for each metre.
  const double knee = START_SPEED + SPEED_PER_METRE * SPEED_KNEE_M;
  // Past the knee the gap to MAX_SPEED shrinks exponentially: SPEED_APPROACH_M further on, 1/e of
  // it is left, about 37 percent. At 1e6 m the rest is too small for Approx to see.
  for (Row row : {Row{0, 13.0}, Row{500, 19.0}, Row{SPEED_KNEE_M, knee},
                  Row{SPEED_KNEE_M + SPEED_APPROACH_M, MAX_SPEED - (MAX_SPEED - knee) / std::exp(1.0)},
                  Row{1e6, MAX_SPEED}}) {
    CAPTURE(row.distance);
    SimRun r = SimRun::clean();
    r.s().distance = row.distance;
    r.step();
    CHECK(r.sim.state().speed == doctest::Approx(row.speed));
    // The step takes its speed from the distance before it and then moves by that speed: from 0 m
    // it covers 13 / 60, about 0.217 m.
    CHECK(r.sim.state().distance == doctest::Approx(row.distance + row.speed * PHYSICS_STEP));
  }
  // Faster at five minutes than at 72 s, and faster still later.
  SimRun r = SimRun::clean();
  double at72 = 0.0, at300 = 0.0;
  // Ten minutes of steps, sampled at step 4320 (72 s) and step 18000 (5 min).
  for (int step = 1; step <= 60 * 600; ++step) {
    r.step();
    if (step == 60 * 72) at72 = r.sim.state().speed;
    if (step == 60 * 300) at300 = r.sim.state().speed;
  }
  MESSAGE("speed at 72 s " << at72 << ", at 5 min " << at300 << ", at 10 min " << r.sim.state().speed);
  CHECK(at300 > at72 + 3.0);
  CHECK(r.sim.state().speed > at300);
  // Strictly below: the curve nears the cap but does not get there in ten minutes.
  CHECK(r.sim.state().speed < MAX_SPEED);
}

TEST_CASE("commands: lanes within 0-2, jumps counted in the air too, rolls only on a support") {
  // doctest runs the case again from the top for each SUBCASE, so each one starts with a fresh
  // run.
  SimRun r = SimRun::clean();
  SUBCASE("two quick lane changes move the target two lanes while the body still slides") {
    r.s().lane = 0;
    r.s().px = -2.6;
    r.give(Command::Right);
    r.give(Command::Right);
    r.give(Command::Right);  // against the edge
    r.step();
    CHECK(r.sim.state().lane == 2);
    CHECK(r.count(EventKind::Lane) == 2);
    // The target is already lane 2 at 2.6, so 5.2 m lie ahead, and one step covers 11/60 of them:
    // the body is at about -1.65.
    CHECK(r.sim.state().px == doctest::Approx(-2.6 + 5.2 * 11.0 / 60.0));
    r.step(3);
    // At the same share of the remaining way each step, four steps bring it to about 0.29, still
    // far from 2.6.
    CHECK(r.sim.state().px < 0.5);
  }
  SUBCASE("a jump in the air counts but does not change the motion") {
    r.give(Command::Jump);
    r.step(5);
    const double vy = r.sim.state().vy;
    r.give(Command::Jump);
    CHECK(r.sim.state().jumps == 2);
    // Read before the next step, so gravity has not yet touched vy and an exact comparison holds.
    CHECK(r.sim.state().vy == vy);
    r.step();
    std::vector<int> left_ground;
    for (const Event& e : r.events)
      if (e.kind == EventKind::Jump) left_ground.push_back(e.a);
    // The event's a tells the two apart: 1 for the jump that left the ground, 0 for the one
    // counted in the air.
    CHECK(left_ground == std::vector<int>{1, 0});
  }
  SUBCASE("a jump during a roll ends the roll at once; a roll in the air does nothing") {
    r.give(Command::Roll);
    // The timer is set by the command itself, not by the next step, so it still holds its full
    // value.
    CHECK(r.sim.state().roll_t == ROLL_TIME);
    r.give(Command::Jump);
    CHECK(r.sim.state().roll_t == 0.0);
    r.step();
    // By now the jump has taken the runner off the ground, so this roll is refused and the count
    // stays at one.
    r.give(Command::Roll);
    CHECK(r.sim.state().roll_t == 0.0);
    CHECK(r.count(EventKind::Roll) == 1);
  }
  SUBCASE("a roll lasts 0.62 s") {
    r.give(Command::Roll);
    r.step(37);  // 0.617 s
    CHECK(r.sim.state().roll_t > 0.0);
    r.step();
    // 38 steps are 0.633 s, past the end; the timer stops at exactly 0 and does not run below it.
    CHECK(r.sim.state().roll_t == 0.0);
  }
  SUBCASE("a jump from flat ground lasts a second, above 2.27 m from 0.33 to 0.67 s") {
    r.give(Command::Jump);
    double first = -1, last = -1;
    int steps = 0;
    // The runner is still grounded before the first step, so the test has to come after it. The
    // limit of 200 keeps a jump that never lands from hanging the case.
    do {
      r.step();
      ++steps;
      const double t = steps * PHYSICS_STEP;
      if (r.sim.state().py >= 2.27) {
        if (first < 0) first = t;
        last = t;
      }
    } while (!r.sim.state().grounded && steps < 200);
    // doctest's epsilon is scaled by 1 plus the value, so 0.06 allows about 0.08 s here, some five
    // steps.
    CHECK(first == doctest::Approx(0.33).epsilon(0.06));
    CHECK(last == doctest::Approx(0.67).epsilon(0.04));
    CHECK(steps == 60);
    CHECK(r.sim.state().py == 0.0);
    CHECK(r.count(EventKind::Land) == 1);
  }
}

TEST_CASE("a jump onto a train roof lands at 2.45, rides it and falls off its end") {
  SimRun r = SimRun::clean();
  r.sim.spawn_train(1, -13.0, false);
  r.give(Command::Jump);
  bool landed = false;
  // A jump from flat ground takes 60 steps, so the landing on the higher roof has to come within
  // them.
  for (int i = 0; i < 60 && r.sim.state().alive && !landed; ++i) {
    r.step();
    landed = r.sim.state().on_roof && r.sim.state().grounded;
  }
  REQUIRE(r.sim.state().alive);
  REQUIRE(landed);
  CHECK(r.sim.state().py == doctest::Approx(ROOF_H));
  REQUIRE(r.events.back().kind == EventKind::Land);
  CHECK(r.events.back().a == 1);
  while (r.sim.state().on_roof && r.sim.state().alive) r.step();
  CHECK(r.sim.state().alive);
  // The runner stays at z 0 while the train scrolls by, so he leaves the roof when its centre is
  // about half a length past him; 0.5 m is left for slack.
  CHECK(r.sim.state().obstacles.front().z >= 7.6 - 0.5);
  CHECK(r.sim.state().roof_distance > 10.0);
  // One second is ample for the fall from roof height.
  r.step(60);
  CHECK(r.sim.state().py == 0.0);
  CHECK(r.sim.state().grounded);
}

TEST_CASE("paused, steps do nothing and only Resume is taken") {
  SimRun r = SimRun::clean();
  // Opens the run so that the counts below are taken from a moving one.
  r.step();
  const int64_t steps = r.sim.state().steps;
  const double d = r.sim.state().distance;
  r.give(Command::Pause);
  // These are dropped, not kept for later: the jump count stays 0, and after Resume only the new
  // Left takes effect.
  for (Command c : {Command::Left, Command::Jump, Command::Roll, Command::Right, Command::Pause}) r.give(c);
  r.step(20);
  CHECK(r.sim.state().steps == steps);
  CHECK(r.sim.state().distance == d);
  CHECK(r.sim.state().jumps == 0);
  CHECK(r.sim.state().lane == 1);
  r.give(Command::Resume);
  r.give(Command::Left);
  r.step();
  CHECK(r.sim.state().lane == 0);
  CHECK(r.sim.state().steps == steps + 1);
}
