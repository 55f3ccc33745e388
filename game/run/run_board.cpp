// The board: equipped, it waits under the runner for the run's one ride; riding, the
// first crash breaks it instead of ending the run, and the runner blinks through
// everything for a moment before play goes on.

#include <cmath>

#include "game/run/run_scene.h"
#include "game/sfx/sfx.h"

namespace game {

void RunScene::_build_board() {
  const std::string id = data_.equipped_id("boards");
  if (id.empty() || id == "none" || !data_.BOARDS.has(id)) return;
  board_state = BoardState::Ready;
  if (!kit_.make_board) return;
  // Beside the runner rather than under it, so merging the figure never takes it in;
  // the ride keeps it under the runner's soles.
  std::unique_ptr<vr::Node3D> model = kit_.make_board(id);
  model->set_name("Board");
  board = add_child(std::move(model));
  board->hide();
}

bool RunScene::_board_input(const vr::InputEvent& e) {
  if (board_state != BoardState::Ready) return false;
  if (e.type == vr::InputType::Key) {
    if (!e.pressed || e.echo || (e.key != BOARD_KEY && e.key != BOARD_PAD_KEY)) return false;
    _start_ride();
    return true;
  }
  // A tap is a touch that lets go near where it went down; a swipe is no tap.
  if (e.type == vr::InputType::TouchPress) {
    tap_from = e.position;
  } else if (e.type == vr::InputType::TouchRelease) {
    if (glm::length(e.position - tap_from) > BOARD_TAP_SLOP) {
      last_tap = -1.0;
    } else if (last_tap >= 0.0 && tap_clock - last_tap <= BOARD_DOUBLE_TAP) {
      _start_ride();
      last_tap = -1.0;
    } else {
      last_tap = tap_clock;
    }
  }
  return false;
}

bool RunScene::_start_ride() {
  if (board_state != BoardState::Ready || !alive) return false;
  board_state = BoardState::Riding;
  ride_t = BOARD_RIDE_SECONDS;
  started = true;
  if (board) {
    board->set_position(vr::vec3(static_cast<float>(px), static_cast<float>(py + FOOT_OFFSET), 0.0f));
    board->show();
  }
  Sfx::play("board");
  _say("BOARD ride");
  return true;
}

bool RunScene::_board_takes_hit() {
  if (board_state == BoardState::Broken) return true;  // blinking: nothing hits
  if (board_state != BoardState::Riding) return false;
  board_state = BoardState::Broken;
  ride_t = 0.0;
  blink_t = BOARD_BLINK_SECONDS;
  if (board) board->hide();
  Sfx::play("hit");
  _say("BOARD broken");
  board_changed.emit(board_state, 0);
  return true;
}

void RunScene::_board_step(double dt) {
  if (board_state == BoardState::Riding) {
    ride_t = std::max(0.0, ride_t - dt);
    if (board) board->set_position(vr::vec3(static_cast<float>(px), static_cast<float>(py + FOOT_OFFSET), 0.0f));
    if (ride_t <= 0.0) {
      board_state = BoardState::Spent;
      if (board) board->hide();
    }
  } else if (board_state == BoardState::Broken) {
    blink_t = std::max(0.0, blink_t - dt);
    // Five blinks a second, then the runner is solid again.
    if (player) player->set_visible(blink_t <= 0.0 || std::fmod(blink_t, 0.2) < 0.1);
    if (blink_t <= 0.0) board_state = BoardState::Spent;
  }
  const int secs = static_cast<int>(std::ceil(ride_t));
  if (secs != board_shown_secs_ || board_state != shown_board_state_) {
    board_shown_secs_ = secs;
    shown_board_state_ = board_state;
    board_changed.emit(board_state, secs);
  }
}

}  // namespace game
