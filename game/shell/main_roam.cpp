// Main: the roaming model's input and output — touches and held keys in; the hero's
// pose, the lobby camera and the kiosk prompt out.

#include "engine/scene/scene_tree.h"
#include "game/shell/main_scene.h"
#include "game/ui/lobby_ui.h"

namespace game {

using vr::vec2;
using vr::vec3;

bool Main::unhandled_input(const vr::InputEvent& e) {
  if (e.type == vr::InputType::Key) return _on_key(e);
  return _on_touch(e);
}

bool Main::_on_touch(const vr::InputEvent& e) {
  if (flow_.state() != GameState::LOBBY || !e.is_touch()) return false;
  // A sheet over the lobby keeps the hero where it is; its own buttons took their taps.
  if (ui_ && ui_->covers_lobby()) return false;
  switch (e.type) {
    case vr::InputType::TouchPress: return roam_.press(e.finger, e.position);
    case vr::InputType::TouchRelease:
      if (!roam_.release(e.finger)) return false;
      if (ui_) ui_->set_stick(roam_.stick(), false);
      return true;
    case vr::InputType::TouchDrag:
      if (!roam_.drag(e.finger, e.position)) return false;
      if (ui_) ui_->set_stick(roam_.stick(), true);
      return true;
    default: return false;
  }
}

void Main::_roam(float dt) {
  const bool covered = ui_ && ui_->covers_lobby();
  // The stick lets go when a sheet opens under the finger.
  if (covered && roam_.let_go() && ui_) ui_->set_stick(roam_.stick(), false);
  vec2 keys(0.0f);
  if (const vr::SceneTree* t = covered ? nullptr : tree()) {
    const vr::KeyState& k = t->keys();
    if (k.is_pressed(vr::Key::A) || k.is_pressed(vr::Key::Left)) keys.x -= 1.0f;
    if (k.is_pressed(vr::Key::D) || k.is_pressed(vr::Key::Right)) keys.x += 1.0f;
    if (k.is_pressed(vr::Key::W) || k.is_pressed(vr::Key::Up)) keys.y -= 1.0f;
    if (k.is_pressed(vr::Key::S) || k.is_pressed(vr::Key::Down)) keys.y += 1.0f;
  }
  _pose_hero(roam_.walk(dt, keys), dt);
  _place_camera();
  const LobbyRoam::Kiosk& k = roam_.kiosk_in_reach();
  if (ui_) ui_->set_prompt(k.id, k.title);
}

void Main::_pose_hero(const LobbyRoam::Hero& h, float dt) {
  ActorBase* hero = lobby_.hero;
  if (!hero) return;
  if (h.moved) hero->set_position(roam_.hero_pos());
  if (h.turn) _face_toward(h.face);
  switch (h.pose) {
    case LobbyRoam::Pose::IDLE: hero->play("idle", dt, 0.0f); break;
    case LobbyRoam::Pose::RUN: hero->play("run", dt, h.speed); break;
    case LobbyRoam::Pose::DANCE: hero->dance(_dance_index(), dt); break;
  }
}

// The hero shows its face to the player: its front (local +z) toward the point.
void Main::_face_toward(vec3 point) {
  ActorBase* hero = lobby_.hero;
  if (!hero) return;
  const vec3 p = hero->position();
  hero->turn_toward(vec3(2.0f * p.x - point.x, p.y, 2.0f * p.z - point.z));
}

int Main::_dance_index() const {
  const std::string id = data_->equipped_id("dances");
  int i = 0;
  for (const auto& e : data_->DANCES) {
    if (e.id == id) return i;
    ++i;
  }
  return 0;
}

}  // namespace game
