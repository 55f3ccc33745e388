// The board's model: the equipped board from the scenery kit, built beside the runner and
// kept under its soles while the ride lasts; the rider leans into lane changes on it.

#include <algorithm>

#include "game/run/run_scene.h"

namespace game {

void RunScene::_build_board() {
  const std::string id = data_.equipped_id("boards");
  if (id.empty() || id == "none" || !data_.BOARDS.has(id)) return;
  has_board_ = true;
  if (!kit_.make_board) return;
  // Beside the runner rather than under it, so merging the figure never takes it in;
  // the ride keeps it under the runner's soles.
  std::unique_ptr<vr::Node3D> model = kit_.make_board(id);
  model->set_name("Board");
  board = add_child(std::move(model));
  board->hide();
}

float RunScene::_ride_lean() const {
  // Into the turn while sliding over to a lane; the runner faces -z, so its own +x side
  // is the world's -x.
  const double gap = lane_x(sim_.state().lane) - drawn_.px;
  return static_cast<float>(std::clamp(-gap / RIDE_LEAN_GAP, -1.0, 1.0));
}

}  // namespace game
