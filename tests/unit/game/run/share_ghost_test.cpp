// Shared runs and ghosts: a run packed into a code comes back whole and checks out; a
// code that was raised, altered or cut is refused; a ghost is exactly where its run was.

#include <doctest/doctest.h>

#include <vector>

#include "game/run/ghost.h"
#include "game/run/run_bots.h"
#include "game/run/share_code.h"

using namespace game;

namespace {

// A run played by the casual bot, recorded as the game records a player's, with the
// runner's place after every step.
struct Recorded {
  Replay replay;
  int64_t score = 0;
  std::vector<RunState> trail;  // px, py and distance matter; the rest comes along
};

// Plays one whole run from a seed and keeps both sides of the comparison: the replay to encode,
// and the score and trail to hold it against. The default cap is 5400 steps, 90 s at 60 steps a
// second, so a run that reaches it comes back with finished false.
Recorded play_casual(uint64_t seed, int max_steps = 60 * 90) {
  Recorded out;
  out.replay.seed = seed;
  out.replay.map = "daylight";
  RunSim sim(out.replay.setup());
  // The bot's own seed comes from the run's, 500 giving 15507, so the same argument repeats the
  // same run.
  Bot bot(BotKind::Casual, seed * 31 + 7);
  auto give = [&](Command c) {
    // The step count is taken before the command is given, so a replay can give it again ahead of
    // the same step. Start is recorded at step 0.
    out.replay.commands.push_back(ReplayCommand{sim.state().steps, c});
    sim.command(c);
  };
  give(Command::Start);
  while (!sim.state().finished && sim.state().steps < max_steps) {
    BotCommands cmds;
    bot.act(sim, cmds);
    for (Command c : cmds) give(c);
    sim.step();
    // Pushed after the step, so trail[i] is the state after step i + 1.
    out.trail.push_back(sim.state());
  }
  out.replay.steps = sim.state().steps;
  out.replay.finished = sim.state().finished;
  out.score = sim.state().score();
  return out;
}

}  // namespace

TEST_CASE("20 runs go into codes and come back whole; each checks out and its ghost runs where it ran") {
  for (uint64_t seed = 500; seed < 520; ++seed) {
    CAPTURE(seed);
    const Recorded run = play_casual(seed);
    const std::string code = encode_share(run.replay, run.score);
    CHECK(code.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_") == std::string::npos);
    std::string why;
    const std::optional<SharedRun> back = decode_share(code, &why);
    // Stops the case here on failure, since back is dereferenced from the next line on.
    REQUIRE_MESSAGE(back, why);
    CHECK(back->claimed_score == run.score);
    CHECK(encode_replay(back->replay) == encode_replay(run.replay));
    // A run cut off at the cap is left out, because check_share refuses an unfinished one with
    // Mismatch.
    if (run.replay.finished) {
      const ShareCheck c = check_share(code);
      CHECK_MESSAGE(c.ok, c.why);
      CHECK(c.score == run.score);
    }

    GhostRun ghost(back->replay);
    CHECK(ghost.final_score() == run.score);
    for (size_t i = 0; i < run.trail.size(); ++i) {
      // The ghost counts steps, not indices: trail[0] is compared after step 1.
      ghost.advance_to(static_cast<int64_t>(i) + 1);
      const RunState& g = ghost.state(), &r = run.trail[i];
      // Compared exactly, without tolerance: the same commands under the same rules must give the
      // same doubles, and a small drift would grow.
      if (g.px != r.px || g.py != r.py || g.distance != r.distance) {
        FAIL_CHECK("the ghost left its run at step " << i + 1);
        // One report a run is enough, as the steps after the first difference would differ too.
        break;
      }
    }
  }
}

TEST_CASE("a code that was raised, altered, cut or made elsewhere is refused with the right words") {
  // Tries seeds 77, 78 and so on until the bot's run ends within the cap, because only a finished
  // run can pass the check.
  Recorded run = play_casual(77);
  while (!run.replay.finished) run = play_casual(run.replay.seed + 1);
  const std::string good = encode_share(run.replay, run.score);
  // The untouched code has to pass first, or the refusals below would prove nothing.
  REQUIRE(check_share(good).ok);

  Replay altered = run.replay;
  // Steps, seed and claimed score stay as they were, so only playing the commands again can show
  // the change.
  for (ReplayCommand& c : altered.commands)
    if (c.command == Command::Left) c.command = Command::Right;
  Replay other_game = run.replay;
  other_game.game = "9.9.9 rules 99";
  Replay left = run.replay;
  left.finished = false;

  struct Case {
    const char* what;
    std::string code;
    ShareError error;
  } cases[] = {
      {"the score raised", encode_share(run.replay, run.score + 500), ShareError::Mismatch},
      {"the commands altered", encode_share(altered, run.score), ShareError::Mismatch},
      {"a run left unfinished", encode_share(left, run.score), ShareError::Mismatch},
      {"another version's", encode_share(other_game, run.score), ShareError::OtherVersion},
      {"cut short", good.substr(0, good.size() / 2), ShareError::Malformed},
      {"one letter changed", good.substr(0, 20) + (good[20] == 'A' ? 'B' : 'A') + good.substr(21), ShareError::Malformed},
      {"not a code", "hello, world!", ShareError::Malformed},
      {"empty", "", ShareError::Malformed},
      {"far too long", std::string(SHARE_MAX_CHARS + 1, 'A'), ShareError::Malformed},
  };
  for (const Case& c : cases) {
    INFO(c.what);
    const ShareCheck got = check_share(c.code);
    CHECK_FALSE(got.ok);
    CHECK(got.error == c.error);
    CHECK_FALSE(got.why.empty());
    CHECK(std::string(share_refusal_text(got.error)).size() > 10);
  }
  // Spaces and line ends around a pasted code are no fault.
  CHECK(check_share("  " + good + "\n").ok);
}

TEST_CASE("a ghost whose run ended stays where it ended, and the lead counts from it") {
  // The cap is raised to 36000 steps, ten minutes, to give this run room to end; the next line
  // insists that it did.
  Recorded run = play_casual(91, 60 * 600);
  REQUIRE(run.replay.finished);
  GhostRun ghost(run.replay);
  // Ten seconds past the last recorded step.
  ghost.advance_to(run.replay.steps + 600);
  CHECK(ghost.done());
  CHECK(ghost.state().distance == run.trail.back().distance);
  RunState ahead;
  ahead.distance = ghost.state().distance + 12.5;
  CHECK(ghost.lead(ahead) == doctest::Approx(12.5));
}
