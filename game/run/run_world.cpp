// The world's side of a running frame: the chasers follow, obstacles and pickups
// scroll and recycle, the runner's lane is tested for crashes and pickups, the score
// goes to the HUD, and a crash ends the run.

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/scene/scene_tree.h"
#include "game/rig/rb_actor.h"
#include "game/run/run_scene.h"
#include "game/sfx/sfx.h"

namespace game {

void RunScene::_follow_chasers(double dt) {
  const double target = roll_t > 0.0 ? COP_Z_ROLLING : COP_Z;
  cop_z += (target - cop_z) * COP_FOLLOW_RATE * dt;  // not clamped: a slow drift
  const double follow = std::min(1.0, COP_SLIDE_RATE * dt);
  cop_x += (_guard_spot() - cop_x) * follow;
  // The dog keeps its spot left of the runner unless a train is there (a runner on a
  // roof): then it runs just clear of the train, or else at the guard's side.
  const double dog_usual = CHASER_X_FACTOR * px + DOG_SIDE;
  const double aside = TRAIN_HALF_WIDTH + COP_RADIUS;
  double dog_target = cop_x - DOG_BESIDE_COP;
  for (double x : {dog_usual, lane_x(lane) - aside, lane_x(lane) + aside})
    if (x > PLATFORM_EDGE_X && _spot_clear(x, DOG_BACK)) {
      dog_target = x;
      break;
    }
  dog_x += (dog_target - dog_x) * follow;
  if (dog_target == dog_usual && std::fabs(dog_x - dog_usual) < 0.05) dog_x = dog_usual;  // back in step
  if (cops) cops->set_position(vr::vec3(static_cast<float>(cop_x), 0.0f, static_cast<float>(cop_z)));
  if (dog) dog->set_position(vr::vec3(static_cast<float>(dog_x), static_cast<float>(DOG_Y), static_cast<float>(DOG_BACK)));
}

bool RunScene::_spot_clear(double x, double z) const {
  // A train near enough across, whose body is at that z now or will be before a chaser
  // could step aside.
  for (const Obstacle& o : obstacles) {
    if (o.kind != ObstacleKind::Train) continue;
    if (std::fabs(x - lane_x(o.lane)) >= TRAIN_HALF_WIDTH + COP_RADIUS) continue;
    const double ahead = COP_LOOKAHEAD * speed * (o.fast ? FAST_TRAIN_FACTOR : 1.0);
    const double front = o.z + o.len / 2.0, back = o.z - o.len / 2.0;
    if (front + ahead > z - COP_RADIUS && back < z + COP_RADIUS) return false;
  }
  return true;
}

double RunScene::_guard_spot() const {
  // Right of the runner as usual; else just right of the runner's own lane, or the verge.
  const double usual = CHASER_X_FACTOR * px + COP_SIDE;
  const double spots[] = {usual, lane_x(lane) + COP_BESIDE, COP_VERGE_X, lane_x(lane) - COP_BESIDE};
  for (double x : spots)
    if (x > PLATFORM_EDGE_X && _spot_clear(x, cop_z)) return x;
  return COP_VERGE_X;
}

void RunScene::_move_world(double dt) {
  for (Obstacle& o : obstacles) {
    const double front_was = o.z + o.len / 2.0;
    o.z += speed * (o.fast ? FAST_TRAIN_FACTOR : 1.0) * dt;
    if (front_was < -AHEAD_LINE_DIST && o.z + o.len / 2.0 >= -AHEAD_LINE_DIST) _say_ahead(o);
    vr::vec3 p = o.node->position();
    p.z = static_cast<float>(o.z);
    o.node->set_position(p);
  }
  const double spin = PICKUP_SPIN * dt;
  for (Pickup& k : pickups) {
    if (k.got) continue;
    k.z += speed * dt;
    if (k.kind == PickupKind::Coin) {
      CoinSlot& s = coin_slots[static_cast<size_t>(k.slot)];
      s.z = k.z;
      s.rot += spin;
      _coin_write(k.slot);
    } else {
      vr::vec3 p = k.node->position();
      p.z = static_cast<float>(k.z);
      k.node->set_position(p);
      vr::vec3 r = k.node->rotation();
      r.y += static_cast<float>(spin);
      k.node->set_rotation(r);
    }
  }

  // Keep what is still ahead of the recycle line, in order, in the same storage.
  size_t kept = 0;
  for (const Obstacle& o : obstacles) {
    if (o.z < RECYCLE_Z) {
      obstacles[kept++] = o;
    } else {
      o.node->hide();
      pool.of(o.kind).push_back(o.node);
    }
  }
  obstacles.resize(kept);

  kept = 0;
  for (const Pickup& k : pickups) {
    if (k.z < RECYCLE_Z && !k.got) {
      pickups[kept++] = k;
    } else if (k.kind == PickupKind::Coin) {
      coin_slots[static_cast<size_t>(k.slot)].used = false;
      _coin_write(k.slot);
      pool.coin.push_back(k.slot);
    } else if (!k.got) {
      k.node->hide();
      pool.chest.push_back(k.node);
    }
    // A collected chest's model is not given back.
  }
  pickups.resize(kept);

  _spawn_step(dt);
}

void RunScene::_say_ahead(const Obstacle& o) {
  if (o.lane < 0 || o.lane > 2) return;  // tunnels span every lane
  // Built once; short strings, so the lines cost no allocation.
  static const std::string LINES[3][3] = {
      {"AHEAD train 0", "AHEAD train 1", "AHEAD train 2"},
      {"AHEAD barrier 0", "AHEAD barrier 1", "AHEAD barrier 2"},
      {"AHEAD beam 0", "AHEAD beam 1", "AHEAD beam 2"},
  };
  const int kind = o.kind == ObstacleKind::Train ? 0 : o.kind == ObstacleKind::Barrier ? 1 : 2;
  vr::out_line(LINES[kind][o.lane]);
}

void RunScene::_check_hits() {
  const double body_top = roll_t > 0.0 ? BODY_TOP_ROLLING : BODY_TOP_RUNNING;
  for (const Obstacle& o : obstacles) {
    if (o.lane != lane || std::fabs(o.z) > o.len / 2.0 + HIT_REACH) continue;
    bool crash = false;
    switch (o.kind) {
      case ObstacleKind::Train: crash = py < o.roof - TRAIN_CLEARANCE; break;
      case ObstacleKind::Barrier: crash = py < BARRIER_CLEAR_Y; break;
      case ObstacleKind::Beam: crash = body_top > BEAM_GAP; break;
      case ObstacleKind::Tunnel: break;
    }
    if (crash) {
      _die();
      return;  // a crash counts before any pickup of the same frame
    }
  }
  for (Pickup& k : pickups) {
    if (k.got || k.lane != lane) continue;
    if (std::fabs(k.z) >= PICKUP_REACH_Z || std::fabs(py + PICKUP_BODY_MID - k.y) >= PICKUP_REACH_Y) continue;
    k.got = true;
    if (k.kind == PickupKind::Coin) {
      coin_slots[static_cast<size_t>(k.slot)].used = false;
      _coin_write(k.slot);  // the slot number goes back in the next scroll
      coins += 1;
      Sfx::play("coin");
    } else {
      k.node->hide();
      chests += 1;
      coins += 5;
      Sfx::play("chest");
    }
  }
}

int64_t RunScene::_score() const { return std::llround(distance) + 10 * coins + 50 * chests; }

void RunScene::_emit_hud() { hud_changed.emit(_score(), coins, chests); }

void RunScene::_die() {
  if (!alive) return;
  if (_board_takes_hit()) return;
  alive = false;
  if (vr::SceneTree* t = tree()) {
    // The guard and the dog close in on the runner.
    vr::Tween& tw = t->create_tween(this).run_while_paused();
    if (cops)
      tw.property([this](float z) {
        vr::vec3 p = cops->position();
        p.z = z;
        cops->set_position(p);
        cop_z = z;
      }, cops->position().z, COP_CLOSE_Z, CLOSE_IN_TIME);
    if (dog) {
      if (cops) tw.parallel();
      tw.property([this](float z) {
        vr::vec3 p = dog->position();
        p.z = z;
        dog->set_position(p);
      }, dog->position().z, DOG_CLOSE_Z, CLOSE_IN_TIME);
    }
  }
  if (player) player->play("hit", 0.016f, 0.0f);
  const auto* avatar = dynamic_cast<const RbActor*>(player);
  crash_clip_ = avatar && avatar->has_clip("crash");
  since_crash = 0.0;
  Sfx::play("hit");
  if (vr::SceneTree* t = tree()) {
    const int64_t final_score = _score(), final_coins = coins, final_chests = chests;
    const double final_distance = distance;
    t->create_timer(
        FINISH_DELAY,
        [this, final_score, final_coins, final_distance, final_chests] {
          finished.emit(final_score, final_coins, final_distance, final_chests);
        },
        true, this);
  }
}

}  // namespace game

