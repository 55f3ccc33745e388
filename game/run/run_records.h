#pragma once
// The records of a run's placed objects and the pools they come from. A pool is a
// stack: placing takes the last element, giving back appends.

#include <vector>

#include "engine/scene/node3d.h"

namespace game {

enum class ObstacleKind { Train, Barrier, Beam, Tunnel };
enum class PickupKind { Coin, Chest };

const char* kind_name(ObstacleKind k);
const char* kind_name(PickupKind k);

// One placed obstacle; its pool is its kind's.
struct Obstacle {
  vr::Node3D* node = nullptr;
  int lane = -1;  // -1: spans every lane (tunnel)
  double z = 0.0;
  double len = 0.0;
  ObstacleKind kind = ObstacleKind::Train;
  double roof = 0.0;  // standing and hit height; only a train's is used
  bool fast = false;
};

// One placed pickup: a coin lives in a slot of the coin multimesh, a chest is a model.
struct Pickup {
  PickupKind kind = PickupKind::Coin;
  int slot = -1;
  vr::Node3D* node = nullptr;
  int lane = 1;
  double z = 0.0;
  double y = 0.0;
  bool got = false;
};

// The state of one coin instance; an unused slot draws nothing.
struct CoinSlot {
  bool used = false;
  double x = 0.0, y = 0.0, z = 0.0;
  double rot = 0.0;  // turn about +y, radians
};

struct Pools {
  std::vector<vr::Node3D*> train, barrier, beam, tunnel, chest;
  std::vector<int> coin;  // free coin slot numbers

  std::vector<vr::Node3D*>& of(ObstacleKind k);
};

}  // namespace game
