/*
 * Runs one rules-only mode, prints its result lines and hands back an exit code. run_rules_only
 * picks the mode from the switches; playback and sharing both load a replay and play it again,
 * while simulation and the daily track start from a seed. Input that a mode refuses gives exit
 * code 2, and no mode chosen gives an empty optional.
 */
#include "game/diag/sim_modes.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/core/log.h"
#include "game/data/game_data.h"
#include "game/run/replay.h"
#include "game/run/share_code.h"
#include "game/run/simulate.h"
#include "game/shell/run_tracks.h"

namespace game::diag {

namespace {

int simulate_mode(const RulesSwitches& sw, const std::string& record_dir) {
  SimOptions o;
  o.runs = sw.simulate;
  o.seed = sw.seed;
  o.cap_m = sw.cap_m;
  o.record_dir = record_dir;
  // An unknown bot or map name only warns; the simulation still goes ahead and the exit code stays
  // 0.
  if (!bot_of_name(sw.bot.c_str(), o.bot)) vr::log_warn("--bot=" + sw.bot + " is no bot (perfect, casual, lane); casual plays");
  if (!sw.map.empty()) {
    // Maps change the look of a run, not its rules: one is checked and named, no more.
    const GameData catalog;
    if (!catalog.MAPS.has(sw.map)) vr::log_warn("--map=" + sw.map + " is no map; the rules are the same on every map");
  }
  vr::out_line(sim_line(o, simulate(o)));
  return 0;
}

int playback_mode(const RulesSwitches& sw) {
  const std::optional<Replay> replay = load_replay(sw.playback);
  if (!replay) return 2;
  // Filled in by play_replay for the warning below. With events on, the callback prints during
  // playback, so those lines come before RESULT.
  std::string why;
  std::optional<RunSim> sim;
  if (sw.events)
    sim = play_replay(*replay, &why, [](int64_t step, const Event& e) { vr::out_line(event_line(step, e)); });
  else
    sim = play_replay(*replay, &why);
  if (!sim) {
    vr::log_warn(why + " (" + sw.playback + ")");
    return 2;
  }
  vr::out_line(result_line(*sim));
  vr::out_line(events_line(*sim));
  return 0;
}

// A finished replay as the code a player would send: "SHARE score=… code=…".
int share_mode(const std::string& file) {
  const std::optional<Replay> replay = load_replay(file);
  if (!replay) return 2;
  std::string why;
  const std::optional<RunSim> sim = play_replay(*replay, &why);
  // Playing through is not enough: the replay must also be marked finished. The score comes from
  // the replayed simulation.
  if (!sim || !replay->finished) {
    vr::log_warn((sim ? std::string("the run does not end") : why) + " (" + file + "): no code to share");
    return 2;
  }
  vr::out_line("SHARE score=" + std::to_string(sim->state().score()) + " code=" + encode_share(*replay, sim->state().score()));
  return 0;
}

// The day's track as every build lays it: "TRACK day=… seed=… map=… laid=… digest=…",
// the digest over the obstacles laid before the first step.
int daily_track_mode(const std::string& day) {
  if (!daily::day_number(day)) {
    vr::log_warn("--dailytrack=" + day + " is not a date (YYYY-MM-DD)");
    return 2;
  }
  const GameData catalog;
  const RunTrack track = daily_track(catalog, day);
  // The simulation is built but never stepped, so its obstacles are just those laid at
  // construction.
  const RunSim sim(RunSetup{.seed = track.seed});
  uint64_t h = 1469598103934665603ull;
  // Feeds a value in byte by byte, lowest first, so 258 goes in as 2, 1 and six zeros. The
  // multiplication wraps at 64 bits, and the order of values affects the digest.
  const auto mix = [&h](int64_t v) {
    for (int i = 0; i < 8; ++i) h = (h ^ static_cast<uint64_t>((v >> (8 * i)) & 0xff)) * 1099511628211ull;
  };
  for (const Obstacle& o : sim.state().obstacles) {
    mix(static_cast<int64_t>(o.kind));
    mix(o.lane);
    // Rounded to thousandths, so -26.0004 and -26.0 both mix in -26000.
    mix(std::llround(o.z * 1000.0));
  }
  char digest[17];
  std::snprintf(digest, sizeof digest, "%016llx", static_cast<unsigned long long>(h));
  vr::out_line("TRACK day=" + day + " seed=" + std::to_string(track.seed) + " map=" + track.map +
               " laid=" + std::to_string(sim.state().obstacles.size()) + " digest=" + digest);
  return 0;
}

}  // namespace

// The order of these checks is the priority: with both a playback file and simulate=5, only the
// playback runs. A simulate count of zero or less chooses nothing.
std::optional<int> run_rules_only(const RulesSwitches& sw, const std::string& record_dir) {
  if (!sw.daily_track.empty()) return daily_track_mode(sw.daily_track);
  if (!sw.share_of.empty()) return share_mode(sw.share_of);
  if (!sw.playback.empty()) return playback_mode(sw);
  if (sw.simulate > 0) return simulate_mode(sw, record_dir);
  return std::nullopt;
}

}  // namespace game::diag
