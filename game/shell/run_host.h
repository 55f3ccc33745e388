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

#include "game/data/game_data.h"
#include "game/run/run_board.h"
#include "game/run/run_kit.h"
#include "game/shell/game_flow.h"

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
};

// Books a finished run: its coins to the gold, its chests as normal chests (whatever
// models were picked up), one more run, mission progress and the best score, then
// saves. Returns whether the run raised the best score.
bool book_run(GameData& data, const RunOutcome& run);

class RunHost {
 public:
  RunHost(vr::Node& parent, RunKit kit, GameData& data);

  // The run's events, set by the shell.
  std::function<void(int64_t score, int64_t coins, int64_t chests)> on_hud;
  std::function<void(BoardState state, int seconds_left)> on_board;
  // Once per run, from the current run only: a run already replaced books nothing.
  std::function<void(const RunOutcome&)> on_finished;

  // Replaces the current run (removed at the end of the frame) by a new one, set up
  // and wired; its board state is reported at once.
  void start(RunKind kind);
  // Removes the current run at the end of the frame.
  void discard();

  // The current run's scene, null when there is none (probes and tests look into it).
  RunScene* scene() const { return run_; }
  bool exists() const { return run_ != nullptr; }
  // The runner has not crashed (false without a run).
  bool alive() const;
  void set_paused(bool on);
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
};

}  // namespace game
