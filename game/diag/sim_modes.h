#pragma once
// The modes that play the run's rules alone, before any window or GL context exists:
//
//   vesko_run -- --simulate=N [--bot=perfect|casual|lane] [--seed=S] [--map=NAME] [--cap=M]
//       N runs by a bot; prints one "SIM runs=..." line (with --record=DIR, each run's
//       replay goes there).
//   vesko_run -- --playback=FILE [--events]
//       plays a replay; prints its "RESULT ..." and "EVENTS ..." lines (with --events,
//       an "EV ..." line for every event first). A replay that cannot be played is
//       refused with one line on stderr and exit code 2.
//   vesko_run -- --sharecode=FILE
//       prints a finished replay as a shared run's code: "SHARE score=... code=...".
//   vesko_run -- --dailytrack=YYYY-MM-DD
//       prints that day's track: "TRACK day=... seed=... map=... laid=... digest=...".

#include <optional>
#include <string>

#include "game/diag/diag_switches.h"

namespace game::diag {

// The exit code of the chosen mode; nothing when neither switch is given. Bots' runs
// write their replays into `record_dir` when it is not empty.
std::optional<int> run_rules_only(const RulesSwitches& sw, const std::string& record_dir);

}  // namespace game::diag
