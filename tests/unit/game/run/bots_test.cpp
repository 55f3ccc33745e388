// The bots: the search finds the way through a staged moment and says when there is
// none; each bot plays the same run for the same seed; the lane bot keeps its lane.

#include <doctest/doctest.h>

#include "game/run/run_patterns.h"
#include "game/run/simulate.h"
#include "tests/unit/game/run/run_fixture.h"

using namespace run_test;

TEST_CASE("the search finds a way past what comes, and none where nothing gets through") {
  struct Row {
    const char* what;
    bool lane_only;
    bool way;
  };
  const Row rows[] = {
      {"a barrier ahead: a jump", true, true},
      {"a beam ahead: a roll", true, true},
      {"a barrier then a beam: another lane", false, true},
      {"a barrier then a beam, keeping the lane", true, false},
      {"a train at the runner's face, trains either side", false, false},
  };
  for (const Row& row : rows) {
    // The row's text also chooses the staging below by its prefix, so rewording a row can leave
    // its track empty. Both barrier-then-beam rows share one layout and differ only in the
    // commands allowed.
    const std::string what = row.what;
    CAPTURE(what);
    SimRun r = SimRun::clean();
    if (what.find("a barrier ahead") == 0) r.sim.spawn_barrier(1, -12.0);
    if (what.find("a beam ahead") == 0) r.sim.spawn_beam(1, -12.0);
    if (what.find("a barrier then a beam") == 0) {
      r.sim.spawn_barrier(1, -12.0);
      r.sim.spawn_beam(1, -13.6);  // too close behind it to land and roll in between
    }
    if (what.find("a train at") == 0) {
      // The side trains stand level with the runner, which closes both lane changes, while the
      // middle one is too near to get past.
      r.sim.spawn_train(1, -9.2, false);
      r.sim.spawn_train(0, 0.0, false);
      r.sim.spawn_train(2, 0.0, false);
    }
    RunSearch search;
    if (row.lane_only) search.allow({Command::Jump, Command::Roll});
    CHECK(search.find(r.sim, LOOKAHEAD_STEPS) == row.way);
    CHECK_FALSE(search.exhausted());
    if (!row.way) continue;
    // Its commands, given when it says, keep the runner alive over the lookahead.
    for (int step = 0; step < LOOKAHEAD_STEPS && r.sim.state().alive; ++step) {
      // The search runs again every DECIDE_STEPS steps, and its horizon shrinks by the steps
      // already played, so each search ends at the same final step. When it finds no way, no
      // command is given and the run simply steps on.
      if (step % DECIDE_STEPS == 0 && search.find(r.sim, LOOKAHEAD_STEPS - step))
        for (Command c : search.now()) r.give(c);
      r.step();
    }
    CHECK(r.sim.state().alive);
  }
}

TEST_CASE("each bot plays the same run for the same seed; the lane bot never changes lane") {
  for (BotKind kind : {BotKind::Perfect, BotKind::Casual, BotKind::Lane}) {
    const std::string bot = bot_name(kind);
    CAPTURE(bot);
    SimOptions o;
    o.bot = kind;
    o.cap_m = 1500.0;
    SimFigures a, b;
    // Two separate results from the same options and seed must match exactly, so any state carried
    // from one run into the next would show here.
    simulate_one(o, 99, a);
    simulate_one(o, 99, b);
    CHECK(a.distances == b.distances);
    CHECK(a.distances.front() > 50.0);
  }
  RunSim sim(RunSetup{5});
  Bot lane(BotKind::Lane, 5);
  BotCommands out;
  sim.command(Command::Start);
  int moves = 0, jumps_or_rolls = 0;
  // At most 3600 steps, one minute at 60 steps a second, and fewer if the runner dies.
  for (int i = 0; i < 60 * 60 && sim.state().alive; ++i) {
    lane.act(sim, out);
    for (Command c : out) {
      // Each comparison adds 0 or 1, so a command is counted in at most one of the two totals.
      moves += c == Command::Left || c == Command::Right;
      jumps_or_rolls += c == Command::Jump || c == Command::Roll;
      sim.command(c);
    }
    sim.step();
  }
  CHECK(moves == 0);
  CHECK(jumps_or_rolls > 0);
}

TEST_CASE("the SIM line") {
  SimOptions o;
  o.runs = 4;
  o.bot = BotKind::Casual;
  o.cap_m = 400.0;
  const SimFigures f = simulate(o);
  REQUIRE(f.distances.size() == 4);
  const std::string line = sim_line(o, f);
  // rfind with position 0 can match only at the start, so this checks the prefix.
  CHECK(line.rfind("SIM runs=4 bot=casual median_m=", 0) == 0);
  for (const char* part : {" p10_m=", " p90_m=", " deaths=barrier:", ",beam:", ",train:", " impossible=", " wall_s="})
    CHECK(line.find(part) != std::string::npos);
  // The values are out of order on purpose: sorted they are 1 to 5, so the middle is 3 and the
  // ends are 1 and 5.
  CHECK(quantile({5, 1, 4, 2, 3}, 0.5) == 3);
  CHECK(quantile({5, 1, 4, 2, 3}, 0.0) == 1);
  CHECK(quantile({5, 1, 4, 2, 3}, 1.0) == 5);
}

TEST_CASE("the track is fair: the perfect bot plays through every tier, and nothing is impossible") {
  // A short version of the long check (--simulate=... --bot=perfect over thousands of km).
  SimOptions o;
  o.runs = 4;
  o.bot = BotKind::Perfect;
  o.seed = 2027;
  // The cap lies 1500 m past the start of the last tier, so a run that reaches it has crossed
  // every tier. Below, capped must equal the number of runs, which means that no run ended early.
  o.cap_m = TIER_FROM[TIERS - 1] + 1500.0;
  const SimFigures f = simulate(o);
  MESSAGE(sim_line(o, f));
  CHECK(f.impossible == 0);
  CHECK(f.capped == o.runs);
}
