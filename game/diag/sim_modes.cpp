#include "game/diag/sim_modes.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/switches.h"
#include "game/run/replay.h"

namespace game::diag {

namespace {

// The modes' switches, read once.
struct RulesSwitches {
  std::string playback;
  bool events = false;

  static RulesSwitches read() {
    RulesSwitches s;
    s.playback = vr::Switches::value("--playback").value_or("");
    s.events = vr::Switches::has("--events");
    return s;
  }
};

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
  return std::nullopt;
}

}  // namespace game::diag
