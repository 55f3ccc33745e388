// Main: lobby roaming — the touch stick, the walking step with keys, the camera follow
// and the kiosk prompt.

#include <algorithm>

#include "engine/scene/scene_tree.h"
#include "game/shell/main_scene.h"
#include "game/ui/lobby_ui.h"
#include "game/world/station.h"

namespace game {

using vr::vec2;
using vr::vec3;

namespace {
// Room kept between the camera and a prop it pulls in front of (the near plane and the
// lens), and the least share of the follow distance it keeps.
constexpr float SIGHT_MARGIN = 0.3f;
constexpr float SIGHT_MIN_FRACTION = 0.05f;
// Before it pulls in, the camera tries rising over what is in the way (a planter, a
// counter): these heights above its usual place, lowest first.
constexpr float SIGHT_LIFTS[] = {0.0f, 0.5f, 1.0f, 1.5f, 2.0f};
}  // namespace

bool Main::unhandled_input(const vr::InputEvent& e) {
  if (e.type == vr::InputType::Key) return _on_key(e);
  if (state != GameState::LOBBY || !e.is_touch()) return false;
  // A sheet over the lobby keeps the hero where it is; its own buttons took their taps.
  if (ui && ui->covers_lobby()) return false;
  switch (e.type) {
    case vr::InputType::TouchPress:
      // Any finger going down takes the stick; the deflection waits for a drag.
      touch_id = e.finger;
      touch_start = e.position;
      return true;
    case vr::InputType::TouchRelease:
      if (e.finger != touch_id) return false;
      touch_id = -1;
      move_vec = vec2(0.0f);
      if (ui) ui->set_stick(move_vec, false);
      return true;
    case vr::InputType::TouchDrag: {
      if (e.finger != touch_id) return false;
      vec2 v = (e.position - touch_start) / STICK_RADIUS;
      const float len = glm::length(v);
      if (len > 1.0f) v /= len;
      move_vec = v;
      if (ui) ui->set_stick(move_vec, true);
      return true;
    }
    default: return false;
  }
}

void Main::_update_freeroam(float dt) {
  vec2 dir(0.0f);
  const bool covered = ui && ui->covers_lobby();
  if (covered && (touch_id >= 0 || move_vec != vec2(0.0f))) {
    // The stick lets go when a sheet opens under the finger.
    touch_id = -1;
    move_vec = vec2(0.0f);
    if (ui) ui->set_stick(move_vec, false);
  }
  if (const vr::SceneTree* t = covered ? nullptr : tree()) {
    const vr::KeyState& k = t->keys();
    if (k.is_pressed(vr::Key::A) || k.is_pressed(vr::Key::Left)) dir.x -= 1.0f;
    if (k.is_pressed(vr::Key::D) || k.is_pressed(vr::Key::Right)) dir.x += 1.0f;
    if (k.is_pressed(vr::Key::W) || k.is_pressed(vr::Key::Up)) dir.y -= 1.0f;
    if (k.is_pressed(vr::Key::S) || k.is_pressed(vr::Key::Down)) dir.y += 1.0f;
  }
  dir += move_vec;
  const float len = glm::length(dir);
  if (len > 1.0f) dir /= len;

  if (glm::length(dir) > DEAD_ZONE) {
    // Right on the screen is +x in the hall, up on the screen is -z (into the hall).
    const vec3 step(dir.x, 0.0f, dir.y);
    hero_pos += step * (HERO_SPEED * dt);
    hero_pos.x = std::clamp(hero_pos.x, WALK_MIN_X, WALK_MAX_X);
    hero_pos.z = std::clamp(hero_pos.z, WALK_MIN_Z, WALK_MAX_Z);
    still_t = 0.0f;
    best_dance = 0.0f;  // any move ends a dance
    if (hero) {
      hero->set_position(hero_pos);
      _face_toward(hero_pos + step);
      hero->play("run", dt, HERO_SPEED);
    }
  } else if (hero) {
    still_t += dt;
    if (best_dance > 0.0f || still_t >= DANCE_AFTER) {
      best_dance = std::max(0.0f, best_dance - dt);
      // A dance is for the player: the hero turns to the camera.
      _face_toward(vec3(cam_pos.x, hero_pos.y, cam_pos.z));
      hero->dance(dance_index(), dt);
    } else {
      hero->play("idle", dt, 0.0f);
    }
  }

  if (fixed_cam) {
    cam_pos = fixed_cam_pos;
    cam_look = fixed_cam_look;
  } else {
    const vec3 goal_look = hero_pos + vec3(0, LOOK_HEIGHT, 0);
    vec3 goal_pos = hero_pos + LOBBY_OFFSET;
    for (float lift : SIGHT_LIFTS) {
      const vec3 raised = goal_pos + vec3(0, lift, 0);
      if (Station::clear_fraction(goal_look, raised, sight_blockers_, SIGHT_MARGIN) < 1.0f) continue;
      goal_pos = raised;
      break;
    }
    cam_pos += (goal_pos - cam_pos) * std::min(1.0f, FOLLOW_RATE_POS * dt);
    cam_look += (goal_look - cam_look) * std::min(1.0f, FOLLOW_RATE_LOOK * dt);
    // A column or kiosk between the hero and the camera: the camera comes in in front of
    // it at once (never through it), and eases back out once the view is clear.
    const float clear = Station::clear_fraction(goal_look, cam_pos, sight_blockers_, SIGHT_MARGIN);
    if (clear < 1.0f) cam_pos = goal_look + (cam_pos - goal_look) * std::max(clear, SIGHT_MIN_FRACTION);
  }
  _place_camera(cam_pos, cam_look);

  _check_kiosks();
}

int Main::dance_index() const {
  const std::string id = data_->equipped_id("dances");
  int i = 0;
  for (const auto& e : data_->DANCES) {
    if (e.id == id) return i;
    ++i;
  }
  return 0;
}

void Main::_check_kiosks() {
  float reach = KIOSK_REACH;
  size_t best = kiosk_nodes.size();
  for (size_t i = 0; i < kiosk_nodes.size(); ++i) {
    const float d = glm::distance(hero_pos, kiosk_nodes[i]->position());
    if (d < reach) {
      reach = d;
      best = i;
    }
  }
  // Ids and titles were copied at start-up, so the steady frame does not allocate.
  if (best < kiosk_titles_.size()) {
    if (near_kiosk != kiosk_titles_[best]) near_kiosk = kiosk_titles_[best];
    if (near_kiosk_id != kiosk_ids_[best]) near_kiosk_id = kiosk_ids_[best];
  } else {
    near_kiosk.clear();
    near_kiosk_id.clear();
  }
  if (ui) ui->set_prompt(near_kiosk_id, near_kiosk);
}

}  // namespace game
