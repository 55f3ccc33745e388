#pragma once
// The records of a run's placed objects and the pools they come from, as plain data.
// A pooled model is known by its number within its kind (the view keeps the model
// itself); a pool is a stack of those numbers: placing takes the last, giving back
// appends.

#include <cstdint>

#include "game/run/fixed_list.h"
#include "game/run/run_constants.h"

namespace game {

enum class ObstacleKind : uint8_t { Train, Barrier, Beam, Tunnel, Ramp };
enum class PickupKind : uint8_t { Coin, Chest };
inline constexpr int OBSTACLE_KINDS = 5;

const char* kind_name(ObstacleKind k);
const char* kind_name(PickupKind k);

// One placed obstacle; its model comes from its kind's pool.
struct Obstacle {
  ObstacleKind kind = ObstacleKind::Train;
  int8_t lane = -1;  // -1: spans every lane (tunnel)
  int8_t model = -1;
  bool fast = false;
  bool warned = false;    // a fast train has been announced
  bool touching = false;  // the body is in contact with it (a touch counts once)
  double z = 0.0;
  double len = 0.0;
  double roof = 0.0;  // standing and hit height; only a train's is used
};

// One placed pickup: a coin lives in a slot of the coin instances, a chest is a model.
struct Pickup {
  PickupKind kind = PickupKind::Coin;
  int8_t lane = 1;
  bool got = false;
  int16_t model = -1;  // the coin's slot or the chest's model
  double z = 0.0;
  double y = 0.0;
};

// The state of one coin slot; an unused slot draws nothing. Its coin's z is the pickup's.
// Coins turn at PICKUP_SPIN on the run's spin clock; a slot keeps its last turn when its
// coin goes, and the next coin in it starts from there.
struct CoinSlot {
  bool used = false;
  double x = 0.0, y = 0.0;
  double turn_base = 0.0;  // the turn when the spin clock stood at 0
  double turn(double spin_clock) const { return turn_base + PICKUP_SPIN * spin_clock; }
};

struct Pools {
  FixedList<int8_t, TRAIN_POOL> train;
  FixedList<int8_t, BARRIER_POOL> barrier;
  FixedList<int8_t, BEAM_POOL> beam;
  FixedList<int8_t, TUNNEL_POOL> tunnel;
  FixedList<int8_t, CHEST_POOL> chest;
  FixedList<int8_t, RAMP_POOL> ramp;
  FixedList<int16_t, COIN_SLOTS> coin;  // free coin slot numbers

  // A free model of an obstacle kind (-1 when none is left), and one given back.
  int take(ObstacleKind k);
  void give_back(ObstacleKind k, int model);
};

inline constexpr size_t MAX_OBSTACLES = TRAIN_POOL + BARRIER_POOL + BEAM_POOL + TUNNEL_POOL + RAMP_POOL;
inline constexpr size_t MAX_PICKUPS = COIN_SLOTS + CHEST_POOL;

}  // namespace game
