#include "game/diag/sim_modes.h"

#include <cstdint>
#include <string>

#include "engine/core/log.h"
#include "engine/core/switches.h"
#include "game/data/game_data.h"
#include "game/run/replay.h"
#include "game/run/simulate.h"

namespace game::diag {

namespace {

// The modes' switches, read once.
struct RulesSwitches {
  int simulate = 0;
  std::string bot = "casual";
  uint64_t seed = 1;
  std::string map;
  double cap_m = 10000.0;
  std::string playback;
  bool events = false;

  static RulesSwitches read() {
    RulesSwitches s;
    if (vr::Switches::value("--simulate")) s.simulate = vr::Switches::value_int("--simulate", 100, 1, 10000000);
    s.bot = vr::Switches::value("--bot").value_or(s.bot);
    if (auto seed = vr::Switches::value("--seed")) {
      const auto n = vr::parse_number_in(*seed, 0.0, 9007199254740992.0, true);
      if (n)
        s.seed = static_cast<uint64_t>(*n);
      else
        vr::log_warn("--seed=" + *seed + " is not a whole number; using 1");
    }
    s.map = vr::Switches::value("--map").value_or("");
    s.cap_m = vr::Switches::value_number("--cap", s.cap_m, 1.0, 1e7);
    s.playback = vr::Switches::value("--playback").value_or("");
    s.events = vr::Switches::has("--events");
    return s;
  }
};

int simulate_mode(const RulesSwitches& sw) {
  SimOptions o;
  o.runs = sw.simulate;
  o.seed = sw.seed;
  o.cap_m = sw.cap_m;
  o.record_dir = vr::Switches::value("--record").value_or("");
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

std::optional<int> run_rules_only() {
  const RulesSwitches sw = RulesSwitches::read();
  if (!sw.playback.empty()) return playback_mode(sw);
  if (sw.simulate > 0) return simulate_mode(sw);
  return std::nullopt;
}

}  // namespace game::diag
