// The batch of bot runs behind --simulate, and its one line of figures.

#include "game/run/simulate.h"

#include <memory>

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>

#include "game/run/replay.h"

namespace game {

namespace {

// Copies of the run kept every DECIDE_STEPS, back over the lookahead: at a crash, the
// oldest is where the search starts to ask whether the crash could have been avoided.
constexpr int BACK_MARKS = LOOKAHEAD_STEPS / DECIDE_STEPS + 1;

}  // namespace

uint64_t run_seed(uint64_t seed, int i) {
  uint64_t z = seed + 0x9E3779B97F4A7C15ull * static_cast<uint64_t>(i + 1);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

void simulate_one(const SimOptions& o, uint64_t seed, SimFigures& into) {
  RunSim sim(RunSetup{seed, false});
  Bot bot(o.bot, seed ^ 0x5bd1e995ull);
  std::unique_ptr<ReplayRecorder> recorder;
  if (!o.record_dir.empty()) {
    Replay header;
    header.seed = seed;
    header.map = "station_dusk";
    recorder = std::make_unique<ReplayRecorder>(o.record_dir, std::move(header));
  }
  auto give = [&](Command c) {
    if (recorder) recorder->add(sim, c);
    sim.command(c);
  };
  // Kept from run to run: a batch allocates these once.
  static thread_local std::vector<RunSim> back;
  static thread_local RunSearch search;
  back.assign(BACK_MARKS, sim);
  int marks = 0;
  give(Command::Start);
  int crash_kind = -1;
  BotCommands commands;
  while (sim.state().alive && sim.state().distance < o.cap_m) {
    if (sim.state().steps % DECIDE_STEPS == 0) back[static_cast<size_t>(marks++ % BACK_MARKS)] = sim;
    bot.act(sim, commands);
    for (Command c : commands) give(c);
    for (const Event& e : sim.step())
      if (e.kind == EventKind::Crash || e.kind == EventKind::Caught) crash_kind = e.a;
  }
  const int64_t crash_step = sim.state().steps;
  if (recorder) {
    // A run that crashed is played to its end, so its replay says how it ended.
    while (!sim.state().finished && !sim.state().alive) sim.step();
    recorder->finish(sim);
  }
  const RunState& s = sim.state();
  into.distances.push_back(s.distance);
  into.km += s.distance / 1000.0;
  if (s.alive) {
    ++into.capped;
    return;
  }
  // A ramp stands in front of its train: a catch at its side counts with the trains.
  if (crash_kind == static_cast<int>(ObstacleKind::Ramp)) crash_kind = static_cast<int>(ObstacleKind::Train);
  if (crash_kind >= 0 && crash_kind < OBSTACLE_KINDS) ++into.deaths[static_cast<size_t>(crash_kind)];
  // Unavoidable when nothing tried from the oldest copy gets past the crash.
  const RunSim& from = back[static_cast<size_t>(marks >= BACK_MARKS ? marks % BACK_MARKS : 0)];
  const int horizon = static_cast<int>(crash_step - from.state().steps) + DECIDE_STEPS;
  if (!search.find(from, horizon, true) && !search.exhausted()) ++into.impossible;
}

SimFigures simulate(const SimOptions& o) {
  const auto t0 = std::chrono::steady_clock::now();
  SimFigures f;
  f.distances.reserve(static_cast<size_t>(std::max(0, o.runs)));
  for (int i = 0; i < o.runs; ++i) simulate_one(o, run_seed(o.seed, i), f);
  f.wall_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  return f;
}

double quantile(std::vector<double> values, double q) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  const double at = std::clamp(q, 0.0, 1.0) * static_cast<double>(values.size() - 1);
  return values[static_cast<size_t>(at + 0.5)];
}

std::string sim_line(const SimOptions& o, const SimFigures& f) {
  char buf[320];
  std::snprintf(buf, sizeof buf,
                "SIM runs=%d bot=%s median_m=%.0f p10_m=%.0f p90_m=%.0f deaths=barrier:%d,beam:%d,train:%d "
                "impossible=%d capped=%d km=%.1f wall_s=%.2f",
                o.runs, bot_name(o.bot), quantile(f.distances, 0.5), quantile(f.distances, 0.1),
                quantile(f.distances, 0.9), f.deaths[static_cast<size_t>(ObstacleKind::Barrier)],
                f.deaths[static_cast<size_t>(ObstacleKind::Beam)], f.deaths[static_cast<size_t>(ObstacleKind::Train)],
                f.impossible, f.capped, f.km, f.wall_s);
  return buf;
}

}  // namespace game
