// The world's side of a step: the chasers take their places, obstacles and pickups
// scroll toward the runner and go back to their pools once past, and obstacles coming
// into view are announced.

#include <algorithm>
#include <cmath>

#include "game/run/run_sim.h"

namespace game {

void RunSim::_follow_chasers(double h) {
  const double target = s_.roll_t > 0.0 ? COP_Z_ROLLING : COP_Z;
  s_.cop_z += (target - s_.cop_z) * COP_FOLLOW_RATE * h;  // not clamped: a slow drift
  const double follow = std::min(1.0, COP_SLIDE_RATE * h);
  s_.cop_x += (_guard_spot() - s_.cop_x) * follow;
  // The dog keeps its spot left of the runner unless a train is there (a runner on a
  // roof): then it runs just clear of the train, or else at the guard's side.
  const double dog_usual = CHASER_X_FACTOR * s_.px + DOG_SIDE;
  const double aside = TRAIN_HALF_WIDTH + COP_RADIUS;
  double dog_target = s_.cop_x - DOG_BESIDE_COP;
  for (double x : {dog_usual, lane_x(s_.lane) - aside, lane_x(s_.lane) + aside})
    if (x > PLATFORM_EDGE_X && _spot_clear(x, DOG_BACK)) {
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
    if (o.kind != ObstacleKind::Train) continue;
    if (std::fabs(x - lane_x(o.lane)) >= TRAIN_HALF_WIDTH + COP_RADIUS) continue;
    const double ahead = COP_LOOKAHEAD * s_.speed * (o.fast ? FAST_TRAIN_FACTOR : 1.0);
    const double front = o.z + o.len / 2.0, back = o.z - o.len / 2.0;
    if (front + ahead > z - COP_RADIUS && back < z + COP_RADIUS) return false;
  }
  return true;
}

double RunSim::_guard_spot() const {
  // Right of the runner as usual; else just right of the runner's own lane, or the verge.
  const double usual = CHASER_X_FACTOR * s_.px + COP_SIDE;
  const double spots[] = {usual, lane_x(s_.lane) + COP_BESIDE, COP_VERGE_X, lane_x(s_.lane) - COP_BESIDE};
  for (double x : spots)
    if (x > PLATFORM_EDGE_X && _spot_clear(x, s_.cop_z)) return x;
  return COP_VERGE_X;
}

void RunSim::move_world(double dt) {
  for (Obstacle& o : s_.obstacles) {
    const double front_was = o.z + o.len / 2.0;
    o.z += s_.speed * (o.fast ? FAST_TRAIN_FACTOR : 1.0) * dt;
    if (front_was < -AHEAD_LINE_DIST && o.z + o.len / 2.0 >= -AHEAD_LINE_DIST) _say_ahead(o);
  }
  const double spin = PICKUP_SPIN * dt;
  for (Pickup& k : s_.pickups) {
    if (k.got) continue;
    k.z += s_.speed * dt;
    if (k.kind == PickupKind::Coin) {
      CoinSlot& c = s_.coin_slots[static_cast<size_t>(k.model)];
      c.z = k.z;
      c.rot += spin;
    } else {
      s_.chest_turn[static_cast<size_t>(k.model)] += static_cast<float>(spin);
    }
  }

  // Keep what is still ahead of the recycle line, in order, in the same storage.
  size_t kept = 0;
  for (const Obstacle& o : s_.obstacles) {
    if (o.z < RECYCLE_Z)
      s_.obstacles[kept++] = o;
    else
      s_.pool.give_back(o.kind, o.model);
  }
  s_.obstacles.resize_down(kept);

  kept = 0;
  for (const Pickup& k : s_.pickups) {
    if (k.z < RECYCLE_Z && !k.got) {
      s_.pickups[kept++] = k;
    } else if (k.kind == PickupKind::Coin) {
      s_.coin_slots[static_cast<size_t>(k.model)].used = false;
      s_.pool.coin.push_back(k.model);
    } else if (!k.got) {
      s_.pool.chest.push_back(static_cast<int8_t>(k.model));
    }
    // A collected chest's model is not given back.
  }
  s_.pickups.resize_down(kept);

  _spawn_step(dt);
}

void RunSim::_say_ahead(const Obstacle& o) {
  if (o.lane < 0 || o.lane > 2) return;  // tunnels span every lane
  _raise(EventKind::Ahead, static_cast<int>(o.kind), o.lane);
}

}  // namespace game
