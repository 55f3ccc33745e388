// Near misses: leaving a lane just before what comes down it arrives.

#include <doctest/doctest.h>

#include "game/run/run_near_miss.h"
#include "tests/unit/game/run/run_fixture.h"

using namespace run_test;

TEST_CASE("a near miss is a dodge out of a lane less than half a second before the hit") {
  // At the start speed, 13 m/s: half a second is 5.85 m before an obstacle's reach.
  struct Row {
    const char* what;
    ObstacleKind kind;
    int lane;
    double z;
    bool fast, near;
  };
  const Row rows[] = {
      {"a barrier 2.3 m off", ObstacleKind::Barrier, 1, -3.0, false, true},
      {"a barrier 6.3 m off", ObstacleKind::Barrier, 1, -7.0, false, false},
      {"a barrier already within reach", ObstacleKind::Barrier, 1, -0.5, false, false},
      {"a barrier already passed", ObstacleKind::Barrier, 1, 2.0, false, false},
      {"a barrier in another lane", ObstacleKind::Barrier, 2, -3.0, false, false},
      {"a train 9 m off", ObstacleKind::Train, 1, -17.5, false, false},
      {"a fast train 9 m off", ObstacleKind::Train, 1, -17.5, true, true},
      {"a tunnel ahead", ObstacleKind::Tunnel, -1, -3.0, false, false},
      {"a ramp's foot 2.5 m off (its train far behind it)", ObstacleKind::Ramp, 1, -8.0, false, false},
  };
  for (const Row& row : rows) {
    CAPTURE(row.what);
    SimRun r = SimRun::clean();
    switch (row.kind) {
      case ObstacleKind::Train: r.sim.spawn_train(row.lane, row.z, row.fast); break;
      case ObstacleKind::Barrier: r.sim.spawn_barrier(row.lane, row.z); break;
      case ObstacleKind::Beam: r.sim.spawn_beam(row.lane, row.z); break;
      case ObstacleKind::Tunnel: r.sim.spawn_tunnel(row.z); break;
      case ObstacleKind::Ramp: r.sim.spawn_ramp(row.lane, row.z); break;
    }
    r.give(Command::Left);
    REQUIRE(r.sim.state().lane == 0);
    CHECK(near_miss(r.sim.state(), 1) == row.near);
  }
  // Not after the crash, and not for the lane the runner is in.
  SimRun r = SimRun::clean();
  r.sim.spawn_barrier(1, -3.0);
  CHECK_FALSE(near_miss(r.sim.state(), 1));
  r.s().lane = 0;
  r.s().alive = false;
  CHECK_FALSE(near_miss(r.sim.state(), 1));
}