namespace game {

void RunScene::_crash_frame(float dt) {
  // The runner staggers back and falls (or plays its own crash clip), the camera shakes.
  if (since_crash >= CRASH_FALL_TIME + SHAKE_TIME) return;
  since_crash += dt;
  if (player) {
    if (crash_clip_) {
      player->play("crash", dt, 0.0f);
    } else {
      const double u = std::min(1.0, since_crash / CRASH_FALL_TIME);
      const double fall = u * u;  // slow at first, like a body tipping over
      const double back = CRASH_STAGGER * std::sin(std::min(1.0, u * 1.6) * vr::PI * 0.5);
      player->set_position(vr::vec3(static_cast<float>(draw_px), static_cast<float>(draw_py + FOOT_OFFSET),
                                    static_cast<float>(back)));
      vr::vec3 r = player->rotation();
      r.x = static_cast<float>(-CRASH_FALL_ANGLE * fall);
      player->set_rotation(r);
    }
  }
  if (cam) {
    const double left = std::max(0.0, 1.0 - since_crash / SHAKE_TIME);
    const double a = SHAKE_SIZE * left * left;
    const double t = since_crash;
    const vr::vec3 jolt(static_cast<float>(a * std::sin(t * 71.0)), static_cast<float>(a * 0.7 * std::sin(t * 53.0 + 1.3)),
                        0.0f);
    cam->set_position(cam_pos_ + jolt);
    cam->look_at(cam_look_ + jolt * 0.5f);
  }
}

}  // namespace game
