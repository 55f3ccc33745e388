// The board's rules: equipped, it waits for the run's one ride; riding, the first crash
// breaks it instead of ending the run, and nothing hits while the runner blinks.

#include <algorithm>
#include <cmath>

#include "game/run/run_sim.h"

namespace game {

void RunSim::_start_ride() {
  if (s_.board != BoardState::Ready) return;
  s_.board = BoardState::Riding;
  s_.ride_t = BOARD_RIDE_SECONDS;
  _open_gate();
  _say_board();
}

bool RunSim::_board_takes_hit() {
  if (s_.board == BoardState::Broken) return true;  // blinking: nothing hits
  if (s_.board != BoardState::Riding) return false;
  s_.board = BoardState::Broken;
  s_.ride_t = 0.0;
  s_.blink_t = BOARD_BLINK_SECONDS;
  _say_board();
  return true;
}

void RunSim::_board_step(double h) {
  if (s_.board == BoardState::Riding) {
    s_.ride_t = std::max(0.0, s_.ride_t - h);
    if (s_.ride_t <= 0.0) s_.board = BoardState::Spent;
  } else if (s_.board == BoardState::Broken) {
    s_.blink_t = std::max(0.0, s_.blink_t - h);
    if (s_.blink_t <= 0.0) s_.board = BoardState::Spent;
  }
  _say_board();
}

void RunSim::_say_board() {
  const int secs = static_cast<int>(std::ceil(s_.ride_t));
  if (secs == board_secs_said_ && s_.board == board_said_) return;
  board_secs_said_ = secs;
  board_said_ = s_.board;
  _raise(EventKind::Board, static_cast<int>(s_.board), secs);
}

}  // namespace game
