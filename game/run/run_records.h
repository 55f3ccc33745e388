#pragma once
// The records of a run's placed objects and the pools they come from, as plain data.
// A pooled model is known by its number within its kind (the view keeps the model
// itself); a pool is a stack of those numbers: placing takes the last, giving back
// appends.

#include <cstdint>

#include "game/run/fixed_list.h"
#include "game/run/run_constants.h"

namespace game {

enum class ObstacleKind : uint8_t { Train, Barrier, Beam, Tunnel };
enum class PickupKind : uint8_t { Coin, Chest };
inline constexpr int OBSTACLE_KINDS = 4;

const char* kind_name(ObstacleKind k);
const char* kind_name(PickupKind k);

// One placed obstacle; its model comes from its kind's pool.
struct Obstacle {
  ObstacleKind kind = ObstacleKind::Train;
  int8_t lane = -1;  // -1: spans every lane (tunnel)
  int8_t model = -1;
  bool fast = false;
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

// The state of one coin slot; an unused slot draws nothing.
struct CoinSlot {
  bool used = false;
  double x = 0.0, y = 0.0, z = 0.0;
  double rot = 0.0;  // turn about +y, radians
};

struct Pools {
  FixedList<int8_t, TRAIN_POOL> train;
  FixedList<int8_t, BARRIER_POOL> barrier;
  FixedList<int8_t, BEAM_POOL> beam;
  FixedList<int8_t, TUNNEL_POOL> tunnel;
  FixedList<int8_t, CHEST_POOL> chest;
  FixedList<int16_t, COIN_SLOTS> coin;  // free coin slot numbers

  // A free model of an obstacle kind (-1 when none is left), and one given back.
  int take(ObstacleKind k);
  void give_back(ObstacleKind k, int model);
};

inline constexpr size_t MAX_OBSTACLES = TRAIN_POOL + BARRIER_POOL + BEAM_POOL + TUNNEL_POOL;
inline constexpr size_t MAX_PICKUPS = COIN_SLOTS + CHEST_POOL;

}  // namespace game
