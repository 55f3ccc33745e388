// The world's side of a running frame: the chasers follow, obstacles and pickups
// scroll and recycle, the runner's lane is tested for crashes and pickups, the score
// goes to the HUD, and a crash ends the run.

#include <algorithm>
#include <cmath>

#include "engine/scene/scene_tree.h"
#include "game/run/run_scene.h"
#include "game/sfx/sfx.h"

namespace game {

void RunScene::_follow_chasers(double dt) {
  const double target = roll_t > 0.0 ? COP_Z_ROLLING : COP_Z;
  cop_z += (target - cop_z) * COP_FOLLOW_RATE * dt;  // not clamped: a slow drift
  const float side = static_cast<float>(CHASER_X_FACTOR * px);
  if (cops) cops->set_position(vr::vec3(side + static_cast<float>(COP_SIDE), 0.0f, static_cast<float>(cop_z)));
  if (cop_rig) cop_rig->play("run", static_cast<float>(dt), static_cast<float>(speed));
  if (dog) {
    dog->set_position(vr::vec3(side + static_cast<float>(DOG_SIDE), static_cast<float>(DOG_Y), static_cast<float>(DOG_BACK)));
    if (kit_.dog_run_cycle) kit_.dog_run_cycle(*dog, static_cast<float>(dt), static_cast<float>(speed));
  }
}

void RunScene::_move_world(double dt) {
  for (Obstacle& o : obstacles) {
    o.z += speed * (o.fast ? FAST_TRAIN_FACTOR : 1.0) * dt;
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
      vr::Sfx::play("coin");
    } else {
      k.node->hide();
      chests += 1;
      coins += 5;
      vr::Sfx::play("chest");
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
  vr::Sfx::play("hit");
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
