#include "game/diag/sim_modes.h"

#include <cstdint>
#include <string>

#include "engine/core/log.h"
#include "game/data/game_data.h"
#include "game/run/replay.h"
#include "game/run/simulate.h"

namespace game::diag {

namespace {

int simulate_mode(const RulesSwitches& sw, const std::string& record_dir) {
  SimOptions o;
  o.runs = sw.simulate;
  o.seed = sw.seed;
  o.cap_m = sw.cap_m;
  o.record_dir = record_dir;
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

}  // namespace

std::optional<int> run_rules_only(const RulesSwitches& sw, const std::string& record_dir) {
  if (!sw.playback.empty()) return playback_mode(sw);
  if (sw.simulate > 0) return simulate_mode(sw, record_dir);
  return std::nullopt;
}

}  // namespace game::diag
