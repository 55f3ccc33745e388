// The world's side of a step: the chasers take their places, obstacles and pickups
// scroll toward the runner and go back to their pools once past, and obstacles coming
// into view are announced.

#include <algorithm>
#include <cmath>

#include "game/run/run_sim.h"

namespace game {

void RunSim::_follow_chasers(double h) {
  // A stumble brings the guard close for its window; a roll a little closer; otherwise he
  // drops back slowly.
  const double target = s_.stumble_t > 0.0 ? COP_Z_STUMBLED : s_.roll_t > 0.0 ? COP_Z_ROLLING : COP_Z;
  const double rate = s_.stumble_t > 0.0 ? COP_CLOSE_RATE : COP_FOLLOW_RATE;
  s_.cop_z += (target - s_.cop_z) * rate * h;  // not clamped: a slow drift
  const double follow = std::min(1.0, COP_SLIDE_RATE * h);
  // Mostly no train is anywhere near the chasers: their usual spots are clear.
  const double near_z = std::min(s_.cop_z, DOG_BACK) - COP_RADIUS, far_z = std::max(s_.cop_z, DOG_BACK) + COP_RADIUS;
  bool trains_near = false;
  for (const Obstacle& o : s_.obstacles)
    if ((o.kind == ObstacleKind::Train || o.kind == ObstacleKind::Ramp) &&
        o.z + o.len / 2.0 + COP_LOOKAHEAD * s_.speed * FAST_TRAIN_FACTOR > near_z && o.z - o.len / 2.0 < far_z) {
      trains_near = true;
      break;
    }
  auto clear = [&](double x, double z) { return !trains_near || _spot_clear(x, z); };
  // Right of the runner as usual; else just right of the runner's own lane, or the verge.
  const double guard_spots[] = {CHASER_X_FACTOR * s_.px + COP_SIDE, lane_x(s_.lane) + COP_BESIDE, COP_VERGE_X,
                                lane_x(s_.lane) - COP_BESIDE};
  double guard_target = COP_VERGE_X;
  for (double x : guard_spots)
    if (x > PLATFORM_EDGE_X && clear(x, s_.cop_z)) {
      guard_target = x;
      break;
    }
  s_.cop_x += (guard_target - s_.cop_x) * follow;
  // The dog keeps its spot left of the runner unless a train is there (a runner on a
  // roof): then it runs just clear of the train, or else at the guard's side.
  const double dog_usual = CHASER_X_FACTOR * s_.px + DOG_SIDE;
  const double aside = TRAIN_HALF_WIDTH + COP_RADIUS;
  double dog_target = s_.cop_x - DOG_BESIDE_COP;
  for (double x : {dog_usual, lane_x(s_.lane) - aside, lane_x(s_.lane) + aside})
    if (x > PLATFORM_EDGE_X && clear(x, DOG_BACK)) {
      dog_target = x;
      break;
    }
  s_.dog_x += (dog_target - s_.dog_x) * follow;
  if (dog_target == dog_usual && std::fabs(s_.dog_x - dog_usual) < 0.05) s_.dog_x = dog_usual;  // back in step
}

bool RunSim::_spot_clear(double x, double z) const {
  // A train near enough across, whose body is at that z now or will be before a chaser
  // could step aside.
  for (const Obstacle& o : s_.obstacles) {
    if ((o.kind != ObstacleKind::Train && o.kind != ObstacleKind::Ramp) || o.lane < 0) continue;
    const double ahead = COP_LOOKAHEAD * s_.speed * (o.fast ? FAST_TRAIN_FACTOR : 1.0);
    const double front = o.z + o.len / 2.0, back = o.z - o.len / 2.0;
    if (front + ahead <= z - COP_RADIUS || back >= z + COP_RADIUS) continue;  // not there, nor soon
    const double half = o.kind == ObstacleKind::Train ? TRAIN_HALF_WIDTH : RAMP_HALF_WIDTH;
    if (std::fabs(x - lane_x(o.lane)) < half + COP_RADIUS) return false;
  }
  return true;
}

void RunSim::move_world(double dt) {
  for (Obstacle& o : s_.obstacles) {
    const double front_was = o.z + o.len / 2.0;
    o.z += s_.speed * (o.fast ? FAST_TRAIN_FACTOR : 1.0) * dt;
    if (front_was < -AHEAD_LINE_DIST && o.z + o.len / 2.0 >= -AHEAD_LINE_DIST) _say_ahead(o);
    if (o.fast && !o.warned &&
        -(o.z + o.len / 2.0 + HIT_REACH) <= FAST_WARN_SECONDS * s_.speed * FAST_TRAIN_FACTOR) {
      o.warned = true;
      _raise(EventKind::Warn, static_cast<int>(o.kind), o.lane);
    }
  }
  const double spin = PICKUP_SPIN * dt, dz = s_.speed * dt;
  bool passed = false;  // something reached the recycle line or was collected
  for (Pickup& k : s_.pickups) {
    if (k.got) {
      passed = true;
      continue;
    }
    k.z += dz;
    passed = passed || k.z >= RECYCLE_Z;
    if (k.kind == PickupKind::Chest) s_.chest_turn[static_cast<size_t>(k.model)] += static_cast<float>(spin);
  }
  s_.spin_clock += dt;  // every coin turns with it

  // Keep what is still ahead of the recycle line, in order, in the same storage; most
  // steps nothing has reached it.
  size_t kept = 0;
  for (const Obstacle& o : s_.obstacles) {
    if (o.z < RECYCLE_Z) {
      if (&s_.obstacles[kept] != &o) s_.obstacles[kept] = o;
      ++kept;
    } else {
      s_.pool.give_back(o.kind, o.model);
    }
  }
  s_.obstacles.resize_down(kept);

  if (passed) {
    kept = 0;
    for (const Pickup& k : s_.pickups) {
      if (k.z < RECYCLE_Z && !k.got) {
        if (&s_.pickups[kept] != &k) s_.pickups[kept] = k;
        ++kept;
      } else if (k.kind == PickupKind::Coin) {
        _free_coin(k.model);
      } else if (!k.got) {
        s_.pool.chest.push_back(static_cast<int8_t>(k.model));
      }
      // A collected chest's model is not given back.
    }
    s_.pickups.resize_down(kept);
  }

  _spawn_step(dt);
}

void RunSim::_say_ahead(const Obstacle& o) {
  if (o.lane < 0 || o.lane > 2 || o.kind == ObstacleKind::Ramp) return;  // tunnels span every lane
  _raise(EventKind::Ahead, static_cast<int>(o.kind), o.lane);
}

}  // namespace game
