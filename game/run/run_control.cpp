// The runner's control: keys and swipes become lane changes, jumps and rolls; the
// per-frame update moves the runner, the camera and then the world.

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/log.h"
#include "engine/render/label3d.h"
#include "game/run/run_scene.h"
#include "game/sfx/sfx.h"
#include "game/world/world_kit.h"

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
      swipe_done = false;
      return true;
    case vr::InputType::TouchRelease:
      if (e.finger != swipe_id) return false;
      swipe_id = -1;
      return true;
    case vr::InputType::TouchDrag: {
      if (e.finger != swipe_id) return false;
      if (swipe_done) return true;  // one gesture, one command, however far it goes on
      const vr::vec2 d = e.position - swipe_start;
      if (glm::length(d) <= SWIPE_MIN) return true;
      if (std::fabs(d.x) > std::fabs(d.y))
        _move(d.x > 0.0f ? +1 : -1);
      else if (d.y < 0.0f)
        _jump();  // upward on screen
      else
        _roll();
      swipe_done = true;
      return true;
    }
    case vr::InputType::PointerMove:
      return false;
  }
  return false;
}

void RunScene::_move(int dir) {
  started = true;
  const int to = std::clamp(lane + dir, 0, 2);
  if (to == lane) return;
  lane = to;
  // A tag line per lane change, so a slow driver (the browser test) sees the move
  // without waiting for the next FRAME line. Short strings: no allocation.
  static const std::string LANE_LINES[3] = {"LANE 0", "LANE 1", "LANE 2"};
  vr::out_line(LANE_LINES[lane]);
}

void RunScene::_jump() {
  if (!alive) return;
  ++jumps;
  Sfx::play("jump");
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
  std::snprintf(buf, sizeof buf, "FRAME %lld d=%lld obs=%lld pick=%lld lane=%d", static_cast<long long>(frame_count),
                static_cast<long long>(distance), static_cast<long long>(live_obstacles()),
                static_cast<long long>(live_pickups()), lane);
  line_.assign(buf);  // the reserved line keeps this free of allocation
  vr::out_line(line_);
  if (keep_lines_) lines_.push_back(line_);
}

void RunScene::process(float dt_f) {
  if (prime_frames_ > 0) _prime_pools();
  // Under the pause overlay the figures hold still too, clips included.
  if (paused != figures_held_) _hold_figures(paused);
  if (paused) return;
  if (!alive) {
    _crash_frame(dt_f);
    return;
  }
  const double dt = dt_f;
  tap_clock += dt;
  steps_.update(*this, speed, dt);
  ++frame_count;
  if (frame_count % 60 == 0) _say_frame();

  if (!started) {
    // Behind the start gate: run in place, nothing scrolls.
    if (player) player->play("run", dt_f, 6.0f);
    if (cam) {
      cam->set_position(at(0.0, CAM_GATE_Y, CAM_GATE_Z));
      cam->look_at(at(0.0, CAM_GATE_LOOK_Y, CAM_GATE_LOOK_Z));
    }
    return;
  }

  // Fixed steps until the motion has caught up with the frame, the last one possibly
  // a little ahead of it; the frame then shows the state in between.
  step_time += std::min(dt, FRAME_TIME_CAP);
  while (step_time > 1e-7 && alive) {
    _step(PHYSICS_STEP);
    step_time -= PHYSICS_STEP;
  }
  const double alpha = alive ? std::clamp(1.0 + step_time / PHYSICS_STEP, 0.0, 1.0) : 1.0;
  _present(alpha, dt_f);
  _emit_hud();
}

void RunScene::_step(double h) {
  prev_px = px;
  prev_py = py;
  prev_distance = distance;
  ++steps_taken;
  speed = std::min(MAX_SPEED, START_SPEED + SPEED_PER_METRE * distance);
  distance += speed * h;
  px += (lane_x(lane) - px) * std::min(1.0, LANE_SLIDE_RATE * h);
  vy += GRAVITY * h;
  py += vy * h;
  const bool was_grounded = grounded;
  _update_support();
  if (grounded && !was_grounded) Sfx::play("land");
  if (on_roof) roof_distance += speed * h;
  if (roll_t > 0.0) roll_t = std::max(0.0, roll_t - h);
  _board_step(h);
  _follow_chasers(h);
  _move_world(h);
  _check_hits();
}

