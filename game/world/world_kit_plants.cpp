// WorldKit: the desert verge's plants and rocks: saguaro cacti, dry shrubs and
// sandstone boulders on the right verge, between the track's edge (and the guard's path
// beside it) and the lamp poles.

#include <cmath>
#include <vector>

#include "game/world/geo.h"
#include "game/world/stage_random.h"
#include "game/world/world_kit.h"

namespace game {

using vr::Color;
using vr::vec3;

namespace {

// Where the plants' middles stand: their reach keeps them off the guard's path (to
// 4.65) and the poles (from 7.49).
constexpr float NEAR_X = 5.6f, FAR_X = 6.6f;

void add_at(vr::Node3D& root, std::unique_ptr<vr::MeshInstance3D> mi, vec3 pos, vec3 scale = vec3(1.0f),
            vec3 rot = vec3(0.0f)) {
  mi->set_position(pos);
  mi->set_scale(scale);
  mi->set_rotation(rot);
  root.add_child(std::move(mi));
}

void cactus(vr::Node3D& root, const vr::MaterialPtr& skin, vec3 at, float height, int arms, float turn) {
  constexpr float R = 0.17f, ARM_R = 0.11f;
  add_at(root, Geo::mk_cyl(R, height, skin), at + vec3(0, height / 2, 0));
  add_at(root, Geo::mk_sphere(R, skin), at + vec3(0, height, 0));
  for (int a = 0; a < arms; ++a) {
    const float side = a == 0 ? 1.0f : -1.0f;
    const float y = height * (0.42f + 0.14f * a);
    const vec3 out(std::cos(turn) * side, 0.0f, std::sin(turn) * side);
    // The elbow reaches out level, then the arm turns up.
    add_at(root, Geo::mk_cyl(ARM_R, 0.36f, skin), at + vec3(0, y, 0) + out * 0.2f, vec3(1.0f),
           vec3(0, -turn, vr::PI / 2 * side));
    const float up = height * (0.32f - 0.06f * a);
    add_at(root, Geo::mk_cyl(ARM_R, up, skin), at + vec3(0, y + up / 2, 0) + out * 0.36f);
    add_at(root, Geo::mk_sphere(ARM_R, skin), at + vec3(0, y + up, 0) + out * 0.36f);
  }
}

}  // namespace

void WorldKit::build_plants(vr::Node3D& root, float z_from, float z_to) {
  auto skin = mc(Color(0.3f, 0.42f, 0.24f), 0.75f);
  auto dry = mc(Color(0.52f, 0.44f, 0.28f), 0.95f);
  auto rock = mc(Color(0.5f, 0.36f, 0.27f), 0.95f);
  // One period's layout, repeated along the verge like the wall panels.
  struct Plant {
    int kind;  // 0 cactus, 1 shrub, 2 rock
    float x, z, size, turn;
    int arms;
  };
  std::vector<Plant> period;
  StageRandom rng(5099);
  const int kinds[] = {0, 1, 2, 2, 1, 0, 2, 1, 2, 2, 1};
  const int n = static_cast<int>(std::size(kinds));
  for (int i = 0; i < n; ++i) {
    Plant p;
    p.kind = kinds[i];
    p.z = (static_cast<float>(i) + rng.between(0.1f, 0.9f)) * WALL_PERIOD / static_cast<float>(n);
    p.x = rng.between(NEAR_X, FAR_X);
    p.size = rng.next();
    p.turn = rng.between(0.0f, vr::PI);
    p.arms = 1 + static_cast<int>(rng.next() * 2.0f);
    period.push_back(p);
  }
  for (float base = z_from; base < z_to; base += WALL_PERIOD)
    for (const Plant& p : period) {
      const float z = base + p.z;
      if (z >= z_to) break;
      const vec3 at(p.x, 0.0f, z);
      switch (p.kind) {
        case 0: cactus(root, skin, at, 2.0f + 1.3f * p.size, p.arms, p.turn); break;
        case 1:
          for (int k = 0; k < 3; ++k) {
            const float r = 0.28f + 0.18f * p.size - 0.06f * k;
            const vec3 off(std::cos(p.turn + 2.1f * k) * 0.3f, r * 0.45f, std::sin(p.turn + 2.1f * k) * 0.3f);
            add_at(root, Geo::mk_sphere(r, dry), at + off, vec3(1.0f, 0.65f, 1.0f));
          }
          break;
        default: {
          const float r = 0.3f + 0.35f * p.size;
          add_at(root, Geo::mk_sphere(r, rock), at + vec3(0, r * 0.25f, 0), vec3(1.3f, 0.55f, 1.0f),
                 vec3(0, p.turn, 0));
          break;
        }
      }
    }
}

}  // namespace game
