// WorldKit: the boards a runner rides. A deck with a kicked-up nose and tail, two
// trucks and four wheels, each board in its own colours. The origin is on the ground
// under the middle of the deck, which runs along z; the deck's top is BOARD_DECK_TOP up.

#include <algorithm>
#include <cmath>

#include "engine/render/mesh.h"
#include "engine/render/shared_mesh.h"
#include "game/world/geo.h"
#include "game/world/world_kit.h"

namespace game {

using vr::Color;
using vr::vec3;

namespace {

constexpr float DECK_LEN = 1.08f, DECK_W = 0.36f, DECK_THICK = 0.028f;
constexpr float KICK_LEN = 0.2f, KICK_H = 0.07f;  // how far from each end the deck bends up, and how high
constexpr float WHEEL_R = 0.038f, WHEEL_W = 0.045f, WHEEL_X = 0.135f, TRUCK_Z = 0.35f;

struct BoardColours {
  Color top, under, wheel, truck;
  float top_metal = 0.0f, top_rough = 0.7f, top_glow = 0.0f, wheel_glow = 0.0f;
};

BoardColours colours_of(const std::string& id) {
  BoardColours c;
  c.truck = Color(0.7f, 0.72f, 0.75f);
  if (id == "neon") {
    c.top = Color(0.2f, 0.95f, 0.72f);
    c.top_glow = 0.6f;
    c.top_rough = 0.45f;
    c.under = Color(0.09f, 0.1f, 0.14f);
    c.wheel = Color(0.95f, 0.26f, 0.76f);
    c.wheel_glow = 0.9f;
  } else if (id == "gold") {
    c.top = Color(0.98f, 0.8f, 0.28f);
    c.top_metal = 0.85f;
    c.top_rough = 0.3f;
    c.under = Color(0.66f, 0.48f, 0.14f);
    c.wheel = Color(0.95f, 0.94f, 0.9f);
    c.truck = Color(0.16f, 0.16f, 0.18f);
  } else {  // "wood" and any other
    c.top = Color(0.55f, 0.36f, 0.18f);
    c.under = Color(0.8f, 0.62f, 0.4f);
    c.wheel = Color(0.93f, 0.88f, 0.74f);
  }
  return c;
}

// Height of the deck's top above its flat middle at z: flat, then curving up toward
// the ends.
float kick(float z) {
  const float flat = DECK_LEN / 2 - KICK_LEN;
  const float s = std::clamp((std::fabs(z) - flat) / KICK_LEN, 0.0f, 1.0f);
  return KICK_H * s * s;
}

// Half the deck's width at z: straight sides and round ends.
float half_width(float z) {
  const float r = DECK_W / 2, straight = DECK_LEN / 2 - r;
  const float d = std::fabs(z) - straight;
  return d <= 0.0f ? r : std::sqrt(std::max(0.0f, r * r - d * d));
}

// The deck as two surfaces: the top, and the underside with the edges. Rows run along
// z, denser round the ends, each row across x; the sides close the two.
void deck_arrays(float y0, vr::SurfaceArrays& top, vr::SurfaceArrays& under) {
  constexpr int ROWS = 40, COLS = 8;
  std::vector<float> zs;
  for (int i = 0; i <= ROWS; ++i) {
    // Even in angle round the ends: a cosine spacing of the whole length.
    const float u = static_cast<float>(i) / ROWS;
    zs.push_back(-0.5f * DECK_LEN * std::cos(vr::PI * u));
  }
  auto grid = [&](vr::SurfaceArrays& a, float dy, bool up) {
    const uint32_t base = static_cast<uint32_t>(a.positions.size());
    for (float z : zs) {
      const float hw = half_width(z), y = y0 + kick(z) + dy;
      for (int j = 0; j <= COLS; ++j) a.positions.emplace_back(hw * (-1.0f + 2.0f * j / COLS), y, z);
    }
    for (int i = 0; i < ROWS; ++i)
      for (int j = 0; j < COLS; ++j) {
        const uint32_t p = base + static_cast<uint32_t>(i * (COLS + 1) + j), q = p + COLS + 1;
        if (up) a.indices.insert(a.indices.end(), {p, q, p + 1, p + 1, q, q + 1});
        else a.indices.insert(a.indices.end(), {p, p + 1, q, p + 1, q + 1, q});
      }
  };
  grid(top, 0.0f, true);
  grid(under, -DECK_THICK, false);
  // The edges: a band round the outline, top row to bottom row.
  for (int side = 0; side < 2; ++side) {
    const uint32_t base = static_cast<uint32_t>(under.positions.size());
    const float sx = side == 0 ? -1.0f : 1.0f;
    for (float z : zs) {
      const float hw = half_width(z) * sx, y = y0 + kick(z);
      under.positions.emplace_back(hw, y, z);
      under.positions.emplace_back(hw, y - DECK_THICK, z);
    }
    for (int i = 0; i < ROWS; ++i) {
      const uint32_t a = base + 2 * static_cast<uint32_t>(i), b = a + 2;
      if (side == 1) under.indices.insert(under.indices.end(), {a, a + 1, b, b, a + 1, b + 1});
      else under.indices.insert(under.indices.end(), {a, b, a + 1, b, b + 1, a + 1});
    }
  }
  vr::compute_normals(top);
  vr::compute_normals(under);
}

std::unique_ptr<vr::MeshInstance3D> part(vr::MeshPtr mesh, vr::MaterialPtr mat, vec3 at, vec3 rot = vec3(0.0f)) {
  auto mi = std::make_unique<vr::MeshInstance3D>(std::move(mesh), std::move(mat));
  mi->set_position(at);
  mi->set_rotation(rot);
  return mi;
}

}  // namespace

std::unique_ptr<vr::Node3D> WorldKit::make_board(const std::string& id) {
  const BoardColours c = colours_of(id);
  auto root = std::make_unique<vr::Node3D>("board");
  const float deck_y = BOARD_DECK_TOP;

  vr::SurfaceArrays top, under;
  deck_arrays(deck_y, top, under);
  auto deck = std::make_shared<vr::Mesh>();
  deck->add_surface(std::move(top), Geo::mat(c.top, c.top_rough, c.top_metal, c.top_glow));
  deck->add_surface(std::move(under), Geo::mat(c.under, 0.6f, c.top_metal));
  root->add<vr::MeshInstance3D>(deck, nullptr, "deck");

  auto truck = Geo::mat(c.truck, 0.35f, 0.8f);
  auto wheel = Geo::mat(c.wheel, 0.55f, 0.0f, c.wheel_glow);
  const float deck_under = deck_y - DECK_THICK;
  for (float z : {-TRUCK_Z, TRUCK_Z}) {
    // Baseplate against the deck, the bushing, the hanger and the axle through the wheels.
    root->add_child(part(vr::shared_box_mesh(vec3(0.07f, 0.014f, 0.1f)), truck, vec3(0, deck_under - 0.007f, z)));
    root->add_child(part(vr::shared_cylinder_mesh(0.017f, 0.017f, 0.024f, 10), truck,
                         vec3(0, deck_under - 0.026f, z)));
    root->add_child(part(vr::shared_box_mesh(vec3(0.2f, 0.03f, 0.048f)), truck, vec3(0, WHEEL_R + 0.02f, z)));
    root->add_child(part(vr::shared_cylinder_mesh(0.008f, 0.008f, 2 * WHEEL_X + WHEEL_W, 8), truck,
                         vec3(0, WHEEL_R, z), vec3(0, 0, HALF_PI)));
    for (float s : {-1.0f, 1.0f})
      root->add_child(part(vr::shared_cylinder_mesh(WHEEL_R, WHEEL_R, WHEEL_W, 14), wheel, vec3(s * WHEEL_X, WHEEL_R, z),
                           vec3(0, 0, HALF_PI)));
  }
  return root;
}

}  // namespace game
