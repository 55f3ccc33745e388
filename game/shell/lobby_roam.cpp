#include "game/shell/lobby_roam.h"

#include <algorithm>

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

void LobbyRoam::set_hall(std::vector<Kiosk> kiosks, std::vector<vr::Aabb> sight_blockers) {
  kiosks_ = std::move(kiosks);
  blockers_ = std::move(sight_blockers);
  near_ = SIZE_MAX;
}

bool LobbyRoam::press(int finger, vec2 at) {
  finger_ = finger;
  anchor_ = at;
  return true;
}

bool LobbyRoam::release(int finger) {
  if (finger != finger_) return false;
  finger_ = -1;
  stick_ = vec2(0.0f);
  return true;
}

bool LobbyRoam::drag(int finger, vec2 at) {
  if (finger != finger_) return false;
  vec2 v = (at - anchor_) / STICK_RADIUS;
  const float len = glm::length(v);
  if (len > 1.0f) v /= len;
  stick_ = v;
  return true;
}

bool LobbyRoam::let_go() {
  if (finger_ < 0 && stick_ == vec2(0.0f)) return false;
  finger_ = -1;
  stick_ = vec2(0.0f);
  return true;
}

LobbyRoam::Hero LobbyRoam::splash() const {
  Hero h;
  h.turn = true;
  h.face = vec3(cam_pos_.x, hero_pos_.y, cam_pos_.z);
  return h;
}

LobbyRoam::Hero LobbyRoam::fly(float e) {
  cam_pos_ = glm::mix(CAM_START_POS, follow_pos(hero_pos_), e);
  cam_look_ = glm::mix(CAM_START_LOOK, follow_look(hero_pos_), e);
  Hero h;
  h.pose = Pose::RUN;
  h.speed = FLIGHT_RUN_SPEED;
  h.turn = true;
  h.face = hero_pos_ + vec3(0, 0, -5.0f);
  return h;
}

LobbyRoam::Hero LobbyRoam::walk(float dt, vec2 keys) {
  vec2 dir = keys + stick_;
  const float len = glm::length(dir);
  if (len > 1.0f) dir /= len;

  Hero h;
  if (glm::length(dir) > DEAD_ZONE) {
    const vec3 step(dir.x, 0.0f, dir.y);
    hero_pos_ += step * (HERO_SPEED * dt);  // a partial deflection walks slower
    hero_pos_.x = std::clamp(hero_pos_.x, WALK_MIN_X, WALK_MAX_X);
    hero_pos_.z = std::clamp(hero_pos_.z, WALK_MIN_Z, WALK_MAX_Z);
    still_t_ = 0.0f;
    best_dance_ = 0.0f;  // any move ends a dance
    h.pose = Pose::RUN;
    h.speed = HERO_SPEED;  // whatever the deflection
    h.moved = true;
    h.turn = true;
    h.face = hero_pos_ + step;
  } else {
    still_t_ += dt;
    if (best_dance_ > 0.0f || still_t_ >= DANCE_AFTER) {
      best_dance_ = std::max(0.0f, best_dance_ - dt);
      // A dance is for the player: the hero turns to the camera.
      h.pose = Pose::DANCE;
      h.turn = true;
      h.face = vec3(cam_pos_.x, hero_pos_.y, cam_pos_.z);
    }
  }
  _follow(dt);
  _choose_kiosk();
  return h;
}

void LobbyRoam::come_home(bool new_best) {
  still_t_ = 0.0f;
  best_dance_ = new_best ? BEST_DANCE_SECONDS : 0.0f;
}

void LobbyRoam::fix_camera(vec3 pos, vec3 look) {
  fixed_ = true;
  fixed_pos_ = pos;
  fixed_look_ = look;
}

void LobbyRoam::_follow(float dt) {
  if (fixed_) {
    cam_pos_ = fixed_pos_;
    cam_look_ = fixed_look_;
    return;
  }
  const vec3 goal_look = follow_look(hero_pos_);
  vec3 goal_pos = follow_pos(hero_pos_);
  for (float lift : SIGHT_LIFTS) {
    const vec3 raised = goal_pos + vec3(0, lift, 0);
    if (Station::clear_fraction(goal_look, raised, blockers_, SIGHT_MARGIN) < 1.0f) continue;
    goal_pos = raised;
    break;
  }
  cam_pos_ += (goal_pos - cam_pos_) * std::min(1.0f, FOLLOW_RATE_POS * dt);
  cam_look_ += (goal_look - cam_look_) * std::min(1.0f, FOLLOW_RATE_LOOK * dt);
  // A column or kiosk between the hero and the camera: the camera comes in in front of
  // it at once (never through it), and eases back out once the view is clear.
  const float clear = Station::clear_fraction(goal_look, cam_pos_, blockers_, SIGHT_MARGIN);
  if (clear < 1.0f) cam_pos_ = goal_look + (cam_pos_ - goal_look) * std::max(clear, SIGHT_MIN_FRACTION);
}

// The nearest kiosk closer than the reach; of two at the same distance the earlier.
void LobbyRoam::_choose_kiosk() {
  float reach = KIOSK_REACH;
  near_ = SIZE_MAX;
  for (size_t i = 0; i < kiosks_.size(); ++i) {
    const float d = glm::distance(hero_pos_, kiosks_[i].position);
    if (d < reach) {
      reach = d;
      near_ = i;
    }
  }
}

}  // namespace game
