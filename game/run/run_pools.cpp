// The pooled models: built once at set-up, hidden and merged by material, one node per
// model number of the rules' pools; the coin instances; and each drawn frame's placing
// of what the rules have out on the track.

#include <cmath>

#include "game/run/run_scene.h"

namespace game {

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

// An unused coin slot: shrunk to nothing, out of the way.
const vr::mat4 HIDDEN_COIN = glm::scale(glm::translate(vr::mat4(1.0f), vr::vec3(0.0f, -60.0f, 0.0f)), vr::vec3(0.0f));

// Which models a frame shows, by kind (the last row for chests).
constexpr size_t LARGEST_POOL = 16;
static_assert(TRAIN_POOL <= 16 && BARRIER_POOL <= 16 && BEAM_POOL <= 16 && TUNNEL_POOL <= 16 && CHEST_POOL <= 16 &&
              RAMP_POOL <= 16);
using ShownModels = std::array<std::array<bool, LARGEST_POOL>, OBSTACLE_KINDS + 1>;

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

  std::vector<vr::Node3D*>& trains = models_[static_cast<size_t>(ObstacleKind::Train)];
  for (int i = 0; i < TRAIN_POOL; ++i) {
    const float len = static_cast<float>(TRAIN_BASE_LEN);
    keep(i % 2 == 0 ? kit_.make_steam(len) : kit_.make_train(train_record, len), trains);
  }
  for (int i = 0; i < BARRIER_POOL; ++i) keep(kit_.make_barrier(), models_[static_cast<size_t>(ObstacleKind::Barrier)]);
  for (int i = 0; i < BEAM_POOL; ++i) keep(kit_.make_beam(), models_[static_cast<size_t>(ObstacleKind::Beam)]);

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
  for (int i = 0; i < COIN_SLOTS; ++i) coin_mm->set_instance_transform(i, HIDDEN_COIN);

  for (int i = 0; i < TUNNEL_POOL; ++i) keep(kit_.make_tunnel(), models_[static_cast<size_t>(ObstacleKind::Tunnel)]);
  for (int i = 0; i < RAMP_POOL; ++i) keep(kit_.make_ramp(), models_[static_cast<size_t>(ObstacleKind::Ramp)]);
  for (int i = 0; i < CHEST_POOL; ++i)
    keep(kit_.make_chest(i == CHEST_POOL - 1 ? "legendary" : i == CHEST_POOL - 2 ? "rare" : "normal"), chest_models_);
}

vr::Node3D* RunScene::node_of(const Obstacle& o) const {
  const std::vector<vr::Node3D*>& list = models(o.kind);
  return o.model >= 0 && static_cast<size_t>(o.model) < list.size() ? list[static_cast<size_t>(o.model)] : nullptr;
}

void RunScene::_coin_write(int slot, double z) {
  if (!coin_mm || slot < 0 || slot >= coin_mm->instance_count()) return;
  const RunState& s = sim_.state();
  const CoinSlot& c = s.coin_slots[static_cast<size_t>(slot)];
  vr::mat4 m = glm::translate(vr::mat4(1.0f), at(c.x, c.y, z));
  m = glm::rotate(m, static_cast<float>(c.turn(s.spin_clock)), vr::vec3(0, 1, 0));
  coin_mm->set_instance_transform(slot, m);
  coin_drawn_[static_cast<size_t>(slot)] = true;
}

void RunScene::_place_models(double back) {
  // Whatever the rules have out shows at its place (`back` metres behind it for a frame
  // drawn before the step's end); the rest waits hidden, or under the ground while the
  // pools are primed.
  const RunState& s = sim_.state();
  ShownModels out{};
  // Beyond the stage's far end there is no track to stand on: what the rules lay out
  // there (a fast train's start, a long pattern's far part) waits unseen.
  for (const Obstacle& o : s.obstacles) {
    vr::Node3D* n = node_of(o);
    if (!n || o.z + o.len / 2.0 < STAGE_FAR) continue;
    out[static_cast<size_t>(o.kind)][static_cast<size_t>(o.model)] = true;
    n->show();
    const double x = o.kind == ObstacleKind::Tunnel ? 0.0 : lane_x(o.lane);
    n->set_position(at(x, 0.0, o.z - back * (o.fast ? FAST_TRAIN_FACTOR : 1.0)));
  }
  std::array<bool, COIN_SLOTS> coins_out{};
  for (const Pickup& k : s.pickups) {
    if (k.got || k.z < STAGE_FAR) continue;
    if (k.kind == PickupKind::Coin) {
      _coin_write(k.model, k.z - back);
      coins_out[static_cast<size_t>(k.model)] = true;
      continue;
    }
    if (k.model < 0 || static_cast<size_t>(k.model) >= chest_models_.size()) continue;
    vr::Node3D* n = chest_models_[static_cast<size_t>(k.model)];
    out[OBSTACLE_KINDS][static_cast<size_t>(k.model)] = true;
    n->show();
    n->set_position(at(lane_x(k.lane), CHEST_PLACE_Y, k.z - back));
    vr::vec3 r = n->rotation();
    r.y = s.chest_turn[static_cast<size_t>(k.model)];
    n->set_rotation(r);
  }
  for (size_t slot = 0; slot < coins_out.size(); ++slot)
    if (coin_drawn_[slot] && !coins_out[slot]) {
      coin_mm->set_instance_transform(static_cast<int>(slot), HIDDEN_COIN);
      coin_drawn_[slot] = false;
    }
  if (prime_frames_ > 0) return;
  for (size_t kind = 0; kind <= OBSTACLE_KINDS; ++kind) {
    const std::vector<vr::Node3D*>& list = kind < OBSTACLE_KINDS ? models_[kind] : chest_models_;
    for (size_t m = 0; m < list.size(); ++m)
      if (!out[kind][m]) list[m]->hide();
  }
}

void RunScene::_prime_pools() {
  // The first frames draw every pooled model once, deep under the track where the
  // ground hides it, so that no model is first uploaded in the middle of the run.
  const bool first = prime_frames_ == PRIME_FRAMES;
  --prime_frames_;
  const Pools& pool = sim_.state().pool;
  auto prime = [&](const std::vector<vr::Node3D*>& list, const auto& free) {
    for (auto m : free) {
      vr::Node3D* n = list[static_cast<size_t>(m)];
      if (first) {
        n->set_position(at(0.0, PRIME_Y, PRIME_Z));
        n->show();
      } else if (prime_frames_ == 0) {
        n->hide();
      }
    }
  };
  prime(models(ObstacleKind::Train), pool.train);
  prime(models(ObstacleKind::Barrier), pool.barrier);
  prime(models(ObstacleKind::Beam), pool.beam);
  prime(models(ObstacleKind::Tunnel), pool.tunnel);
  prime(models(ObstacleKind::Ramp), pool.ramp);
  prime(chest_models_, pool.chest);
}

}  // namespace game
