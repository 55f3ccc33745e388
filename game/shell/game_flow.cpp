/*
 * Holds the rules for moving between the game's states: each move checks the current state first,
 * changes nothing when it refuses, and returns whether it was taken. advance() must run once per
 * frame, since it alone moves the clock that the pause guard reads and the flight that leads from
 * ENTERING to LOBBY.
 */
#include "game/shell/game_flow.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

struct StateName {
  GameState state;
  const char* name;
};
constexpr StateName STATE_NAMES[] = {{GameState::SPLASH, "SPLASH"},
                                     {GameState::ENTERING, "ENTERING"},
                                     {GameState::LOBBY, "LOBBY"},
                                     {GameState::RUN, "RUN"},
                                     {GameState::RESULT, "RESULT"}};

}  // namespace

const char* game_state_name(GameState s) {
  for (const StateName& n : STATE_NAMES)
    if (n.state == s) return n.name;
  return "?";
}

bool parse_game_state(std::string_view name, GameState& out) {
  for (const StateName& n : STATE_NAMES)
    if (name == n.name) {
      out = n.state;
      return true;
    }
  return false;
}

// Raises the part still to go to 1 / 0.55, about 1.82: halfway in time, 0.5 becomes about 0.28, so
// the camera has covered about 0.72 of its way.
float GameFlow::flight_ease(float t) { return 1.0f - std::pow(1.0f - t, 1.0f / FLIGHT_EASE); }

GameFlow::Tick GameFlow::advance(float dt) {
  // Taken before the flight moves, so the frame that arrives reports ENTERING as the state it ran
  // in, with arrived set.
  Tick tick{state_, false};
  clock_ += static_cast<double>(dt);
  if (state_ == GameState::ENTERING) {
    enter_t_ = std::min(1.0f, enter_t_ + dt / FLIGHT_SECONDS);
    // 168 steps of 1/60 s must land exactly: float sums fall a hair short of 1.
    if (enter_t_ > 1.0f - 1e-5f) enter_t_ = 1.0f;
    if (enter_t_ >= 1.0f) {
      state_ = GameState::LOBBY;
      tick.arrived = true;
    }
  }
  return tick;
}

bool GameFlow::enter() {
  if (state_ != GameState::SPLASH) return false;
  state_ = GameState::ENTERING;
  enter_t_ = 0.0f;
  return true;
}

bool GameFlow::start_run(RunKind kind) {
  if (state_ == GameState::ENTERING) return false;
  state_ = GameState::RUN;
  run_kind_ = kind;
  paused_ = false;
  return true;
}

bool GameFlow::run_finished() {
  if (state_ != GameState::RUN) return false;
  state_ = GameState::RESULT;
  paused_ = false;
  return true;
}

bool GameFlow::home() {
  if (state_ != GameState::RUN && state_ != GameState::RESULT) return false;
  state_ = GameState::LOBBY;
  paused_ = false;
  return true;
}

GameFlow::PauseOutcome GameFlow::press_pause(bool run_alive) {
  // With presses at 1.0, 1.2 and 1.3 s the second bounces, and the third is measured from 1.0, so
  // it counts.
  if (pause_guarded()) return PauseOutcome::BOUNCE;  // it does not move the guard either
  last_pause_ = clock_;
  // A crashed run has nothing left to pause: its end comes on its own clock.
  if (state_ != GameState::RUN || (!run_alive && !paused_)) return PauseOutcome::IGNORED;
  paused_ = !paused_;
  return paused_ ? PauseOutcome::PAUSED : PauseOutcome::RESUMED;
}

bool GameFlow::pause_for_focus(bool run_alive) {
  // Leaves last_pause_ alone, so a press right after the window returns is not held back by this
  // pause.
  if (state_ != GameState::RUN || paused_ || !run_alive) return false;
  paused_ = true;
  return true;
}

GameFlow::BackAction GameFlow::back(bool run_alive) const {
  switch (state_) {
    case GameState::RUN: return run_alive ? BackAction::PAUSE : BackAction::NONE;
    case GameState::RESULT: return BackAction::HOME;
    case GameState::ENTERING: return BackAction::NONE;  // the flight lasts under three seconds
    case GameState::SPLASH:
    case GameState::LOBBY: return BackAction::CLOSE_OR_ASK;
  }
  return BackAction::NONE;
}

}  // namespace game
