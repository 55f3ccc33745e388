// The run's frames: fixed steps of the rules until they have caught up with the frame,
// the sounds and lines of their events, and the picture in between the last two steps —
// the runner, the camera, the chasers, the pooled models and the stage.

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>

#include "engine/core/log.h"
#include "engine/render/label3d.h"
#include "engine/render/material.h"
#include "engine/render/shared_mesh.h"
#include "game/music/music.h"
#include "game/rig/rb_actor.h"
#include "game/run/replay.h"
#include "game/run/run_near_miss.h"
#include "game/run/run_scene.h"
#include "game/sfx/sfx.h"
#include "game/world/world_kit.h"

namespace game {

namespace {

vr::vec3 at(double x, double y, double z) {
  return vr::vec3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
}

}  // namespace

void RunScene::_say_frame() {
  const RunState& s = sim_.state();
  char buf[160];
  std::snprintf(buf, sizeof buf, "FRAME %lld d=%lld obs=%zu pick=%zu lane=%d", static_cast<long long>(frame_count_),
                static_cast<long long>(s.distance), s.obstacles.size(), s.pickups.size(), s.lane);
  line_.assign(buf);  // the reserved line keeps this free of allocation
  vr::out_line(line_);
  if (keep_lines_) lines_.push_back(line_);
}

void RunScene::process(float dt_f) {
  if (prime_frames_ > 0) _prime_pools();
  const RunState& s = sim_.state();
  if (music) music->set_intensity(Music::run_intensity(s.speed, s.started, s.alive, s.board == BoardState::Riding));
  // Under the pause overlay the figures hold still too, clips included.
  if (s.paused != figures_held_) _hold_figures(s.paused);
  if (s.paused) return;
  if (!s.alive) {
    // The rules go on for the closing in and the end; the runner falls meanwhile.
    step_time_ += std::min(static_cast<double>(dt_f), FRAME_TIME_CAP);
    while (step_time_ > 1e-7 && !s.finished) {
      _step();
      step_time_ -= PHYSICS_STEP;
    }
    _place_chasers();
    if (cheering_ && player) {
      player->set_position(at(drawn_.px, drawn_.py + FOOT_OFFSET, 0.0));
      player->set_rotation(vr::vec3(0.0f));  // facing the camera
      player->play("cheer", dt_f, 0.0f);
      return;
    }
    _crash_frame(dt_f);
    return;
  }
  const double dt = dt_f;
  tap_clock_ += dt;
  steps_.update(*this, s.speed, dt);
  ++frame_count_;
  if (frame_count_ % 60 == 0) _say_frame();

  if (!s.started || frozen_) {
    // Behind the start gate: run in place, nothing scrolls.
    _place_models(0.0);
    if (player) player->play("run", dt_f, 6.0f);
    if (cam) {
      cam->set_position(at(0.0, CAM_GATE_Y, CAM_GATE_Z));
      cam->look_at(at(0.0, CAM_GATE_LOOK_Y, CAM_GATE_LOOK_Z));
    }
    return;
  }

  // Fixed steps until the motion has caught up with the frame, the last one possibly
  // a little ahead of it; the frame then shows the state in between.
  step_time_ += std::min(dt, FRAME_TIME_CAP);
  while (step_time_ > 1e-7 && s.alive) {
    _step();
    step_time_ -= PHYSICS_STEP;
  }
  const double alpha = s.alive ? std::clamp(1.0 + step_time_ / PHYSICS_STEP, 0.0, 1.0) : 1.0;
  _present(alpha, dt_f);
  hud_changed.emit(s.score(), s.coins, s.chests);
}

void RunScene::_step() {
  const RunState& s = sim_.state();
  prev_ = Shown{s.px, s.py, s.distance};
  for (const Event& e : sim_.step()) _on_event(e);
  _step_ghost();
}

void RunScene::_on_event(const Event& e) {
  // Built once; short strings, so the lines cost no allocation.
  static const std::string LANE_LINES[3] = {"LANE 0", "LANE 1", "LANE 2"};
  static const std::string AHEAD_LINES[3][3] = {
      {"AHEAD train 0", "AHEAD train 1", "AHEAD train 2"},
      {"AHEAD barrier 0", "AHEAD barrier 1", "AHEAD barrier 2"},
      {"AHEAD beam 0", "AHEAD beam 1", "AHEAD beam 2"},
  };
  switch (e.kind) {
    case EventKind::Start:
    case EventKind::Roll: break;
    case EventKind::Lane:
      // A tag line per lane change, so a slow driver (the browser test) sees the move
      // without waiting for the next FRAME line.
      vr::out_line(LANE_LINES[std::clamp<int>(e.a, 0, 2)]);
      if (near_miss(sim_.state(), shown_lane_)) {
        Sfx::play("whoosh");
        if (music) music->near_miss();
      }
      shown_lane_ = e.a;
      break;
    case EventKind::Jump: Sfx::play("jump"); break;
    case EventKind::Land: Sfx::play("land"); break;
    case EventKind::Coin: Sfx::play("coin"); break;
    case EventKind::Chest: Sfx::play("chest"); break;
    case EventKind::Ahead:
      if (e.a >= 0 && e.a < 3 && e.b >= 0 && e.b < 3) vr::out_line(AHEAD_LINES[e.a][e.b]);
      break;
    case EventKind::Stumble: Sfx::play("stumble"); break;
    case EventKind::Warn: _light_signal(std::clamp<int>(e.b, 0, 2)); break;
    case EventKind::Caught:
    case EventKind::Crash: {
      if (player) player->play("hit", 0.016f, 0.0f);
      const auto* avatar = dynamic_cast<const RbActor*>(player);
      crash_clip_ = avatar && avatar->has_clip("crash");
      since_crash_ = 0.0;
      Sfx::play("hit");
      if (music) music->sting(Music::Sting::Crash);
      break;
    }
    case EventKind::Board: {
      const auto state = static_cast<BoardState>(e.a);
      if (state == BoardState::Riding && e.b == static_cast<int>(BOARD_RIDE_SECONDS)) {
        if (board) {
          board->set_position(at(sim_.state().px, sim_.state().py + FOOT_OFFSET, 0.0));
          board->show();
        }
        Sfx::play("board");
        _say("BOARD ride");
      } else if (state == BoardState::Broken) {
        if (board) board->hide();
        Sfx::play("hit");
        _say("BOARD broken");
      } else if (state == BoardState::Spent) {
        if (board) board->hide();
        if (player) player->set_visible(true);
      }
      board_changed.emit(state, e.b);
      break;
    }
    case EventKind::Finished: {
      const RunState& s = sim_.state();
      _say_result();
      if (recorder_) recorder_->finish(sim_);
      finished.emit(s.score(), s.coins, s.distance, s.chests);
      break;
    }
  }
}

void RunScene::_say_result() {
  // The same lines as a replay's playback, so the two compare as text.
  _say(result_line(sim_));
  _say(events_line(sim_));
}

void RunScene::_present(double alpha, float dt) {
  const RunState& s = sim_.state();
  drawn_.px = prev_.px + (s.px - prev_.px) * alpha;
  drawn_.py = prev_.py + (s.py - prev_.py) * alpha;
  drawn_.distance = prev_.distance + (s.distance - prev_.distance) * alpha;
  since_gate_ += dt;

  // Riding, the soles stand on the deck.
  const double deck = s.board == BoardState::Riding ? WorldKit::BOARD_DECK_TOP : 0.0;
  if (player) player->set_position(at(drawn_.px, drawn_.py + FOOT_OFFSET + deck, 0.0));
  if (board && s.board == BoardState::Riding) board->set_position(at(drawn_.px, drawn_.py + FOOT_OFFSET, 0.0));
  // The broken board's blinking: five a second, then the runner is solid again.
  if (player && s.board == BoardState::Broken) player->set_visible(s.blink_t <= 0.0 || std::fmod(s.blink_t, 0.2) < 0.1);
  if (player && s.alive) {
    if (s.roll_t > 0.0)
      player->play("roll", dt, 0.0f);
    else if (!s.grounded)
      player->jump();
    else if (s.board == BoardState::Riding)
      player->ride(dt, _ride_lean());
    else
      player->play("run", dt, static_cast<float>(s.speed));
  }
  _place_camera();
  if (cop_rig) cop_rig->play("run", dt, static_cast<float>(s.speed));
  if (dog && kit_.dog_run_cycle) kit_.dog_run_cycle(*dog, dt, static_cast<float>(s.speed));
  _place_chasers();
  for (const StageStrip& st : stage_) {
    vr::vec3 p = st.node->position();
    p.z = static_cast<float>(stage_offset(drawn_.distance, st.period));
    st.node->set_position(p);
  }
  // Obstacles and pickups stand where the last step put them; a frame shown before
  // that step's end sees them that much further back.
  _place_models((1.0 - alpha) * PHYSICS_STEP * s.speed);
  _place_ghost(alpha, dt);
  _blink_signals(dt);
  _fade_hint();
}

void RunScene::_build_signals() {
  // A red lamp on a post beside each lane, well ahead: it blinks while a fast train comes.
  auto lamp = std::make_shared<vr::StandardMaterial>();
  lamp->albedo_color = vr::Color(1.0f, 0.16f, 0.1f);
  lamp->emission_enabled = true;
  lamp->emission = vr::Color(1.0f, 0.12f, 0.06f);
  lamp->emission_energy = 3.0f;
  auto post = std::make_shared<vr::StandardMaterial>();
  post->albedo_color = vr::Color(0.1f, 0.1f, 0.11f);
  post->roughness = 0.7f;
  for (int lane = 0; lane < 3; ++lane) {
    auto* s = add<vr::Node3D>("signal");
    s->set_position(at(lane_x(lane) + SIGNAL_SIDE, 0.0, SIGNAL_Z));
    auto* p = s->add<vr::MeshInstance3D>(vr::shared_box_mesh(vr::vec3(0.12f, 3.2f, 0.12f)), post, "SignalPost");
    p->set_position(vr::vec3(0.0f, 1.6f, 0.0f));
    auto* l = s->add<vr::MeshInstance3D>(vr::shared_box_mesh(vr::vec3(0.42f, 0.42f, 0.16f)), lamp, "SignalLamp");
    l->set_position(vr::vec3(0.0f, 3.3f, 0.0f));
    l->cast_shadow = vr::ShadowCasting::Off;
    s->hide();
    signals_[static_cast<size_t>(lane)] = s;
  }
}

void RunScene::_light_signal(int lane) {
  signal_left_[static_cast<size_t>(lane)] = FAST_WARN_SECONDS;
  Sfx::play("warn");
}

void RunScene::_blink_signals(double dt) {
  for (size_t i = 0; i < signals_.size(); ++i) {
    if (!signals_[i]) continue;
    signal_left_[i] = std::max(0.0, signal_left_[i] - dt);
    // Four blinks a second.
    signals_[i]->set_visible(signal_left_[i] > 0.0 && std::fmod(signal_left_[i], 0.25) > 0.1);
  }
}

void RunScene::_place_chasers() {
  const RunState& s = sim_.state();
  if (cops) cops->set_position(at(s.cop_x, 0.0, s.cop_z));
  if (dog) dog->set_position(at(s.dog_x, DOG_Y, s.dog_z));
}

double RunScene::stage_offset(double distance, double period) {
  if (period <= 0.0) return 0.0;
  const double o = std::fmod(distance, period);
  return o < 0.0 ? o + period : o;
}

void RunScene::_place_camera() {
  if (!cam) return;
  const RunState& s = sim_.state();
  // From the gate pose to the running pose, eased, instead of a cut.
  const double u = std::min(1.0, since_gate_ / CAM_EASE_TIME);
  const double e = u * u * (3.0 - 2.0 * u);
  const double fov = cam_fov + CAM_FOV_PER_SPEED * (s.speed - START_SPEED);  // not eased: the same at the gate
  const vr::vec3 run_pos = at(0.55 * drawn_.px, cam_height + 0.35 * drawn_.py, cam_dist);
  const vr::vec3 run_look = at(0.8 * drawn_.px, cam_look_y + 0.5 * drawn_.py, cam_look_z);
  const vr::vec3 gate_pos = at(0.0, CAM_GATE_Y, CAM_GATE_Z);
  const vr::vec3 gate_look = at(0.0, CAM_GATE_LOOK_Y, CAM_GATE_LOOK_Z);
  const float k = static_cast<float>(e);
  cam_pos_ = glm::mix(gate_pos, run_pos, k);
  cam_look_ = glm::mix(gate_look, run_look, k);
  cam->fov = static_cast<float>(fov);
  cam->set_position(cam_pos_);
  cam->look_at(cam_look_);
}

namespace {
// The dog barks as it comes up to the fallen runner, after the crash's own sting.
constexpr double BARK_AFTER_CRASH = 0.6;
}  // namespace

void RunScene::_crash_frame(float dt) {
  // The runner staggers back and falls (or plays its own crash clip), the camera shakes.
  if (since_crash_ >= CRASH_FALL_TIME + SHAKE_TIME) return;
  const double before = since_crash_;
  since_crash_ += dt;
  if (dog && before < BARK_AFTER_CRASH && since_crash_ >= BARK_AFTER_CRASH) Sfx::play("bark");
  if (player) {
    if (crash_clip_) {
      player->play("crash", dt, 0.0f);
    } else {
      const double u = std::min(1.0, since_crash_ / CRASH_FALL_TIME);
      const double fall = u * u;  // slow at first, like a body tipping over
      const double back = CRASH_STAGGER * std::sin(std::min(1.0, u * 1.6) * vr::PI * 0.5);
      player->set_position(at(drawn_.px, drawn_.py + FOOT_OFFSET, back));
      vr::vec3 r = player->rotation();
      r.x = static_cast<float>(-CRASH_FALL_ANGLE * fall);
      player->set_rotation(r);
    }
  }
  if (cam) {
    const double left = std::max(0.0, 1.0 - since_crash_ / SHAKE_TIME);
    const double a = SHAKE_SIZE * left * left;
    const double t = since_crash_;
    const vr::vec3 jolt(static_cast<float>(a * std::sin(t * 71.0)), static_cast<float>(a * 0.7 * std::sin(t * 53.0 + 1.3)),
                        0.0f);
    cam->set_position(cam_pos_ + jolt);
    cam->look_at(cam_look_ + jolt * 0.5f);
  }
}

void RunScene::_hold_figures(bool hold) {
  figures_held_ = hold;
  const vr::ProcessMode mode = hold ? vr::ProcessMode::Disabled : vr::ProcessMode::Inherit;
  for (vr::Node* n : {static_cast<vr::Node*>(player), static_cast<vr::Node*>(cops), static_cast<vr::Node*>(dog),
                      static_cast<vr::Node*>(ghost_actor_)})
    if (n) n->set_process_mode(mode);
}

void RunScene::_fade_hint() {
  if (!start_hint || !start_hint->visible()) return;
  const double left = 1.0 - std::min(1.0, since_gate_ / HINT_FADE_TIME);
  if (left <= 0.0) {
    start_hint->hide();
    return;
  }
  const float a = static_cast<float>(left);
  start_hint->set_color(vr::Color(HINT_COLOR.r, HINT_COLOR.g, HINT_COLOR.b, a));
  start_hint->set_outline(HINT_OUTLINE_PX, vr::Color(HINT_OUTLINE.r, HINT_OUTLINE.g, HINT_OUTLINE.b, HINT_OUTLINE.a * a));
}

}  // namespace game
