// Replays: the same seed and commands give the same run; a run written out plays back
// to the same end, and a file that is not a replay of this game is refused.

#include <doctest/doctest.h>

#include <unistd.h>

#include <filesystem>

#include "engine/core/files.h"
#include "game/run/replay.h"
#include "tests/unit/game/run/run_fixture.h"

using namespace run_test;

namespace {

// A scripted player: a command now and then from a generator of its own, as long as the
// run lasts (and no longer than a few minutes).
Replay scripted_run(uint64_t seed, uint64_t script, RunSim* out = nullptr) {
  Replay r;
  r.seed = seed;
  r.map = "station_dusk";
  // Built from the replay's own setup, so that the live run and a later playback start out the
  // same.
  RunSim sim(r.setup());
  RunRandom pick(script);
  const Command moves[] = {Command::Left, Command::Right, Command::Jump, Command::Roll};
  // Stamps the command with the steps taken so far before handing it on, so it takes effect ahead
  // of the step that follows. Recording and driving share this one call so that neither can miss a
  // command.
  auto give = [&](Command c) {
    r.commands.push_back(ReplayCommand{sim.state().steps, c});
    sim.command(c);
  };
  give(Command::Start);
  // At 60 steps a second, 60 * 240 = 14400 steps is four minutes; a player still running then is
  // recorded with finished false.
  while (!sim.state().finished && sim.state().steps < 60 * 240) {
    if (pick.below(20) == 0) give(moves[pick.below(4)]);
    if (pick.below(900) == 0) {
      // Both land on the same step, so the format and the playback have to keep the order of
      // commands that share a step number.
      give(Command::Pause);
      give(Command::Resume);
    }
    sim.step();
  }
  r.steps = sim.state().steps;
  r.finished = sim.state().finished;
  if (out) *out = sim;
  return r;
}

}  // namespace

TEST_CASE("same seed and commands, same run: the state hashes agree at every step") {
  SimRun a(77), b(77), other(78);
  CHECK(a.sim.state_hash() == b.sim.state_hash());
  CHECK(a.sim.state_hash() != other.sim.state_hash());
  const Command moves[] = {Command::Start, Command::Left, Command::Jump, Command::Right, Command::Roll, Command::Right};
  for (int i = 0; i < 2000 && a.sim.state().alive; ++i) {
    // A command every 37 steps: i = 0 gives Start, 37 Left, 74 Jump, and i = 222 comes round to
    // Start again, on a run already started.
    if (i % 37 == 0) {
      a.give(moves[(i / 37) % 6]);
      b.give(moves[(i / 37) % 6]);
    }
    a.step();
    b.step();
    REQUIRE(a.sim.state_hash() == b.sim.state_hash());
  }
  CHECK(a.sim.event_digest() == b.sim.event_digest());
  // One command more, and the runs part.
  RunSim c(RunSetup{77}), d = c;
  c.command(Command::Start);
  d.command(Command::Start);
  c.command(Command::Left);
  c.step();
  d.step();
  CHECK(c.state_hash() != d.state_hash());
}

TEST_CASE("20 scripted runs write out and play back to the same end, twice over") {
  for (int i = 0; i < 20; ++i) {
    CAPTURE(i);
    RunSim live;
    const Replay made = scripted_run(1000 + i, 50 + i, &live);
    const std::string text = encode_replay(made);
    std::string why;
    const std::optional<Replay> read = decode_replay(text, &why);
    REQUIRE_MESSAGE(read, why);
    CHECK(read->commands.size() == made.commands.size());
    std::vector<std::string> log1, log2;
    // Both playbacks read the same decoded replay, so equal logs also show that nothing carries
    // over from the first to the second.
    const std::optional<RunSim> once = play_replay(*read, &why, [&](int64_t s, const Event& e) { log1.push_back(event_line(s, e)); });
    const std::optional<RunSim> twice = play_replay(*read, &why, [&](int64_t s, const Event& e) { log2.push_back(event_line(s, e)); });
    REQUIRE_MESSAGE(once, why);
    REQUIRE(twice);
    CHECK(result_line(*once) == result_line(live));
    CHECK(events_line(*once) == events_line(live));
    CHECK(once->state_hash() == live.state_hash());
    CHECK(log1 == log2);
    CHECK(static_cast<int64_t>(log1.size()) == live.event_count());
  }
}

TEST_CASE("a minute of brisk play is a small file") {
  Replay r;
  // The largest 64-bit value, 20 digits long: the longest a seed can be in the file, and it has to
  // come back unchanged.
  r.seed = 18446744073709551615ull;
  r.map = "station_dusk";
  for (int64_t step = 0; step < 3600; step += 20) r.commands.push_back(ReplayCommand{step, Command::Jump});  // 3 a second
  r.steps = 3600;
  const std::string text = encode_replay(r);
  MESSAGE("a minute at three commands a second: " << text.size() << " bytes");
  // 3600 / 20 = 180 commands, so the limit leaves about 22 bytes for each, the header included.
  CHECK(text.size() < 4096);
  REQUIRE(decode_replay(text));
  CHECK(decode_replay(text)->seed == r.seed);
}

