#include "game/shell/lobby_roam.h"

#include <algorithm>

#include "game/shell/kiosk_views.h"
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
// The camera keeps the hero's knees in sight as well as its head, so a planter before
// the camera does not fill the bottom of the screen.
constexpr float KNEE_HEIGHT = 0.4f;
}  // namespace

void LobbyRoam::set_hall(std::vector<Kiosk> kiosks, std::vector<vr::Aabb> sight_blockers,
                         std::vector<vr::Aabb> furniture) {
  kiosks_ = std::move(kiosks);
  blockers_ = std::move(sight_blockers);
  furniture_ = std::move(furniture);
  near_ = SIZE_MAX;
  framed_ = SIZE_MAX;
}

vec3 LobbyRoam::off_furniture(vec3 p) const {
  // Out of each box by the shortest way; twice, for a corner where two boxes meet.
  for (int pass = 0; pass < 2; ++pass)
    for (const vr::Aabb& b : furniture_) {
      const float x0 = b.min.x - HERO_RADIUS, x1 = b.max.x + HERO_RADIUS;
      const float z0 = b.min.z - HERO_RADIUS, z1 = b.max.z + HERO_RADIUS;
      if (p.x <= x0 || p.x >= x1 || p.z <= z0 || p.z >= z1) continue;
      const float out[] = {p.x - x0, x1 - p.x, p.z - z0, z1 - p.z};
      int way = 0;
      for (int i = 1; i < 4; ++i)
        if (out[i] < out[way]) way = i;
      if (way == 0) p.x = x0;
      if (way == 1) p.x = x1;
      if (way == 2) p.z = z0;
      if (way == 3) p.z = z1;
    }
  return p;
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
    hero_pos_ = off_furniture(hero_pos_);
    still_t_ = 0.0f;
    framed_ = SIZE_MAX;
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
  vec3 goal_pos, goal_look;
  float rate_pos = FOLLOW_RATE_POS, rate_look = FOLLOW_RATE_LOOK;
  _goal(goal_pos, goal_look, rate_pos, rate_look);
  cam_pos_ += (goal_pos - cam_pos_) * std::min(1.0f, rate_pos * dt);
  cam_look_ += (goal_look - cam_look_) * std::min(1.0f, rate_look * dt);
  // A column or kiosk between the hero and the camera: the camera comes in in front of
  // it at once (never through it), and eases back out once the view is clear.
  const float clear = Station::clear_fraction(goal_look, cam_pos_, blockers_, SIGHT_MARGIN);
  if (clear < 1.0f) cam_pos_ = goal_look + (cam_pos_ - goal_look) * std::max(clear, SIGHT_MIN_FRACTION);
}

void LobbyRoam::_goal(vec3& goal_pos, vec3& goal_look, float& rate_pos, float& rate_look) {
  // Stopped before a kiosk for a moment: the camera frames the kiosk with the hero.
  if (near_ < kiosks_.size() && still_t_ >= FRAME_AFTER && best_dance_ <= 0.0f) {
    if (framed_ != near_) {
      framed_ = near_;
      kiosk_framing(*this, near_, hero_pos_, frame_pos_, frame_look_);
    }
    goal_pos = frame_pos_;
    goal_look = frame_look_;
    rate_pos = FRAME_RATE_POS;
    rate_look = FRAME_RATE_LOOK;
    return;
  }
  goal_look = follow_look(hero_pos_);
  goal_pos = follow_pos(hero_pos_);
  const vec3 knees = hero_pos_ + vec3(0.0f, KNEE_HEIGHT, 0.0f);
  for (float lift : SIGHT_LIFTS) {
    const vec3 raised = goal_pos + vec3(0, lift, 0);
    if (Station::clear_fraction(goal_look, raised, blockers_, SIGHT_MARGIN) < 1.0f) continue;
    if (Station::clear_fraction(knees, raised, blockers_, SIGHT_MARGIN) < 1.0f) continue;
    goal_pos = raised;
    break;
  }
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
