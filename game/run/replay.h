#pragma once
// Replays: a run as the little it takes to play it again — the generator's seed, the
// map and board it was played with, and every command with the step it came before.
// The rules replay it exactly, so a replay is checked by playing it, never by what it
// claims. The file is short text (a minute's play is well under 4 KB):
//
//   vesko-replay 1                  format version
//   game 0.1.0 rules 1              the game and rules that made it
//   seed 1234567890
//   map station_dusk
//   board none                      or the equipped board's id
//   steps 3712 finished             steps taken when it ended, and how (finished|left)
//   commands 57
//   0J 40R 35L ...                  steps since the previous command, and its letter
//
// A file from elsewhere is untrusted: decoding is bounded in size, count and range, and
// a replay of another format or game version is refused with one line saying why.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/run/run_sim.h"

namespace game {

inline constexpr int REPLAY_FORMAT = 1;
inline constexpr size_t REPLAY_MAX_BYTES = 1 << 20;
inline constexpr int64_t REPLAY_MAX_STEPS = 60LL * 60 * 60 * 6;  // six hours of play
inline constexpr size_t REPLAY_MAX_COMMANDS = 200000;
inline constexpr size_t REPLAY_MAX_NAME = 48;

// "0.1.0 rules 1": the game's version and the rules' own.
std::string game_version();

struct ReplayCommand {
  int64_t step = 0;  // steps taken when it was given
  Command command = Command::Start;
};

struct Replay {
  std::string game = game_version();
  uint64_t seed = 0;
  std::string map;
  std::string board = "none";
  int64_t steps = 0;      // steps taken when the recording ended
  bool finished = false;  // the run had ended (rather than being left)
  std::vector<ReplayCommand> commands;

  RunSetup setup() const { return RunSetup{seed, board != "none"}; }
};

std::string encode_replay(const Replay& r);
// The replay in `text`, or nothing with one line in `why` (when given) saying what is wrong.
std::optional<Replay> decode_replay(std::string_view text, std::string* why = nullptr);
// Reads and decodes a file; nothing (and one stderr line) when it cannot be played.
std::optional<Replay> load_replay(const std::string& path);

// Plays a replay on fresh rules up to its last step; `on_event` hears every event with
// its step. Nothing, with one line in `why`, when the commands cannot have come from a
// run (the run stops before the replay ends, or ends other than recorded).
std::optional<RunSim> play_replay(const Replay& r, std::string* why = nullptr,
                                  const std::function<void(int64_t, const Event&)>& on_event = {});

// "RESULT score=… coins=… chests=… distance=… steps=…": a run's numbers as printed at
// its end and by a playback, so the two compare as text.
std::string result_line(const RunSim& sim);
// "EVENTS n=… digest=…": how many events the run raised and their running hash.
std::string events_line(const RunSim& sim);
// "EV <step> <event> <a> <b>": one event of the log.
std::string event_line(int64_t step, const Event& e);

// Keeps a live run's commands and writes them out as a replay when the run ends.
class ReplayRecorder {
 public:
  ReplayRecorder(std::string dir, Replay header);
  void add(const RunSim& sim, Command c);
  // Seals the replay once (later calls do nothing): its steps and how it ended. With a
  // folder it is written there too ("RECORD <path>").
  void finish(const RunSim& sim);
  // The commands so far; once finished, the whole replay.
  const Replay& replay() const { return replay_; }

 private:
  std::string dir_;
  Replay replay_;
  bool written_ = false;
};

}  // namespace game
