#include "game/ui/shop_stage.h"

#include <cmath>

#include "engine/render/camera.h"
#include "engine/render/sub_viewport.h"
#include "engine/scene/node3d.h"
#include "game/ui/ui_core.h"

namespace game {

namespace {
// A drag across the whole stage turns the figure a little over once round.
constexpr float TURN_PER_PIXEL = 0.016f;
// The figure follows the finger closely, and settles softly when let go.
constexpr float FOLLOW_RATE = 14.0f;
// Seen a little from the right and above, as a shop window shows a mannequin.
constexpr float REST_TURN = 0.35f;
}  // namespace

ShopStage::ShopStage(std::string name) : vr::Control(std::move(name)) {
  mouse_filter = vr::MouseFilter::Stop;
  auto pic = UICore::portrait_view(nullptr, VIEW_W, VIEW_H);
  pic->set_name("StageView");
  pic->set_anchors_and_offsets_preset(vr::Preset::FullRect);
  pic->custom_minimum_size = vr::vec2(0.0f);
  auto* view = pic->find_child_as<vr::SubViewport>("PortraitView");
  // The figure moves: the view draws every frame while the stage shows.
  view->update_every_frame = true;
  camera_ = view->find_child_as<vr::Camera3D>("PortraitCamera");
  turntable_ = view->add<vr::Node3D>("Turntable");
  picture_ = add_child(std::move(pic));
  turn_ = turn_goal_ = REST_TURN;
}

bool ShopStage::empty() const { return turntable_->child_count() == 0; }

void ShopStage::clear() {
  actor_ = nullptr;
  for (size_t i = turntable_->child_count(); i-- > 0;) turntable_->remove_child(turntable_->child(i));
}

void ShopStage::show_figure(std::unique_ptr<ActorBase> actor, int dance, std::unique_ptr<vr::Node3D> under) {
  clear();
  dance_ = dance;
  float lift = 0.0f;
  if (under) {
    // The figure stands on the board's deck.
    lift = UICore::model_bounds(*under).max.y;
    turntable_->add_child(std::move(under));
  }
  actor->set_position(vr::vec3(0.0f, lift, 0.0f));
  actor->play("idle", 0.016f, 0.0f);
  actor_ = turntable_->add_child(std::move(actor));
  turn_goal_ = turn_;
  _frame_figure();
}

void ShopStage::show_model(std::unique_ptr<vr::Node3D> model) {
  clear();
  dance_ = -1;
  _frame_model(*model);
  turntable_->add_child(std::move(model));
}

void ShopStage::_frame_figure() {
  // The whole figure and a little of the floor, a touch closer than the cards'.
  camera_->fov = 34.0f;
  camera_->set_position(vr::vec3(0.0f, 1.05f, 3.9f));
  camera_->look_at(vr::vec3(0.0f, 0.95f, 0.0f));
}

void ShopStage::_frame_model(const vr::Node3D& model) {
  UICore::frame_bounds(*camera_, UICore::model_bounds(model), static_cast<float>(VIEW_W) / VIEW_H, 0.0f, 0.22f);
}

void ShopStage::spin() { turn_goal_ += 6.2831853f; }

bool ShopStage::gui_input(const vr::InputEvent& e) {
  if (!e.is_touch()) return false;
  if (e.type == vr::InputType::TouchPress) held_ = true;
  if (e.type == vr::InputType::TouchDrag && held_) turn_goal_ += e.relative.x * TURN_PER_PIXEL;
  if (e.type == vr::InputType::TouchRelease) held_ = false;
  return true;
}

void ShopStage::process(float dt) {
  turn_ += (turn_goal_ - turn_) * std::min(1.0f, FOLLOW_RATE * dt);
  turntable_->set_rotation(vr::vec3(0.0f, turn_, 0.0f));
  if (!actor_ || !is_visible_in_tree()) return;
  if (dance_ >= 0)
    actor_->dance(dance_, dt);
  else
    actor_->play("idle", dt, 0.0f);
}

}  // namespace game
