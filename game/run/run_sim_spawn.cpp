// Placing: the pools' stacks of model numbers, the pieces laid from them (kept apart
// within a lane, coins never where a train will run), the patterns ahead of the runner
// tier by tier, and the tunnels.

#include <algorithm>
#include <cmath>

#include "game/run/run_patterns.h"
#include "game/run/run_sim.h"

namespace game {

namespace {

template <typename Stack>
int pop(Stack& stack) {
  if (stack.empty()) return -1;
  const int m = stack.back();
  stack.pop_back();
  return m;
}

// The six orders of the three lanes a pattern's lanes a, b, c may take.
constexpr std::array<std::array<int, 3>, 6> LANE_ORDERS = {
    {{0, 1, 2}, {2, 1, 0}, {1, 0, 2}, {1, 2, 0}, {0, 2, 1}, {2, 0, 1}}};

// How often a pattern comes: those of the tier being met most, of the one before it
// half as often, older ones now and then.
int weight(int pattern_tier, int tier) { return pattern_tier == tier ? 6 : pattern_tier == tier - 1 ? 3 : 1; }

// Fast trains come at most once in this many metres.
constexpr double FAST_EVERY = 500.0;
// The stretch at a fast train's corridor's near end where nothing stands in any lane:
// the train passes the runner there.
constexpr double CORRIDOR_CLEAR = 26.0;

}  // namespace

int Pools::take(ObstacleKind k) {
  switch (k) {
    case ObstacleKind::Train: return pop(train);
    case ObstacleKind::Barrier: return pop(barrier);
    case ObstacleKind::Beam: return pop(beam);
    case ObstacleKind::Tunnel: return pop(tunnel);
    case ObstacleKind::Ramp: return pop(ramp);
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
    case ObstacleKind::Ramp: ramp.push_back(m); break;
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

bool RunSim::_coins_in_way(int lane, double z, double len, bool fast) const {
  // A fast train runs through what lies ahead of it in its lane: coins there would go.
  if (!fast) return false;
  Obstacle train;
  train.z = z;
  train.len = len;
  train.fast = true;
  for (const Pickup& k : s_.pickups)
    if (k.lane == lane && !k.got && k.y < ROOF_H - ROOF_CATCH &&
        closest_meeting(k.z, 1.0, train) < len / 2.0 + SPAWN_CLEARANCE)
      return true;
  return false;
}

bool RunSim::_coin_blocked(int lane, double z, double y) const {
  for (const Obstacle& o : s_.obstacles) {
    if (o.lane != lane) continue;
    switch (o.kind) {
      case ObstacleKind::Train:
        // Inside a train, now or once one catches up; over a roof it is meant to be.
        if (y < ROOF_H - ROOF_CATCH && closest_meeting(z, 1.0, o) < o.len / 2.0 + SPAWN_CLEARANCE) return true;
        break;
      case ObstacleKind::Barrier:
        if (y < BARRIER_ROOF + 0.3 && std::fabs(z - o.z) < o.len / 2.0 + SPAWN_CLEARANCE) return true;
        break;
      case ObstacleKind::Ramp:
        if (std::fabs(z - o.z) < o.len / 2.0 && y < ROOF_H * (o.z + o.len / 2.0 - z) / o.len) return true;
        break;
      case ObstacleKind::Beam:
      case ObstacleKind::Tunnel: break;
    }
  }
  return false;
}

bool RunSim::_place_obstacle(ObstacleKind kind, int lane, double z, double len, double roof, bool fast,
                             bool coupled) {
  // A fast train that would run into what lies ahead of it runs at the world's speed;
  // anything else moves a little further off, or is left out. A piece coupled to the
  // one before it (a carriage, a ramp's train) stands where it is put.
  if (fast && (_would_meet(kind, lane, z, len, true) || _coins_in_way(lane, z, len, true))) {
    fast = false;
    ++s_.spawns_slowed;
  }
  if (!coupled && _would_meet(kind, lane, z, len, fast)) {
    bool placed = false;
    for (double shift = SPAWN_SHIFT_STEP; shift <= SPAWN_SHIFT_MAX + 1e-9 && !placed; shift += SPAWN_SHIFT_STEP)
      if (!_would_meet(kind, lane, z - shift, len, fast)) {
        z -= shift;
        placed = true;
      }
    if (!placed) {
      ++s_.spawns_skipped;
      return false;
    }
    ++s_.spawns_shifted;
  }
  const int model = s_.pool.take(kind);
  if (model < 0) {
    ++s_.spawns_unpooled;  // an empty pool skips the piece
    return false;
  }
  Obstacle o;
  o.kind = kind;
  o.lane = static_cast<int8_t>(lane);
  o.model = static_cast<int8_t>(model);
  o.fast = fast;
  o.z = z;
  o.len = len;
  o.roof = roof;
  s_.obstacles.push_back(o);
  return true;
}

void RunSim::spawn_train(int lane, double z, bool fast) {
  _place_obstacle(ObstacleKind::Train, lane, z, TRAIN_BASE_LEN, ROOF_H, fast);
}

void RunSim::spawn_barrier(int lane, double z) {
  _place_obstacle(ObstacleKind::Barrier, lane, z, BARRIER_LEN, BARRIER_ROOF, false);
}

void RunSim::spawn_beam(int lane, double z) { _place_obstacle(ObstacleKind::Beam, lane, z, BEAM_LEN, BEAM_ROOF, false); }

void RunSim::spawn_tunnel(double z) { _place_obstacle(ObstacleKind::Tunnel, -1, z, TUNNEL_LEN, TUNNEL_ROOF, false); }

void RunSim::spawn_ramp(int lane, double z) {
  // The ramp's far end meets the train behind it.
  if (_place_obstacle(ObstacleKind::Ramp, lane, z, RAMP_LEN, ROOF_H, false))
    _place_obstacle(ObstacleKind::Train, lane, z - (RAMP_LEN + TRAIN_BASE_LEN) / 2.0, TRAIN_BASE_LEN, ROOF_H, false,
                    true);
}

void RunSim::spawn_chest(int lane, double z) {
  const int model = pop(s_.pool.chest);
  if (model >= 0) _add_pickup(PickupKind::Chest, lane, model, z, CHEST_Y);
}

void RunSim::_add_pickup(PickupKind kind, int lane, int model, double z, double y) {
  Pickup p;
  p.kind = kind;
  p.lane = static_cast<int8_t>(lane);
  p.model = static_cast<int16_t>(model);
  p.z = z;
  p.y = y;
  s_.pickups.push_back(p);
}

bool RunSim::spawn_coin(int lane, double z, double y) {
  if (s_.pool.coin.empty() || _coin_blocked(lane, z, y)) return false;
  const int slot = pop(s_.pool.coin);
  CoinSlot& c = s_.coin_slots[static_cast<size_t>(slot)];
  c.used = true;
  c.x = lane_x(lane);
  c.y = y;
  c.turn_base -= PICKUP_SPIN * s_.spin_clock;  // from the turn it was left at
  _add_pickup(PickupKind::Coin, lane, slot, z, y);
  return true;
}

void RunSim::spawn_coin_line(int lane, double z, int count, bool high) {
  for (int i = 0; i < count && !s_.pool.coin.empty(); ++i)  // out of slots: the rest is dropped
    spawn_coin(lane, z - COIN_SPACING * i, high ? HIGH_COIN_Y : COIN_Y);
}

void RunSim::_place_piece(const Piece& p, double z_near, const std::array<int, 3>& lanes, double speed,
                          double corridor) {
  const double at = p.at + p.at_s * speed;
  if (corridor > 0.0 && p.kind != PieceKind::FastTrain && at > corridor) return;
  const int lane = lanes[static_cast<size_t>(p.lane)];
  const double z = z_near - at;  // the piece's near end
  switch (p.kind) {
    case PieceKind::Train: spawn_train(lane, z - TRAIN_BASE_LEN / 2.0, false); break;
    case PieceKind::Carriage:
      _place_obstacle(ObstacleKind::Train, lane, z - TRAIN_BASE_LEN / 2.0, TRAIN_BASE_LEN, ROOF_H, false, true);
      break;
    case PieceKind::RampTrain: spawn_ramp(lane, z - RAMP_LEN / 2.0); break;
    case PieceKind::FastTrain:
      _place_obstacle(ObstacleKind::Train, lane, z_near - corridor - TRAIN_BASE_LEN / 2.0, TRAIN_BASE_LEN, ROOF_H, true);
      break;
    case PieceKind::Barrier: spawn_barrier(lane, z - BARRIER_LEN / 2.0); break;
    case PieceKind::Beam: spawn_beam(lane, z - BEAM_LEN / 2.0); break;
    case PieceKind::Coins: spawn_coin_line(lane, z, p.count); break;
    case PieceKind::HighCoins: spawn_coin_line(lane, z, p.count, true); break;
    case PieceKind::CoinArc:
      // Over the jump that clears a barrier at z, its top above the barrier.
      for (int i = 0; i < p.count; ++i) {
        const double t = (i + 0.5) / p.count;
        spawn_coin(lane, z + speed * 0.5 - speed * t, PICKUP_BODY_MID + JUMP_V * t + 0.5 * GRAVITY * t * t);
      }
      break;
    case PieceKind::RoofCoins:
      for (int i = 0; i < p.count; ++i) spawn_coin(lane, z - COIN_SPACING * i, ROOF_H + COIN_Y);
      break;
    case PieceKind::RampCoins:
      for (int i = 0; i < p.count; ++i) {
        const double along = (i + 0.5) * RAMP_LEN / p.count;
        spawn_coin(lane, z - along, COIN_Y + ROOF_H * along / RAMP_LEN);
      }
      break;
    case PieceKind::Chest: spawn_chest(lane, z); break;
  }
}

double RunSim::place_pattern(int pattern, double z, std::array<int, 3> lanes) {
  const std::vector<Pattern>& table = patterns();
  if (pattern < 0 || static_cast<size_t>(pattern) >= table.size()) return 0.0;
  const Pattern& p = table[static_cast<size_t>(pattern)];
  // Laid for the speed the runner will meet it at.
  const double speed = run_speed(s_.distance - z);
  // A fast train's corridor reaches back as far as the train runs into the track ahead of
  // it before it meets the runner; at its near end it passes the runner.
  double corridor = 0.0;
  for (const Piece& piece : p.pieces)
    if (piece.kind == PieceKind::FastTrain)
      corridor = std::max(CORRIDOR_CLEAR + 10.0, -z * (FAST_TRAIN_FACTOR - 1.0) + TRAIN_BASE_LEN);
  // Obstacles first, then coins and chests, so no coin is laid where a train stands.
  const size_t first_obstacle = s_.obstacles.size(), first_pickup = s_.pickups.size();
  for (const Piece& piece : p.pieces)
    if (piece.kind < PieceKind::Coins) _place_piece(piece, z, lanes, speed, corridor);
  for (const Piece& piece : p.pieces)
    if (piece.kind >= PieceKind::Coins) _place_piece(piece, z, lanes, speed, corridor);
  // Its extent reaches its farthest piece (a coin arc at speed reaches past the barrier).
  double far = z - (corridor > 0.0 ? corridor + TRAIN_BASE_LEN : pattern_length(p, speed));
  for (size_t i = first_obstacle; i < s_.obstacles.size(); ++i)
    far = std::min(far, s_.obstacles[i].z - s_.obstacles[i].len / 2.0);
  for (size_t i = first_pickup; i < s_.pickups.size(); ++i) far = std::min(far, s_.pickups[i].z - COIN_SPACING);
  return z - far;
}

double RunSim::next_pattern(double z) {
  const std::vector<Pattern>& table = patterns();
  const double meet = s_.distance - z;
  const int tier = tier_at(meet);
  auto allowed = [&](size_t i) {
    const Pattern& p = table[i];
    if (p.tier > tier || static_cast<int>(i) == s_.last_pattern) return false;
    for (const Piece& piece : p.pieces)
      if (piece.kind == PieceKind::FastTrain && meet < s_.next_fast_at) return false;
    return true;
  };
  int total = 0;
  for (size_t i = 0; i < table.size(); ++i)
    if (allowed(i)) total += weight(table[i].tier, tier);
  int pick = rng_.below(total);
  size_t chosen = 0;
  for (size_t i = 0; i < table.size(); ++i) {
    if (!allowed(i)) continue;
    pick -= weight(table[i].tier, tier);
    if (pick < 0) {
      chosen = i;
      break;
    }
  }
  s_.last_pattern = static_cast<int>(chosen);
  for (const Piece& piece : table[chosen].pieces)
    if (piece.kind == PieceKind::FastTrain) s_.next_fast_at = meet + FAST_EVERY;
  return place_pattern(static_cast<int>(chosen), z, LANE_ORDERS[static_cast<size_t>(rng_.below(6))]);
}

void RunSim::fill() {
  while (s_.spawn_cursor > SPAWN_HORIZON) {
    const double extent = next_pattern(s_.spawn_cursor);
    const double speed = run_speed(s_.distance - s_.spawn_cursor);
    s_.spawn_cursor -= extent + std::max(PATTERN_GAP, PATTERN_GAP_SECONDS * speed);
  }
}

void RunSim::_spawn_step(double h) {
  s_.spawn_cursor += s_.speed * h;
  s_.tunnel_dist += s_.speed * h;
  if (s_.tunnel_dist > TUNNEL_INTERVAL) {
    s_.tunnel_dist = 0.0;  // the overshoot is dropped
    spawn_tunnel(TUNNEL_Z);
    // Its coins only where the patterns are already laid, so none comes to sit where a
    // later train will stand.
    auto line = [this](int lane, double from, int count) {
      for (int i = 0; i < count; ++i) {
        const double z = from - COIN_SPACING * i;
        if (z > s_.spawn_cursor + 1.0) spawn_coin(lane, z, COIN_Y);
      }
    };
    line(1, -238.0, 6);
    line(0, -214.0, 5);
  }
  fill();
}

void RunSim::clear_placed() {
  for (const Obstacle& o : s_.obstacles) s_.pool.give_back(o.kind, o.model);
  s_.obstacles.clear();
  for (const Pickup& p : s_.pickups) {
    if (p.kind == PickupKind::Coin) {
      _free_coin(p.model);
    } else if (!p.got) {
      s_.pool.chest.push_back(static_cast<int8_t>(p.model));
    }
  }
  s_.pickups.clear();
}

void RunSim::_free_coin(int slot) {
  CoinSlot& c = s_.coin_slots[static_cast<size_t>(slot)];
  c.used = false;
  c.turn_base = c.turn(s_.spin_clock);  // kept as it stands
  s_.pool.coin.push_back(static_cast<int16_t>(slot));
}

void RunSim::hold_spawning() {
  s_.spawn_cursor = -1e9;
  s_.tunnel_dist = -1e9;
}

}  // namespace game
