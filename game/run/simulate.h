#pragma once
// Many runs played by a bot on the rules alone, with no window: how far they get, what
// ends them, and whether any end came where nothing could have been done.
//
//   SimOptions o;  o.runs = 1000;  o.bot = BotKind::Casual;
//   const SimFigures f = simulate(o);
//   vr::out_line(sim_line(o, f));   // "SIM runs=1000 bot=casual median_m=... wall_s=..."

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/run/run_bots.h"

namespace game {

struct SimOptions {
  int runs = 100;
  BotKind bot = BotKind::Casual;
  uint64_t seed = 1;           // the first run's; each run has its own from it
  double cap_m = 10000.0;      // a run that gets this far is stopped there
  std::string record_dir;      // when set, every run writes its replay there
};

struct SimFigures {
  std::vector<double> distances;  // one a run, in play order
  std::array<int, OBSTACLE_KINDS> deaths{};  // by the kind that ended the run
  int capped = 0;                 // runs stopped at the cap
  int impossible = 0;             // ends no command sequence over the lookahead avoided
  double km = 0.0;                // track played, all runs together
  double wall_s = 0.0;
};

// The seed of run number i of a batch that starts at `seed`.
uint64_t run_seed(uint64_t seed, int i);
// One run of a bot; its distance, what ended it (or the cap), and whether that end was
// unavoidable, added to `into`.
void simulate_one(const SimOptions& o, uint64_t seed, SimFigures& into);
SimFigures simulate(const SimOptions& o);
// The q-quantile (0-1) of the distances, nearest rank.
double quantile(std::vector<double> values, double q);
std::string sim_line(const SimOptions& o, const SimFigures& f);

}  // namespace game
