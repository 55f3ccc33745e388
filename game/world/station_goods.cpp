// Station: the wares on a kiosk's shelves — folded clothes, boxed figures, model trains,
// records and speakers, chests and scrolls — so no kiosk stands empty. Small pieces in
// the shared materials, so the hall's batching takes them with the rest.

#include <array>

#include "game/world/geo.h"
#include "game/world/station.h"

namespace game {

using vr::Color;
using vr::vec3;

namespace {

// Shelf tops (kiosk space): three boards at these heights, their middle at this depth.
constexpr std::array<float, 3> SHELF_TOP = {1.53f, 1.98f, 2.43f};
constexpr float SHELF_Z = -1.15f;

const std::array<Color, 6> WARES = {Color(0.95f, 0.45f, 0.3f), Color(0.22f, 0.7f, 0.72f), Color(0.96f, 0.8f, 0.3f),
                                    Color(0.56f, 0.42f, 0.9f), Color(0.9f, 0.92f, 0.95f), Color(0.35f, 0.55f, 0.95f)};

Color ware(int i) { return WARES[static_cast<size_t>(i) % WARES.size()]; }

void put(vr::Node3D& g, std::unique_ptr<vr::MeshInstance3D> piece, vec3 at, vec3 turn = vec3(0.0f)) {
  auto* p = g.add_child(std::move(piece));
  p->set_position(at);
  p->set_rotation(turn);
}

// A stack of folded shirts.
void clothes(vr::Node3D& g, vec3 at, int first, int count) {
  for (int i = 0; i < count; ++i)
    put(g, Station::box(vec3(0.42f, 0.065f, 0.3f), Station::m(ware(first + i), 0.9f)),
        at + vec3(0.01f * static_cast<float>(i % 2), 0.035f + 0.068f * static_cast<float>(i), 0.0f));
}

// A little figure on a round stand.
void figure(vr::Node3D& g, vec3 at, Color body, Color skin) {
  put(g, Geo::mk_cyl(0.07f, 0.02f, Station::m(Color(0.15f, 0.16f, 0.2f), 0.6f)), at + vec3(0, 0.01f, 0));
  put(g, Geo::mk_cyl(0.055f, 0.2f, Station::m(body, 0.7f)), at + vec3(0, 0.12f, 0));
  put(g, Geo::mk_sphere(0.05f, Station::m(skin, 0.8f)), at + vec3(0, 0.27f, 0));
}

// A boxed figure: a coloured box with a pale window.
void figure_box(vr::Node3D& g, vec3 at, Color c) {
  put(g, Station::box(vec3(0.24f, 0.34f, 0.1f), Station::m(c, 0.7f)), at + vec3(0, 0.17f, 0));
  put(g, Station::box(vec3(0.16f, 0.2f, 0.01f), Station::m(Color(0.85f, 0.9f, 0.95f), 0.3f)), at + vec3(0, 0.19f, 0.055f));
}

// A model train along the shelf: body, roof, a row of windows, a pale stripe, dark
// running gear with wheels.
void model_train(vr::Node3D& g, vec3 at, Color livery) {
  const auto dark = Station::m(Color(0.12f, 0.12f, 0.14f), 0.6f, 0.4f);
  put(g, Station::box(vec3(0.86f, 0.04f, 0.16f), dark), at + vec3(0, 0.04f, 0));
  for (int i = 0; i < 4; ++i)
    put(g, Geo::mk_cyl(0.035f, 0.18f, dark), at + vec3(-0.33f + 0.22f * static_cast<float>(i), 0.035f, 0),
        vec3(vr::PI / 2.0f, 0, 0));
  put(g, Station::box(vec3(0.9f, 0.16f, 0.2f), Station::m(livery, 0.5f, 0.2f)), at + vec3(0, 0.14f, 0));
  const auto glass = Station::m(Color(0.15f, 0.2f, 0.3f), 0.3f);
  for (int i = 0; i < 5; ++i)
    put(g, Station::box(vec3(0.1f, 0.06f, 0.205f), glass), at + vec3(-0.32f + 0.16f * static_cast<float>(i), 0.17f, 0));
  put(g, Station::box(vec3(0.9f, 0.02f, 0.204f), Station::m(Color(0.95f, 0.95f, 0.97f), 0.6f)), at + vec3(0, 0.11f, 0));
  put(g, Station::box(vec3(0.9f, 0.03f, 0.18f), Station::m(livery.lightened(0.4f), 0.5f)), at + vec3(0, 0.235f, 0));
}

// A record standing on its edge, face to the counter.
void record(vr::Node3D& g, vec3 at, Color label) {
  put(g, Geo::mk_cyl(0.15f, 0.015f, Station::m(Color(0.08f, 0.08f, 0.1f), 0.4f)), at + vec3(0, 0.15f, 0),
      vec3(vr::PI / 2.0f, 0, 0));
  put(g, Geo::mk_cyl(0.05f, 0.017f, Station::m(label, 0.7f)), at + vec3(0, 0.15f, 0), vec3(vr::PI / 2.0f, 0, 0));
}

void speaker(vr::Node3D& g, vec3 at) {
  put(g, Station::box(vec3(0.2f, 0.3f, 0.18f), Station::m(Color(0.16f, 0.17f, 0.2f), 0.7f)), at + vec3(0, 0.15f, 0));
  put(g, Geo::mk_cyl(0.065f, 0.01f, Station::m(Color(0.4f, 0.42f, 0.48f), 0.5f, 0.5f)), at + vec3(0, 0.12f, 0.09f),
      vec3(vr::PI / 2.0f, 0, 0));
}

// A small chest with a gold strap.
void chest(vr::Node3D& g, vec3 at, Color wood) {
  put(g, Station::box(vec3(0.3f, 0.18f, 0.2f), Station::m(wood, 0.8f)), at + vec3(0, 0.09f, 0));
  put(g, Station::box(vec3(0.32f, 0.06f, 0.22f), Station::m(wood.lightened(0.2f), 0.8f)), at + vec3(0, 0.21f, 0));
  put(g, Station::box(vec3(0.05f, 0.25f, 0.225f), Station::m(Color(0.95f, 0.78f, 0.3f), 0.4f, 0.5f)),
      at + vec3(0, 0.125f, 0));
}

// A rolled mission scroll lying along the shelf.
void scroll(vr::Node3D& g, vec3 at) {
  put(g, Geo::mk_cyl(0.04f, 0.34f, Station::m(Color(0.93f, 0.88f, 0.74f), 0.9f)), at + vec3(0, 0.04f, 0),
      vec3(0, 0, vr::PI / 2.0f));
}

}  // namespace

std::unique_ptr<vr::Node3D> Station::make_shelf_goods(KioskStock stock, Color accent, float w) {
  auto g = std::make_unique<vr::Node3D>("ShelfGoods");
  // Three places per shelf, spread over the board's width.
  const float step = (w - 0.5f) / 3.0f;
  auto spot = [&](int shelf, int place) {
    return vec3(step * static_cast<float>(place - 1), SHELF_TOP[static_cast<size_t>(shelf)], SHELF_Z);
  };
  const Color skin(0.86f, 0.66f, 0.52f);
  for (int s = 0; s < 3; ++s) {
    for (int p = 0; p < 3; ++p) {
      const vec3 at = spot(s, p);
      const int n = s * 3 + p;
      switch (stock) {
        case KioskStock::Outfits: clothes(*g, at, n, 2 + (n % 2)); break;
        case KioskStock::Characters:
          if (s == 2)
            figure_box(*g, at, p == 1 ? accent : ware(n));
          else
            figure(*g, at, ware(n), skin.darkened(0.2f * static_cast<float>(n % 3)));
          break;
        case KioskStock::Trains:
          if (p == 1) model_train(*g, at, s == 0 ? accent : ware(n));
          break;
        case KioskStock::Dances:
          if (p == 1)
            record(*g, at, ware(n));
          else
            speaker(*g, at);
          break;
        case KioskStock::Missions:
          if (p == 1)
            chest(*g, at, Color(0.5f, 0.34f, 0.16f).lightened(0.1f * static_cast<float>(s)));
          else
            scroll(*g, at);
          break;
      }
    }
  }
  return g;
}

}  // namespace game
