#pragma once
// RunHost: the shell's one hold on a run. It creates each run under the shell, wires
// the run's events to the shell's handlers, passes the pause on, and books nothing
// itself: a finished run arrives as a RunOutcome, which book_run() writes into the
// profile. Everything the shell knows of a run goes through here, so a new way of
// making or playing one changes this file and little else.
//
//   RunHost host(parent, kit, data);
//   host.on_hud = ...;  host.on_board = ...;  host.on_finished = ...;
//   host.start(RunKind::ORDINARY);   // the old run (if any) goes at the end of the frame
//   host.set_paused(true);
//   host.discard();                  // home

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "game/data/game_data.h"
#include "game/run/run_board.h"
#include "game/run/run_kit.h"
#include "game/shell/game_flow.h"
#include "game/shell/run_tracks.h"

namespace vr {
class Node;
}

namespace game {

class Music;
class RunScene;

// What a finished run brings home.
struct RunOutcome {
  int64_t score = 0;
  int64_t coins = 0;
  int64_t chests = 0;
  double distance = 0.0;
  int64_t jumps = 0;
  double roof_distance = 0.0;  // metres run on train roofs
  RunKind kind = RunKind::ORDINARY;
  std::string day;    // the daily track's date, "" for other runs
  std::string today;  // the date the run ended on, as the daily track counts it
  Replay replay;      // the whole run, to keep as a ghost or to share
};

// What booking a run changed beyond its coins and chests.
struct Booking {
  bool new_best = false;        // the run raised the best score
  bool first_daily = false;     // the day's first daily run: it paid the day's reward
  bool daily_best = false;      // it beat the day's best so far
  int64_t daily_streak = 0;     // days in a row, counting this one (daily runs)
};

// Books a finished run: its coins to the gold, its chests as normal chests (whatever
// models were picked up), one more run, mission progress and the best score; a daily
// run's day, streak and reward; the run as a ghost where it beats the one kept; then
// saves once.
Booking book_run(GameData& data, const RunOutcome& run);

class RunHost {
 public:
  RunHost(vr::Node& parent, RunKit kit, GameData& data);

  // The run's events, set by the shell.
  std::function<void(int64_t score, int64_t coins, int64_t chests)> on_hud;
  std::function<void(BoardState state, int seconds_left)> on_board;
  // Once per run, from the current run only: a run already replaced books nothing.
  std::function<void(const RunOutcome&)> on_finished;
  // At a run's start whether it races a ghost, then the gap in whole metres as it changes.
  std::function<void(bool racing, int metres)> on_ghost_gap;

  // Replaces the current run (removed at the end of the frame) by a new one, set up
  // and wired; its board state is reported at once. DAILY sets it up on the day's track
  // (the date `today` gives), RACE on the race given last (an ordinary run without one).
  void start(RunKind kind);
  // The run RACE runs are set up on, until another is given.
  void set_race(RunTrack track) { race_ = std::move(track); }
  bool has_race() const { return race_.has_value(); }
  const std::optional<RunTrack>& race() const { return race_; }
  // Today's date as the daily track counts it.
  std::function<std::string()> today;
  // The last finished run as a shared run's code ("" before one finished).
  const std::string& last_code() const { return last_code_; }
  // Removes the current run at the end of the frame.
  void discard();

  // The current run's scene, null when there is none (probes and tests look into it).
  RunScene* scene() const { return run_; }
  bool exists() const { return run_ != nullptr; }
  // The runner has not crashed (false without a run).
  bool alive() const;
  // The current run's numbers now, as if it ended here (all zero without a run).
  RunOutcome so_far() const;
  void set_paused(bool on);
  // The runner cheers behind the result (a new best).
  void cheer();
  // Opens the start gate at once, as the first swipe would.
  void open_gate();
  // The run's sun casts shadows or not (the player's setting).
  void set_shadows(bool on);
  // The music each run steers: a run starts its map's theme behind the gate.
  void set_music(Music* music) { music_ = music; }

 private:
  vr::Node& parent_;
  RunKit kit_;
  GameData& data_;
  RunScene* run_ = nullptr;
  Music* music_ = nullptr;
  RunKind kind_ = RunKind::ORDINARY;
  std::string day_;  // the current run's daily date
  std::optional<RunTrack> race_;
  std::string last_code_;
};

}  // namespace game
