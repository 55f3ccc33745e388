// Main: the start-up that puts the splash on screen first. The interface comes up at
// once over an empty view (the world and its camera hidden, so the first frames draw
// only the 2D layer); the lobby's world is then built one piece a frame while the
// splash's bar fills, and shown whole once it stands.

#include "game/shell/main_scene.h"
#include "game/ui/lobby_ui.h"

namespace game {

void Main::setup_splash_first() {
  _setup_first();
  lobby_.root->hide();
  lobby_.cam->hide();
  pending_pieces_ = _world_pieces();
  next_piece_ = 0;
  loading_ = true;
  if (ui_) ui_->show_loading(0.0f);
}

void Main::_load_next_piece() {
  if (!loading_) return;
  // The first frame shows the splash alone; each later one builds one piece.
  if (!first_frame_passed_) {
    first_frame_passed_ = true;
    return;
  }
  if (next_piece_ < pending_pieces_.size()) {
    pending_pieces_[next_piece_++]();
    // The last share of the bar is the world's first frame.
    const float done = static_cast<float>(next_piece_) / static_cast<float>(pending_pieces_.size() + 1);
    if (ui_) ui_->show_loading(done);
    return;
  }
  loading_ = false;
  pending_pieces_.clear();
  _show_world();
}

}  // namespace game
