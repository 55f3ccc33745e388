// libFuzzer target: any bytes as a replay file. Reading never crashes and stays within
// its bounds; what it reads writes out and reads back as the same replay; and a short
// one plays on the rules without crashing, however its commands fall.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/run/replay.h"

using namespace game;

namespace {

void require(bool ok) {
  if (!ok) std::abort();
}

bool same(const Replay& a, const Replay& b) {
  if (a.game != b.game || a.seed != b.seed || a.map != b.map || a.board != b.board || a.steps != b.steps ||
      a.finished != b.finished || a.commands.size() != b.commands.size())
    return false;
  for (size_t i = 0; i < a.commands.size(); ++i)
    if (a.commands[i].step != b.commands[i].step || a.commands[i].command != b.commands[i].command) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string why;
  const std::optional<Replay> r = decode_replay(text, &why);
  if (!r) {
    require(why.rfind("replay: ", 0) == 0 && why.find('\n') == std::string::npos);
    return 0;
  }
  require(r->steps >= 0 && r->steps <= REPLAY_MAX_STEPS && r->commands.size() <= REPLAY_MAX_COMMANDS);
  int64_t last = 0;
  for (const ReplayCommand& c : r->commands) {
    require(c.step >= last && c.step <= r->steps);
    last = c.step;
  }
  const std::optional<Replay> again = decode_replay(encode_replay(*r));
  require(again && same(*r, *again));
  // Playing is bounded by the steps the file names; a short one is played here.
  if (r->steps <= 6000) {
    const std::optional<RunSim> sim = play_replay(*r);
    if (sim) require(sim->state().steps == r->steps);
  }
  return 0;
}
