// The runner's control: keys and swipes become lane changes, jumps and rolls; the
// per-frame update moves the runner, the camera and then the world.

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/log.h"
#include "game/run/run_scene.h"
#include "game/sfx/sfx.h"

namespace game {

namespace {

vr::vec3 at(double x, double y, double z) {
  return vr::vec3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
}

}  // namespace

bool RunScene::unhandled_input(const vr::InputEvent& e) {
  // Paused, nothing reaches the runner: no jump is counted and the gate stays shut.
  if (!alive || paused) return false;
  if (_board_input(e)) return true;  // a board key; a tap also goes on as a swipe
  switch (e.type) {
    case vr::InputType::Key:
      if (!e.pressed) return false;  // auto-repeats are presses too
      switch (e.key) {
        case vr::Key::Left:
        case vr::Key::A: _move(-1); return true;
        case vr::Key::Right:
        case vr::Key::D: _move(+1); return true;
        case vr::Key::Up:
        case vr::Key::W:
        case vr::Key::PadA: _jump(); return true;
        case vr::Key::Down:
        case vr::Key::S:
        case vr::Key::PadB: _roll(); return true;
        default: return false;
      }
    case vr::InputType::TouchPress:
      swipe_id = e.finger;
      swipe_start = e.position;
      return true;
    case vr::InputType::TouchRelease:
      if (e.finger != swipe_id) return false;
      swipe_id = -1;
      return true;
    case vr::InputType::TouchDrag: {
      if (e.finger != swipe_id) return false;
      const vr::vec2 d = e.position - swipe_start;
      if (glm::length(d) <= SWIPE_MIN) return true;
      if (std::fabs(d.x) > std::fabs(d.y))
        _move(d.x > 0.0f ? +1 : -1);
      else if (d.y < 0.0f)
        _jump();  // upward on screen
      else
        _roll();
      swipe_start = e.position;  // one long drag can give several commands
      return true;
    }
    case vr::InputType::PointerMove:
      return false;
  }
  return false;
}

void RunScene::_move(int dir) {
  started = true;
  lane = std::clamp(lane + dir, 0, 2);
}

void RunScene::_jump() {
  if (!alive) return;
  ++jumps;
  vr::Sfx::play("jump");
  started = true;
  if (!grounded) return;
  vy = JUMP_V;
  grounded = false;
  on_roof = false;
  roll_t = 0.0;  // a jump ends a roll
}

void RunScene::_roll() {
  started = true;
  if (grounded) roll_t = ROLL_TIME;
}

void RunScene::_say_frame() {
  char buf[160];
  std::snprintf(buf, sizeof buf, "FRAME %lld d=%lld obs=%lld pick=%lld", static_cast<long long>(frame_count),
                static_cast<long long>(distance), static_cast<long long>(live_obstacles()),
                static_cast<long long>(live_pickups()));
  line_.assign(buf);  // the reserved line keeps this free of allocation
  vr::out_line(line_);
  if (keep_lines_) lines_.push_back(line_);
}

void RunScene::process(float dt_f) {
  if (!alive || paused) return;
  const double dt = dt_f;
  tap_clock += dt;
  steps_.update(*this, speed, dt);
  ++frame_count;
  if (frame_count % 60 == 0) _say_frame();

  if (!started) {
    // Behind the start gate: run in place, nothing scrolls.
    if (player) player->play("run", dt_f, 6.0f);
    if (cam) {
      cam->set_position(vr::vec3(0.0f, 2.5f, 5.4f));
      cam->look_at(vr::vec3(0.0f, 1.25f, -3.0f));
    }
    return;
  }

  speed = std::min(MAX_SPEED, START_SPEED + SPEED_PER_METRE * distance);
  distance += speed * dt;
  px += (lane_x(lane) - px) * std::min(1.0, LANE_SLIDE_RATE * dt);
  vy += GRAVITY * dt;
  py += vy * dt;
  _update_support();
  if (on_roof) roof_distance += speed * dt;
  if (roll_t > 0.0) roll_t = std::max(0.0, roll_t - dt);

  if (player) {
    player->set_position(at(px, py + FOOT_OFFSET, 0.0));
    if (roll_t > 0.0)
      player->play("hit", dt_f, 0.0f);
    else if (!grounded)
      player->jump();
    else
      player->play("run", dt_f, static_cast<float>(speed));
  }
  _board_step(dt);
  _place_camera();
  _follow_chasers(dt);
  _move_world(dt);
  _check_hits();
  _emit_hud();
}

void RunScene::_update_support() {
  // Trains stand where the previous frame's scroll left them.
  double support = 0.0;
  on_roof = false;
  for (const Obstacle& o : obstacles) {
    if (o.kind != ObstacleKind::Train || o.lane != lane) continue;
    if (std::fabs(o.z) >= o.len / 2.0 - ROOF_EDGE) continue;
    if (py >= o.roof - ROOF_CATCH) {
      support = std::max(support, o.roof);
      on_roof = true;
    }
  }
  if (py <= support) {
    py = support;
    vy = 0.0;
    grounded = true;
  } else {
    grounded = false;
  }
}

void RunScene::_place_camera() {
  if (!cam) return;
  cam->fov = static_cast<float>(cam_fov + CAM_FOV_PER_SPEED * (speed - START_SPEED));
  cam->set_position(at(0.55 * px, cam_height + 0.35 * py, cam_dist));
  cam->look_at(at(0.8 * px, cam_look_y + 0.5 * py, cam_look_z));
}

}  // namespace game
