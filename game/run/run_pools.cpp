// Pools and patterns: the fixed sets of models built at set-up, the coin multimesh and
// its slots, the placing functions and the random patterns laid ahead of the runner.

#include <cmath>

#include "engine/core/random.h"
#include "game/run/run_scene.h"

namespace game {

const char* kind_name(ObstacleKind k) {
  switch (k) {
    case ObstacleKind::Train: return "train";
    case ObstacleKind::Barrier: return "barrier";
    case ObstacleKind::Beam: return "beam";
    case ObstacleKind::Tunnel: return "tunnel";
  }
  return "train";
}

const char* kind_name(PickupKind k) { return k == PickupKind::Coin ? "coin" : "chest"; }

std::vector<vr::Node3D*>& Pools::of(ObstacleKind k) {
  switch (k) {
    case ObstacleKind::Train: return train;
    case ObstacleKind::Barrier: return barrier;
    case ObstacleKind::Beam: return beam;
    case ObstacleKind::Tunnel: return tunnel;
  }
  return train;
}

namespace {

vr::MeshInstance3D* first_mesh_instance(vr::Node* n) {
  if (auto* mi = dynamic_cast<vr::MeshInstance3D*>(n); mi && mi->mesh) return mi;
  for (const auto& c : n->children())
    if (vr::MeshInstance3D* found = first_mesh_instance(c.get())) return found;
  return nullptr;
}

vr::vec3 at(double x, double y, double z) {
  return vr::vec3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
}

}  // namespace

void RunScene::_build_pools() {
  // Every pooled model is built hidden and merged by material on its own.
  auto keep = [this](std::unique_ptr<vr::Node3D> model, std::vector<vr::Node3D*>& into) {
    model->hide();
    vr::Node3D* raw = props->add_child(std::move(model));
    kit_.batch(*raw);
    into.push_back(raw);
  };

  const std::string train_id = data_.equipped_id("trains");
  const Record* livery = data_.TRAINS.find(train_id);
  if (!livery) livery = data_.TRAINS.find("blue");
  const Record train_record = livery ? *livery : Record();

  pool.train.reserve(TRAIN_POOL);
  for (int i = 0; i < TRAIN_POOL; ++i) {
    const float len = static_cast<float>(TRAIN_BASE_LEN);
    keep(i % 2 == 0 ? kit_.make_steam(len) : kit_.make_train(train_record, len), pool.train);
  }
  pool.barrier.reserve(BARRIER_POOL);
  for (int i = 0; i < BARRIER_POOL; ++i) keep(kit_.make_barrier(), pool.barrier);
  pool.beam.reserve(BEAM_POOL);
  for (int i = 0; i < BEAM_POOL; ++i) keep(kit_.make_beam(), pool.beam);

  pool.coin.reserve(COIN_SLOTS);
  for (int i = 0; i < COIN_SLOTS; ++i) pool.coin.push_back(i);
  coin_slots.assign(COIN_SLOTS, CoinSlot{});
  std::unique_ptr<vr::Node3D> coin = kit_.make_coin();
  vr::Node3D* coin_template = props->add_child(std::move(coin));
  kit_.batch(*coin_template);
  coin_mm = std::make_shared<vr::MultiMesh>();
  coin_mm->set_instance_count(COIN_SLOTS);
  coin_instance = props->add<vr::MultiMeshInstance3D>("coins");
  coin_instance->multimesh = coin_mm;
  if (vr::MeshInstance3D* shape = first_mesh_instance(coin_template)) {
    coin_mm->mesh = shape->mesh;
    coin_instance->material_override = shape->material_override;
  }
  coin_instance->cast_shadow = vr::ShadowCasting::Off;
  coin_template->hide();
  for (int i = 0; i < COIN_SLOTS; ++i) _coin_write(i);

  pool.tunnel.reserve(TUNNEL_POOL);
  for (int i = 0; i < TUNNEL_POOL; ++i) keep(kit_.make_tunnel(), pool.tunnel);
  pool.chest.reserve(CHEST_POOL);
  for (int i = 0; i < CHEST_POOL; ++i)
    keep(kit_.make_chest(i == CHEST_POOL - 1 ? "legendary" : i == CHEST_POOL - 2 ? "rare" : "normal"), pool.chest);

  // Placed objects never outnumber the pools, so these lists never grow during play.
  obstacles.reserve(TRAIN_POOL + BARRIER_POOL + BEAM_POOL + TUNNEL_POOL);
  pickups.reserve(COIN_SLOTS + CHEST_POOL);
}

void RunScene::_coin_write(int slot, double dz) {
  if (!coin_mm || slot < 0 || slot >= coin_mm->instance_count()) return;
  const CoinSlot& s = coin_slots[static_cast<size_t>(slot)];
  vr::mat4 m(1.0f);
  if (s.used) {
    m = glm::translate(m, at(s.x, s.y, s.z + dz));
    m = glm::rotate(m, static_cast<float>(s.rot), vr::vec3(0, 1, 0));
  } else {
    m = glm::translate(m, vr::vec3(0.0f, -60.0f, 0.0f));
    m = glm::scale(m, vr::vec3(0.0f));
  }
  coin_mm->set_instance_transform(slot, m);
}

vr::Node3D* RunScene::_take_model(ObstacleKind kind) {
  std::vector<vr::Node3D*>& stack = pool.of(kind);
  if (stack.empty()) return nullptr;
  vr::Node3D* n = stack.back();
  stack.pop_back();
  n->show();
  return n;
}

double RunScene::_closest_meeting(double z, double f, const Obstacle& o) {
  // Both move toward the runner at their own share of the run speed until the first of
  // them reaches the recycle line; in metres of world travel s their gap changes
  // linearly, so its smallest size is at either end or zero in between.
  const double fo = o.fast ? FAST_TRAIN_FACTOR : 1.0;
  const double travel = std::max(0.0, std::min((RECYCLE_Z - z) / f, (RECYCLE_Z - o.z) / fo));
  const double d0 = z - o.z, d1 = d0 + (f - fo) * travel;
  if ((d0 <= 0.0) != (d1 <= 0.0)) return 0.0;
  return std::min(std::fabs(d0), std::fabs(d1));
}

bool RunScene::_would_meet(ObstacleKind kind, int lane, double z, double len, bool fast) const {
  if (kind == ObstacleKind::Tunnel) return false;  // over every lane, through which trains run
  const double f = fast ? FAST_TRAIN_FACTOR : 1.0;
  for (const Obstacle& o : obstacles) {
    if (o.lane != lane || o.kind == ObstacleKind::Tunnel) continue;
    if (_closest_meeting(z, f, o) < (len + o.len) / 2.0 + SPAWN_CLEARANCE) return true;
  }
  return false;
}

bool RunScene::_coin_in_train(int lane, double z, double y) const {
  if (y >= ROOF_H - ROOF_CATCH) return false;  // a coin over a roof is meant to be there
  for (const Obstacle& o : obstacles) {
    if (o.kind != ObstacleKind::Train || o.lane != lane) continue;
    if (_closest_meeting(z, 1.0, o) < o.len / 2.0 + SPAWN_CLEARANCE) return true;
  }
  return false;
}

void RunScene::_release_coins_in(const Obstacle& train) {
  // Coins laid earlier where a new train will run would sit inside its body.
  size_t kept = 0;
  for (const Pickup& k : pickups) {
    const bool inside = k.kind == PickupKind::Coin && !k.got && k.lane == train.lane && k.y < ROOF_H - ROOF_CATCH &&
                        _closest_meeting(k.z, 1.0, train) < train.len / 2.0 + SPAWN_CLEARANCE;
    if (!inside) {
      pickups[kept++] = k;
      continue;
    }
    coin_slots[static_cast<size_t>(k.slot)].used = false;
    _coin_write(k.slot);
    pool.coin.push_back(k.slot);
  }
  pickups.resize(kept);
}

void RunScene::_place_obstacle(ObstacleKind kind, int lane, double z, double len, double roof, bool fast) {
  if (_would_meet(kind, lane, z, len, fast)) {
    // A fast train that would run into what lies ahead of it runs at the world's speed;
    // anything else moves a little further off, or is left out.
    if (fast && !_would_meet(kind, lane, z, len, false)) {
      fast = false;
      ++spawns_slowed;
    } else {
      bool placed = false;
      for (double shift = SPAWN_SHIFT_STEP; shift <= SPAWN_SHIFT_MAX + 1e-9 && !placed; shift += SPAWN_SHIFT_STEP)
        if (!_would_meet(kind, lane, z - shift, len, fast)) {
          z -= shift;
          placed = true;
        }
      if (!placed) {
        ++spawns_skipped;
        return;
      }
      ++spawns_shifted;
    }
  }
  vr::Node3D* n = _take_model(kind);
  if (!n) return;  // an empty pool skips the piece
  n->set_position(at(kind == ObstacleKind::Tunnel ? 0.0 : lane_x(lane), 0.0, z));
  obstacles.push_back(Obstacle{n, lane, z, len, kind, roof, fast});
  if (kind == ObstacleKind::Train) _release_coins_in(obstacles.back());
}

void RunScene::_spawn_train(int lane, double z, bool fast) {
  _place_obstacle(ObstacleKind::Train, lane, z, TRAIN_BASE_LEN, ROOF_H, fast);
}

void RunScene::_spawn_barrier(int lane, double z) {
  _place_obstacle(ObstacleKind::Barrier, lane, z, BARRIER_LEN, BARRIER_ROOF, false);
}

void RunScene::_spawn_beam(int lane, double z) { _place_obstacle(ObstacleKind::Beam, lane, z, BEAM_LEN, BEAM_ROOF, false); }

void RunScene::_spawn_tunnel(double z) { _place_obstacle(ObstacleKind::Tunnel, -1, z, TUNNEL_LEN, TUNNEL_ROOF, false); }

void RunScene::_spawn_chest(int lane, double z) {
  if (pool.chest.empty()) return;
  vr::Node3D* n = pool.chest.back();
  pool.chest.pop_back();
  n->show();
  n->set_position(at(lane_x(lane), CHEST_PLACE_Y, z));
  pickups.push_back(Pickup{PickupKind::Chest, -1, n, lane, z, CHEST_Y, false});
}

void RunScene::_spawn_coin_line(int lane, double z, int count, bool high) {
  const double y = high ? HIGH_COIN_Y : COIN_Y;
  for (int i = 0; i < count; ++i) {
    if (pool.coin.empty()) return;  // out of slots: the rest of the line is dropped
    if (_coin_in_train(lane, z - COIN_SPACING * i, y)) continue;
    const int slot = pool.coin.back();
    pool.coin.pop_back();
    CoinSlot& s = coin_slots[static_cast<size_t>(slot)];
    s.used = true;
    s.x = lane_x(lane);
    s.y = y;
    s.z = z - COIN_SPACING * i;  // the slot keeps its last turn
    _coin_write(slot);
    pickups.push_back(Pickup{PickupKind::Coin, slot, nullptr, lane, s.z, y, false});
  }
}

void RunScene::_next_pattern(double z) {
  switch (vr::randi(6)) {
    case 0: {
      const int l = static_cast<int>(vr::randi(3));
      _spawn_train(l, z, false);
      _spawn_coin_line((l + 1) % 3, z - 2.0, 5);
      break;
    }
    case 1:
      _spawn_train(0, z, true);
      _spawn_coin_line(1, z - 1.0, 6);
      _spawn_barrier(2, z - 6.0);
      break;
    case 2:
      _spawn_barrier(static_cast<int>(vr::randi(3)), z);
      _spawn_coin_line(1, z - 4.0, 4, true);
      break;
    case 3:
      _spawn_beam(static_cast<int>(vr::randi(3)), z);
      _spawn_coin_line(2, z - 3.0, 4);
      break;
    case 4:
      _spawn_train(2, z, false);
      _spawn_chest(1, z - 8.0);
      break;
    default:
      _spawn_coin_line(0, z, 6);
      _spawn_coin_line(2, z, 6);
      _spawn_barrier(1, z - 5.0);
      break;
  }
}

void RunScene::_fill_obstacles() {
  while (spawn_cursor > SPAWN_HORIZON) {
    _next_pattern(spawn_cursor);
    spawn_cursor -= PATTERN_GAP;
  }
}

void RunScene::_spawn_step(double dt) {
  spawn_cursor += speed * dt;
  tunnel_dist += speed * dt;
  if (tunnel_dist > TUNNEL_INTERVAL) {
    tunnel_dist = 0.0;  // the overshoot is dropped
    _spawn_tunnel(TUNNEL_Z);
    _spawn_coin_line(1, -238.0, 6);
    _spawn_coin_line(0, -214.0, 5);
  }
  _fill_obstacles();
}

void RunScene::_clear_placed() {
  for (const Obstacle& o : obstacles) {
    o.node->hide();
    pool.of(o.kind).push_back(o.node);
  }
  obstacles.clear();
  for (const Pickup& p : pickups) {
    if (p.kind == PickupKind::Coin) {
      coin_slots[static_cast<size_t>(p.slot)].used = false;
      _coin_write(p.slot);
      pool.coin.push_back(p.slot);
    } else if (!p.got) {
      p.node->hide();
      pool.chest.push_back(p.node);
    }
  }
  pickups.clear();
}

}  // namespace game
