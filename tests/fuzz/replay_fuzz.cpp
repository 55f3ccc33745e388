// libFuzzer target: any bytes as a replay file and as a shared run's code. Reading never
// crashes and stays within its bounds; what it reads writes out and reads back as the
// same replay (in both forms); and a short one plays on the rules without crashing,
// however its commands fall.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/run/replay.h"
#include "game/run/share_code.h"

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

// The bytes as a shared run's code: refused in one line, or a replay that packs again
// into a code that reads back the same.
void shared(std::string_view text) {
  std::string why;
  ShareError error = ShareError::None;
  const std::optional<SharedRun> s = decode_share(text, &why, &error);
  if (!s) {
    require(error != ShareError::None && why.rfind("shared run: ", 0) == 0 && why.find('\n') == std::string::npos);
    return;
  }
  require(s->replay.steps <= REPLAY_MAX_STEPS && s->replay.commands.size() <= REPLAY_MAX_COMMANDS);
  const std::optional<SharedRun> again = decode_share(encode_share(s->replay, s->claimed_score));
  require(again && same(s->replay, again->replay) && again->claimed_score == s->claimed_score);
  if (s->replay.steps <= 6000) check_shared(*s);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  shared(text);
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
  const std::optional<SharedRun> packed = decode_share(encode_share(*r, 0));
  require(packed && same(*r, packed->replay));
  // Playing is bounded by the steps the file names; a short one is played here.
  if (r->steps <= 6000) {
    const std::optional<RunSim> sim = play_replay(*r);
    if (sim) require(sim->state().steps == r->steps);
  }
  return 0;
}