TEST_CASE("files that are not replays of this game are refused with one line") {
  Replay r;
  r.seed = 5;
  r.map = "station_dusk";
  r.board = "wood";
  r.steps = 40;
  // The file stores the gap since the command before, not the step itself: steps 0, 12, 12, 39
  // become gaps 0, 12, 0, 27, which is where the 12L, 0J and 27D edited below come from.
  r.commands = {{0, Command::Start}, {12, Command::Left}, {12, Command::Jump}, {39, Command::Roll}};
  const std::string good = encode_replay(r);
  // Makes a damaged copy of the good text by one replacement. The REQUIRE matters: if the format
  // changed and the wanted text were gone, a row would otherwise test the undamaged file.
  auto with = [&](const std::string& from, const std::string& to) {
    std::string t = good;
    const size_t at = t.find(from);
    REQUIRE(at != std::string::npos);
    return t.replace(at, from.size(), to);
  };
  struct Row {
    std::string text, says;
  };
  // Some rows turn on numbers: 29D puts the roll at step 12 + 29 = 41, past the last step, 40; the
  // 23-digit seed does not fit 64 bits and has to be refused, not wrapped; a count of 4000000 is
  // refused because so short a file cannot hold that many.
  const Row rows[] = {
      {"", "not a replay file"},
      {"PK\x03\x04 junk", "not a replay file"},
      {with("vesko-replay 1", "vesko-replay 2"), "format 2, this game reads format 1"},
      {with("game " + game_version(), "game 0.0.9 rules 1"), "made by game 0.0.9 rules 1"},
      {with("seed 5", "seed -5"), "no seed"},
      {with("seed 5", "seed 99999999999999999999999"), "no seed"},
      {with("map station_dusk", "map ../../etc"), "no map"},
      {with("board wood", "board "), "no board"},
      {with("steps 40 left", "steps 40 maybe"), "no step count"},
      {with("steps 40 left", "steps 99999999999 left"), "no step count"},
      {with("commands 4", "commands 5"), "fewer commands than counted"},
      {with("commands 4", "commands 3"), "more commands than counted"},
      {with("commands 4", "commands 4000000"), "more commands claimed than the file holds"},
      {with("0J", "0Q"), "unknown command letter"},
      {with("12L", "L"), "a command is not steps and a letter"},
      {with("27D", "29D"), "a command after the last step"},
      {with("27D", "27DD"), "a command is not steps and a letter"},
      {good + std::string(REPLAY_MAX_BYTES, ' '), "larger than any replay"},
  };
  for (const Row& row : rows) {
    CAPTURE(row.says);
    std::string why;
    CHECK_FALSE(decode_replay(row.text, &why));
    CHECK(why.rfind("replay: ", 0) == 0);
    CHECK(why.find(row.says) != std::string::npos);
    CHECK(why.find('\n') == std::string::npos);
  }
  // The unedited text must pass, or the refusals above would prove nothing about the edits.
  REQUIRE(decode_replay(good));
  CHECK(decode_replay(good)->board == "wood");
  // Well formed, but not a run these commands could have made.
  Replay stuck = r;
  stuck.commands = {{0, Command::Pause}};  // never started: the run cannot reach step 40
  std::string why;
  CHECK_FALSE(play_replay(*decode_replay(encode_replay(stuck)), &why));
  CHECK(why.find("stops at step 0") != std::string::npos);
  Replay claims = r;
  claims.finished = true;  // 40 steps are no finished run
  CHECK_FALSE(play_replay(*decode_replay(encode_replay(claims)), &why));
  CHECK(why.find("does not end as recorded") != std::string::npos);
}

TEST_CASE("a drawn run records what it was given and its end; the file plays back to the same lines") {
  // The process id keeps test processes running side by side out of each other's directory, and
  // emptying it first makes the file numbers start at 1.
  const std::string dir = vr_test::binary_dir() + "/replay_test_" + std::to_string(::getpid());
  std::filesystem::remove_all(dir);
  {
    RunFixture f(31);
    f.run->record_into(dir);
    f.key(vr::Key::Right);
    f.step(30);
    f.run->set_paused(true);
    f.step(5);
    f.run->set_paused(false);
    f.key(vr::Key::Up);
    // No more commands are given; the run has 7200 frames, two minutes, to end by itself.
    for (int i = 0; i < 60 * 120 && f.finishes.empty(); ++i) f.step();
    REQUIRE(f.finishes.size() == 1);
    const std::vector<std::string>& lines = f.run->lines();
    // A finished run adds its result line and then its events line last, so both are read from the
    // end.
    const std::string result = lines[lines.size() - 2], events = lines.back();
    const std::optional<Replay> replay = load_replay(dir + "/run_00001.vrp");
    REQUIRE(replay);
    CHECK(replay->finished);
    CHECK(replay->seed == 31);
    CHECK(replay->map == f.data.map_id());
    const std::optional<RunSim> sim = play_replay(*replay);
    REQUIRE(sim);
    CHECK(result_line(*sim) == result);
    CHECK(events_line(*sim) == events);
  }
  // A run left unfinished is written when it goes, as it stood.
  {
    RunFixture f(32);
    f.run->record_into(dir);
    f.key(vr::Key::Left);
    f.step(10);
    f.tree.root()->remove_child(f.run);
  }
  const std::optional<Replay> left = load_replay(dir + "/run_00002.vrp");
  REQUIRE(left);
  CHECK_FALSE(left->finished);
  // key steps one frame and step(10) ten more, with one simulation step to each: 11.
  CHECK(left->steps == 11);
  CHECK(play_replay(*left));
  std::filesystem::remove_all(dir);
}
