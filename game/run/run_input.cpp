// The player's input: keys and swipes become the rules' commands (lane changes, jumps,
// rolls), and the board's key or a double tap its ride. Commands given from outside (the
// shell, capture modes) go the same way, so a replay holds them all.

#include <cmath>

#include "game/run/replay.h"
#include "game/run/run_scene.h"

namespace game {

void RunScene::give(Command c) {
  if (recorder_) recorder_->add(sim_, c);
  sim_.command(c);
}

bool RunScene::unhandled_input(const vr::InputEvent& e) {
  // Paused, nothing reaches the runner: no jump is counted and the gate stays shut.
  const RunState& s = sim_.state();
  if (!s.alive || s.paused) return false;
  if (_board_input(e)) return true;  // a board key; a tap also goes on as a swipe
  switch (e.type) {
    case vr::InputType::Key: {
      if (!e.pressed) return false;
      Command c;
      switch (e.key) {
        case vr::Key::Left:
        case vr::Key::A: c = Command::Left; break;
        case vr::Key::Right:
        case vr::Key::D: c = Command::Right; break;
        case vr::Key::Up:
        case vr::Key::W:
        case vr::Key::PadA: c = Command::Jump; break;
        case vr::Key::Down:
        case vr::Key::S:
        case vr::Key::PadB: c = Command::Roll; break;
        default: return false;
      }
      // One press, one command: a held key's auto-repeats give nothing more.
      if (!e.echo) give(c);
      return true;
    }
    case vr::InputType::TouchPress:
      swipe_id_ = e.finger;
      swipe_start_ = e.position;
      swipe_done_ = false;
      return true;
    case vr::InputType::TouchRelease:
      if (e.finger != swipe_id_) return false;
      swipe_id_ = -1;
      return true;
    case vr::InputType::TouchDrag: {
      if (e.finger != swipe_id_) return false;
      if (swipe_done_) return true;  // one gesture, one command, however far it goes on
      const vr::vec2 d = e.position - swipe_start_;
      if (glm::length(d) <= SWIPE_MIN) return true;
      if (std::fabs(d.x) > std::fabs(d.y))
        give(d.x > 0.0f ? Command::Right : Command::Left);
      else if (d.y < 0.0f)
        give(Command::Jump);  // upward on screen
      else
        give(Command::Roll);
      swipe_done_ = true;
      return true;
    }
    case vr::InputType::PointerMove:
      return false;
  }
  return false;
}

bool RunScene::_board_input(const vr::InputEvent& e) {
  if (sim_.state().board != BoardState::Ready) return false;
  if (e.type == vr::InputType::Key) {
    if (!e.pressed || e.echo || (e.key != BOARD_KEY && e.key != BOARD_PAD_KEY)) return false;
    give(Command::Board);
    return true;
  }
  // A tap is a touch that lets go near where it went down; a swipe is no tap.
  if (e.type == vr::InputType::TouchPress) {
    tap_from_ = e.position;
  } else if (e.type == vr::InputType::TouchRelease) {
    if (glm::length(e.position - tap_from_) > BOARD_TAP_SLOP) {
      last_tap_ = -1.0;
    } else if (last_tap_ >= 0.0 && tap_clock_ - last_tap_ <= BOARD_DOUBLE_TAP) {
      give(Command::Board);
      last_tap_ = -1.0;
    } else {
      last_tap_ = tap_clock_;
    }
  }
  return false;
}

}  // namespace game
