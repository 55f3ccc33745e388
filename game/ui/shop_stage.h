#pragma once
// ShopStage: the shop's large preview above its sheet. It shows the selected card on the
// hero (a character, the hero in an outfit, the hero dancing, the hero on a board) or
// a train by itself, in a view with its own light, and turns it as a finger drags
// sideways across it.

#include <memory>

#include "engine/scene/motion.h"
#include "engine/ui/rects.h"
#include "game/rig/actor_base.h"

namespace vr {
class Camera3D;
class Node3D;
}  // namespace vr

namespace game {

class ShopStage : public vr::Control {
 public:
  static constexpr int VIEW_W = 400, VIEW_H = 560;

  explicit ShopStage(std::string name = "Stage");

  // A figure, posed every frame: idling, or dancing dance `dance` (table order) when it
  // is 0 or more; `under` (a board) goes beneath its feet.
  void show_figure(std::unique_ptr<ActorBase> actor, int dance = -1, std::unique_ptr<vr::Node3D> under = nullptr);
  // A model seen whole (a train), framed by its size.
  void show_model(std::unique_ptr<vr::Node3D> model);
  void clear();
  bool empty() const;

  // How far it is turned, radians about the vertical.
  float turn() const { return turn_; }
  // One full turn, as a little celebration (a purchase, an item put into use).
  void spin();

  bool gui_input(const vr::InputEvent& e) override;
  void process(float dt) override;

 private:
  void _frame_figure();
  void _frame_model(const vr::Node3D& model);

  vr::TextureRect* picture_ = nullptr;
  vr::Node3D* turntable_ = nullptr;
  vr::Camera3D* camera_ = nullptr;
  ActorBase* actor_ = nullptr;
  int dance_ = -1;
  float turn_ = 0.0f;
  float turn_goal_ = 0.0f;
  bool held_ = false;
};

}  // namespace game
