// Placing: the pools' stacks of model numbers, the pieces laid from them (kept apart
// within a lane), the random patterns ahead of the runner and the tunnels.

#include <algorithm>
#include <cmath>

#include "game/run/run_sim.h"

namespace game {

int Pools::take(ObstacleKind k) {
  auto pop = [](auto& stack) {
    if (stack.empty()) return -1;
    const int m = stack.back();
    stack.pop_back();
    return m;
  };
  switch (k) {
    case ObstacleKind::Train: return pop(train);
    case ObstacleKind::Barrier: return pop(barrier);
    case ObstacleKind::Beam: return pop(beam);
    case ObstacleKind::Tunnel: return pop(tunnel);
  }
  return -1;
}

void Pools::give_back(ObstacleKind k, int model) {
  const auto m = static_cast<int8_t>(model);
  switch (k) {
    case ObstacleKind::Train: train.push_back(m); break;
    case ObstacleKind::Barrier: barrier.push_back(m); break;
    case ObstacleKind::Beam: beam.push_back(m); break;
    case ObstacleKind::Tunnel: tunnel.push_back(m); break;
  }
}

double RunSim::closest_meeting(double z, double f, const Obstacle& o) {
  // Both move toward the runner at their own share of the run speed until the first of
  // them reaches the recycle line; in metres of world travel s their gap changes
  // linearly, so its smallest size is at either end or zero in between.
  const double fo = o.fast ? FAST_TRAIN_FACTOR : 1.0;
  const double travel = std::max(0.0, std::min((RECYCLE_Z - z) / f, (RECYCLE_Z - o.z) / fo));
  const double d0 = z - o.z, d1 = d0 + (f - fo) * travel;
  if ((d0 <= 0.0) != (d1 <= 0.0)) return 0.0;
  return std::min(std::fabs(d0), std::fabs(d1));
}

bool RunSim::_would_meet(ObstacleKind kind, int lane, double z, double len, bool fast) const {
  if (kind == ObstacleKind::Tunnel) return false;  // over every lane, through which trains run
  const double f = fast ? FAST_TRAIN_FACTOR : 1.0;
  for (const Obstacle& o : s_.obstacles) {
    if (o.lane != lane || o.kind == ObstacleKind::Tunnel) continue;
    if (closest_meeting(z, f, o) < (len + o.len) / 2.0 + SPAWN_CLEARANCE) return true;
  }
  return false;
}

bool RunSim::_coin_in_train(int lane, double z, double y) const {
  if (y >= ROOF_H - ROOF_CATCH) return false;  // a coin over a roof is meant to be there
  for (const Obstacle& o : s_.obstacles) {
    if (o.kind != ObstacleKind::Train || o.lane != lane) continue;
    if (closest_meeting(z, 1.0, o) < o.len / 2.0 + SPAWN_CLEARANCE) return true;
  }
  return false;
}

void RunSim::_release_coins_in(const Obstacle& train) {
  // Coins laid earlier where a new train will run would sit inside its body.
  size_t kept = 0;
  for (const Pickup& k : s_.pickups) {
    const bool inside = k.kind == PickupKind::Coin && !k.got && k.lane == train.lane && k.y < ROOF_H - ROOF_CATCH &&
                        closest_meeting(k.z, 1.0, train) < train.len / 2.0 + SPAWN_CLEARANCE;
    if (!inside) {
      s_.pickups[kept++] = k;
      continue;
    }
    s_.coin_slots[static_cast<size_t>(k.model)].used = false;
    s_.pool.coin.push_back(k.model);
  }
  s_.pickups.resize_down(kept);
}

void RunSim::_place_obstacle(ObstacleKind kind, int lane, double z, double len, double roof, bool fast) {
  if (_would_meet(kind, lane, z, len, fast)) {
    // A fast train that would run into what lies ahead of it runs at the world's speed;
    // anything else moves a little further off, or is left out.
    if (fast && !_would_meet(kind, lane, z, len, false)) {
      fast = false;
      ++s_.spawns_slowed;
    } else {
      bool placed = false;
      for (double shift = SPAWN_SHIFT_STEP; shift <= SPAWN_SHIFT_MAX + 1e-9 && !placed; shift += SPAWN_SHIFT_STEP)
        if (!_would_meet(kind, lane, z - shift, len, fast)) {
          z -= shift;
          placed = true;
        }
      if (!placed) {
        ++s_.spawns_skipped;
        return;
      }
      ++s_.spawns_shifted;
    }
  }
  const int model = s_.pool.take(kind);
  if (model < 0) return;  // an empty pool skips the piece
  Obstacle o;
  o.kind = kind;
  o.lane = static_cast<int8_t>(lane);
  o.model = static_cast<int8_t>(model);
  o.fast = fast;
  o.z = z;
  o.len = len;
  o.roof = roof;
  s_.obstacles.push_back(o);
  if (kind == ObstacleKind::Train) _release_coins_in(o);
}

void RunSim::spawn_train(int lane, double z, bool fast) {
  _place_obstacle(ObstacleKind::Train, lane, z, TRAIN_BASE_LEN, ROOF_H, fast);
}

void RunSim::spawn_barrier(int lane, double z) {
  _place_obstacle(ObstacleKind::Barrier, lane, z, BARRIER_LEN, BARRIER_ROOF, false);
}

void RunSim::spawn_beam(int lane, double z) { _place_obstacle(ObstacleKind::Beam, lane, z, BEAM_LEN, BEAM_ROOF, false); }

void RunSim::spawn_tunnel(double z) { _place_obstacle(ObstacleKind::Tunnel, -1, z, TUNNEL_LEN, TUNNEL_ROOF, false); }

void RunSim::spawn_chest(int lane, double z) {
  if (s_.pool.chest.empty()) return;
  const int model = s_.pool.chest.back();
  s_.pool.chest.pop_back();
  Pickup p;
  p.kind = PickupKind::Chest;
  p.lane = static_cast<int8_t>(lane);
  p.model = static_cast<int16_t>(model);
  p.z = z;
  p.y = CHEST_Y;
  s_.pickups.push_back(p);
}

void RunSim::spawn_coin_line(int lane, double z, int count, bool high) {
  const double y = high ? HIGH_COIN_Y : COIN_Y;
  for (int i = 0; i < count; ++i) {
    if (s_.pool.coin.empty()) return;  // out of slots: the rest of the line is dropped
    if (_coin_in_train(lane, z - COIN_SPACING * i, y)) continue;
    const int slot = s_.pool.coin.back();
    s_.pool.coin.pop_back();
    CoinSlot& c = s_.coin_slots[static_cast<size_t>(slot)];
    c.used = true;
    c.x = lane_x(lane);
    c.y = y;
    c.z = z - COIN_SPACING * i;  // the slot keeps its last turn
    Pickup p;
    p.kind = PickupKind::Coin;
    p.lane = static_cast<int8_t>(lane);
    p.model = static_cast<int16_t>(slot);
    p.z = c.z;
    p.y = y;
    s_.pickups.push_back(p);
  }
}

void RunSim::next_pattern(double z) { place_pattern(rng_.below(6), z); }

void RunSim::place_pattern(int pattern, double z) {
  switch (pattern) {
    case 0: {
      const int l = rng_.below(3);
      spawn_train(l, z, false);
      spawn_coin_line((l + 1) % 3, z - 2.0, 5);
      break;
    }
    case 1:
      spawn_train(0, z, true);
      spawn_coin_line(1, z - 1.0, 6);
      spawn_barrier(2, z - 6.0);
      break;
    case 2:
      spawn_barrier(rng_.below(3), z);
      spawn_coin_line(1, z - 4.0, 4, true);
      break;
    case 3:
      spawn_beam(rng_.below(3), z);
      spawn_coin_line(2, z - 3.0, 4);
      break;
    case 4:
      spawn_train(2, z, false);
      spawn_chest(1, z - 8.0);
      break;
    default:
      spawn_coin_line(0, z, 6);
      spawn_coin_line(2, z, 6);
      spawn_barrier(1, z - 5.0);
      break;
  }
}

void RunSim::fill() {
  while (s_.spawn_cursor > SPAWN_HORIZON) {
    next_pattern(s_.spawn_cursor);
    s_.spawn_cursor -= PATTERN_GAP;
  }
}

void RunSim::_spawn_step(double h) {
  s_.spawn_cursor += s_.speed * h;
  s_.tunnel_dist += s_.speed * h;
  if (s_.tunnel_dist > TUNNEL_INTERVAL) {
    s_.tunnel_dist = 0.0;  // the overshoot is dropped
    spawn_tunnel(TUNNEL_Z);
    spawn_coin_line(1, -238.0, 6);
    spawn_coin_line(0, -214.0, 5);
  }
  fill();
}

void RunSim::clear_placed() {
  for (const Obstacle& o : s_.obstacles) s_.pool.give_back(o.kind, o.model);
  s_.obstacles.clear();
  for (const Pickup& p : s_.pickups) {
    if (p.kind == PickupKind::Coin) {
      s_.coin_slots[static_cast<size_t>(p.model)].used = false;
      s_.pool.coin.push_back(p.model);
    } else if (!p.got) {
      s_.pool.chest.push_back(static_cast<int8_t>(p.model));
    }
  }
  s_.pickups.clear();
}

void RunSim::hold_spawning() {
  s_.spawn_cursor = -1e9;
  s_.tunnel_dist = -1e9;
}

}  // namespace game