void RunScene::_present(double alpha, float dt) {
  draw_px = prev_px + (px - prev_px) * alpha;
  draw_py = prev_py + (py - prev_py) * alpha;
  draw_distance = prev_distance + (distance - prev_distance) * alpha;
  since_gate += dt;

  // Riding, the soles stand on the deck.
  const double deck = board_state == BoardState::Riding ? WorldKit::BOARD_DECK_TOP : 0.0;
  if (player) player->set_position(at(draw_px, draw_py + FOOT_OFFSET + deck, 0.0));
  if (board && board_state == BoardState::Riding) board->set_position(at(draw_px, draw_py + FOOT_OFFSET, 0.0));
  if (player && alive) {
    if (roll_t > 0.0)
      player->play("hit", dt, 0.0f);
    else if (!grounded)
      player->jump();
    else
      player->play("run", dt, static_cast<float>(speed));
  }
  _place_camera(dt);
  if (cop_rig) cop_rig->play("run", dt, static_cast<float>(speed));
  if (dog && kit_.dog_run_cycle) kit_.dog_run_cycle(*dog, dt, static_cast<float>(speed));
  for (const StageStrip& s : stage) {
    vr::vec3 p = s.node->position();
    p.z = static_cast<float>(stage_offset(draw_distance, s.period));
    s.node->set_position(p);
  }
  // Obstacles and pickups stand where the last step put them; a frame shown before
  // that step's end sees them that much further back.
  const double back = (1.0 - alpha) * PHYSICS_STEP * speed;
  if (back > 1e-9) {
    for (const Obstacle& o : obstacles) {
      vr::vec3 p = o.node->position();
      p.z = static_cast<float>(o.z - back * (o.fast ? FAST_TRAIN_FACTOR : 1.0));
      o.node->set_position(p);
    }
    for (const Pickup& k : pickups) {
      if (k.got) continue;
      if (k.kind == PickupKind::Coin) {
        _coin_write(k.slot, -back);
      } else {
        vr::vec3 p = k.node->position();
        p.z = static_cast<float>(k.z - back);
        k.node->set_position(p);
      }
    }
  }
  _fade_hint();
}

double RunScene::stage_offset(double distance, double period) {
  if (period <= 0.0) return 0.0;
  const double o = std::fmod(distance, period);
  return o < 0.0 ? o + period : o;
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

void RunScene::_place_camera(float) {
  if (!cam) return;
  // From the gate pose to the running pose, eased, instead of a cut.
  const double u = std::min(1.0, since_gate / CAM_EASE_TIME);
  const double e = u * u * (3.0 - 2.0 * u);
  const double fov = cam_fov + CAM_FOV_PER_SPEED * (speed - START_SPEED);  // not eased: the same at the gate
  const vr::vec3 run_pos = at(0.55 * draw_px, cam_height + 0.35 * draw_py, cam_dist);
  const vr::vec3 run_look = at(0.8 * draw_px, cam_look_y + 0.5 * draw_py, cam_look_z);
  const vr::vec3 gate_pos = at(0.0, CAM_GATE_Y, CAM_GATE_Z);
  const vr::vec3 gate_look = at(0.0, CAM_GATE_LOOK_Y, CAM_GATE_LOOK_Z);
  const float k = static_cast<float>(e);
  cam_pos_ = glm::mix(gate_pos, run_pos, k);
  cam_look_ = glm::mix(gate_look, run_look, k);
  cam->fov = static_cast<float>(fov);
  cam->set_position(cam_pos_);
  cam->look_at(cam_look_);
}

void RunScene::_prime_pools() {
  // The first frames draw every pooled model once, deep under the track where the
  // ground hides it, so that no model is first uploaded in the middle of the run.
  const bool first = prime_frames_ == PRIME_FRAMES;
  --prime_frames_;
  for (std::vector<vr::Node3D*>* stack : {&pool.train, &pool.barrier, &pool.beam, &pool.tunnel, &pool.chest})
    for (vr::Node3D* n : *stack) {
      if (first) {
        n->set_position(at(0.0, PRIME_Y, PRIME_Z));
        n->show();
      } else if (prime_frames_ == 0) {
        n->hide();
      }
    }
}

void RunScene::_hold_figures(bool hold) {
  figures_held_ = hold;
  const vr::ProcessMode mode = hold ? vr::ProcessMode::Disabled : vr::ProcessMode::Inherit;
  for (vr::Node* n : {static_cast<vr::Node*>(player), static_cast<vr::Node*>(cops), static_cast<vr::Node*>(dog)})
    if (n) n->set_process_mode(mode);
}

void RunScene::_fade_hint() {
  if (!start_hint || !start_hint->visible()) return;
  const double left = 1.0 - std::min(1.0, since_gate / HINT_FADE_TIME);
  if (left <= 0.0) {
    start_hint->hide();
    return;
  }
  const float a = static_cast<float>(left);
  start_hint->set_color(vr::Color(HINT_COLOR.r, HINT_COLOR.g, HINT_COLOR.b, a));
  start_hint->set_outline(HINT_OUTLINE_PX, vr::Color(HINT_OUTLINE.r, HINT_OUTLINE.g, HINT_OUTLINE.b, HINT_OUTLINE.a * a));
}

}  // namespace game
