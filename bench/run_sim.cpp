// The run's rules alone: one fixed step with the track busy, a copy of the whole run (what
// the perfect bot plays ahead on), placing a pattern, and a batch of bot runs as
// --simulate plays them.

#include <benchmark/benchmark.h>

#include "game/run/run_patterns.h"
#include "game/run/simulate.h"

namespace {

using namespace game;

// Obstacles about to reach the runner leave the lanes, so the measured run never ends;
// everything else scrolls, recycles and is placed as usual.
void clear_the_way(RunSim& sim) {
  for (Obstacle& o : sim.edit().obstacles)
    if (o.z > -12.0) o.lane = -1;
}

void BM_RunSimStep(benchmark::State& state) {
  RunSim sim(RunSetup{5, false});
  sim.command(Command::Start);
  const Command moves[] = {Command::Left, Command::Jump, Command::Right, Command::Roll};
  int64_t i = 0;
  for (auto _ : state) {
    if (++i % 45 == 0) sim.command(moves[(i / 45) % 4]);
    clear_the_way(sim);
    benchmark::DoNotOptimize(sim.step());
  }
  state.counters["distance_m"] = sim.state().distance;
  if (!sim.state().alive) state.SkipWithError("the run crashed");
}
BENCHMARK(BM_RunSimStep)->Unit(benchmark::kMicrosecond);

void BM_RunSimCopy(benchmark::State& state) {
  RunSim sim(RunSetup{5, false});
  sim.command(Command::Start);
  for (int i = 0; i < 600; ++i) sim.step();
  for (auto _ : state) {
    RunSim copy = sim;
    benchmark::DoNotOptimize(copy);
  }
  state.counters["bytes"] = sizeof(RunSim);
}
BENCHMARK(BM_RunSimCopy)->Unit(benchmark::kMicrosecond);

void BM_PatternPlacing(benchmark::State& state) {
  // Each pattern of the table in turn from the horizon on, where play places them, among
  // the pieces the last few left (cleared every seventh: the track ahead holds about seven).
  RunSim sim(RunSetup{5, false, false});
  sim.hold_spawning();
  const int count = static_cast<int>(patterns().size());
  int64_t placed = 0;
  int n = 0;
  double z = SPAWN_HORIZON;
  for (auto _ : state) {
    if (n++ == 6) {
      sim.clear_placed();
      n = 0;
      z = SPAWN_HORIZON;
      continue;
    }
    z -= sim.place_pattern(static_cast<int>(placed++ % count), z) + PATTERN_GAP;
  }
}
BENCHMARK(BM_PatternPlacing)->Unit(benchmark::kMicrosecond);

void BM_Simulate1000Casual(benchmark::State& state) {
  SimOptions o;
  o.runs = 1000;
  o.bot = BotKind::Casual;
  double km = 0.0;
  for (auto _ : state) km = simulate(o).km;
  state.counters["km"] = km;
}
BENCHMARK(BM_Simulate1000Casual)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
