// Station: what stands on the platform — benches, planters, gate cabinets, the five
// kiosks and the lobby train — and the two generated textures.

#include <algorithm>
#include <cmath>

#include "engine/core/math.h"
#include "engine/render/image.h"
#include "engine/render/light.h"
#include "game/world/geo.h"
#include "game/world/soft_disc.h"
#include "game/world/station.h"
#include "game/world/world_kit.h"

namespace game {

using vr::Color;
using vr::vec3;

// Row order sets the order of the pointers build_kiosks returns. A turn of -90 degrees swings a
// counter from +z to -x, so the last two kiosks face the platform edge.
const std::vector<Station::KioskSpec>& Station::kiosk_table() {
  static const std::vector<KioskSpec> table = {
      {"outfits", "متجر الأزياء", Color(0.98f, 0.62f, 0.24f), {8.4f, -9.0f}, 0.0f, KioskStock::Outfits},
      {"characters", "مركز الشخصيات", Color(0.35f, 0.72f, 0.98f), {8.6f, -20.0f}, 0.0f, KioskStock::Characters},
      {"trains", "كراج القطارات", Color(0.95f, 0.36f, 0.36f), {1.6f, -16.0f}, 0.0f, KioskStock::Trains},
      {"dances", "ساحة الرقص", Color(0.7f, 0.45f, 0.98f), {14.2f, -7.0f}, -90.0f, KioskStock::Dances},
      {"missions", "لوحة المهام", Color(0.3f, 0.85f, 0.68f), {14.2f, 5.0f}, -90.0f, KioskStock::Missions},
  };
  return table;
}

vr::TexturePtr Station::floor_texture() {
  static vr::TexturePtr cached;
  if (cached) return cached;
  constexpr int SIZE = 128, TILE = 32;
  vr::Image img(SIZE, SIZE);
  const Color grout(0.24f, 0.25f, 0.28f);
  for (int y = 0; y < SIZE; ++y) {
    for (int x = 0; x < SIZE; ++x) {
      const int lx = x % TILE, ly = y % TILE;
      // Grout covers only the two low-side pixel lines of each tile. The neighbouring tile
      // supplies the other side, so joints stay 2 px wide where the texture repeats.
      if (lx <= 1 || ly <= 1) {
        img.set_pixel(x, y, grout);
        continue;
      }
      const int tx = x / TILE, ty = y / TILE;
      // One of three shades per tile, 0.4, 0.435 or 0.47, fixed by the tile's place: tile (1, 2)
      // gives 33 % 3 = 0 and so 0.4. No random source, so the floor looks the same on every run.
      const float b = 0.4f + 0.035f * static_cast<float>((7 * tx + 13 * ty) % 3);
      img.set_pixel(x, y, Color(b, 1.01f * b, 1.06f * b));
    }
  }
  cached = vr::Texture::from_image(std::move(img));
  cached->name = "station_floor";
  return cached;
}

vr::TexturePtr Station::soft_disc(int px) {
  SoftDisc disc;
  disc.px = px;
  disc.falloff = SoftDisc::Falloff::Square;
  disc.peak = 0.9f;
  // Centre and radius are both half the width, so the disc touches the image edges: 64 px gives
  // 32. The lower bound of 1 keeps the radius above zero.
  disc.centre = disc.radius = static_cast<float>(std::max(1, px)) / 2.0f;
  auto tex = vr::Texture::from_image(soft_disc_image(disc));
  // Without this, filtering at one edge would blend in texels from the opposite one.
  tex->repeat = false;
  return tex;
}

// ---------------------------------------------------------------- props

namespace {

// Three benches of the two rows would stand in a kiosk: two in the trains kiosk and in
// front of its counter, one in the dance kiosk's side. They move sideways, clear of it:
// the near two out to the platform edge, facing the tracks; the far one toward the middle.
float bench_x(float row_x, float z) {
  // The trains kiosk covers about z -17.4 to -14.5, and a bench 2.6 long at z -17 reaches from
  // -18.3 to -15.7. The exact float tests work because z comes from the same literals in
  // build_props; change the two together.
  if (row_x < 5.0f && (z == -13.0f || z == -17.0f)) return -1.0f;
  // At x 11.2 the bench fits the gap between the outfits kiosk, whose wall ends near 10.3, and the
  // dances counter, which starts near 12.8.
  if (row_x > 5.0f && z == -9.0f) return 11.2f;
  return row_x;
}

}  // namespace

// Built around its floor centre with the backrest on +x, so an unturned bench faces -x. The node
// names given here and in the other prop builders are what station_sight.cpp matches to find
// obstacles; renaming one drops it from those boxes.
std::unique_ptr<vr::Node3D> Station::_bench() {
  auto g = std::make_unique<vr::Node3D>("Bench");
  const auto wood = m(Color(0.34f, 0.24f, 0.16f), 0.8f);
  const auto steel = m(Color(0.3f, 0.31f, 0.34f), 0.5f, 0.7f);
  g->add_child(box(vec3(1.0f, 0.12f, 2.6f), wood, vec3(0, 0.46f, 0)));
  g->add_child(box(vec3(0.14f, 0.5f, 2.6f), wood, vec3(0.45f, 0.72f, 0)));
  for (float s : {-1.0f, 1.0f}) g->add_child(box(vec3(0.9f, 0.46f, 0.1f), steel, vec3(0, 0.23f, 1.1f * s)));
  return g;
}

std::unique_ptr<vr::Node3D> Station::_planter() {
  auto g = std::make_unique<vr::Node3D>("Planter");
  g->add_child(box(vec3(1.1f, 0.7f, 1.1f), m(Color(0.5f, 0.47f, 0.42f), 0.9f), vec3(0, 0.35f, 0)));
  g->add_child(box(vec3(1.2f, 0.08f, 1.2f), m(Color(0.62f, 0.58f, 0.5f), 0.8f), vec3(0, 0.72f, 0)));
  // The soil's top is at 0.80 and the rim's at 0.76, so the two faces never share a plane and
  // flicker.
  g->add_child(box(vec3(0.9f, 0.06f, 0.9f), m(Color(0.12f, 0.09f, 0.07f), 1.0f), vec3(0, 0.77f, 0)));
  const auto light_leaf = m(Color(0.34f, 0.66f, 0.3f), 0.8f);
  const auto dark_leaf = m(Color(0.22f, 0.47f, 0.22f), 0.85f);
  auto* core = g->add_child(Geo::mk_sphere(0.26f, dark_leaf));
  core->set_position(vec3(0, 0.92f, 0));
  core->set_scale(vec3(1.0f, 0.8f, 1.0f));
  for (int i = 0; i < 9; ++i) {
    const float fi = static_cast<float>(i);
    // Leaves sit 40 degrees apart plus an offset of 0, 0.2 or 0.4 radians, which breaks up the
    // even ring. Everything derives from i, so all planters are identical.
    const float a = 2.0f * vr::PI * fi / 9.0f + 0.2f * static_cast<float>(i % 3);
    auto* leaf = g->add_child(Geo::mk_sphere(0.19f, i % 2 == 0 ? light_leaf : dark_leaf));
    leaf->set_position(vec3(0.34f * std::cos(a), 1.06f + 0.13f * std::sin(1.9f * fi), 0.34f * std::sin(a)));
    leaf->set_rotation(vec3(0.0f, a, 0.55f * std::sin(2.1f * fi)));
    // Flattens the ball into a blade about 0.72 long, 0.1 thick and 0.24 wide.
    leaf->set_scale(vec3(1.9f, 0.26f, 0.62f));
  }
  return g;
}

std::unique_ptr<vr::Node3D> Station::_gate_cabinet() {
  auto g = std::make_unique<vr::Node3D>("GateCabinet");
  g->add_child(box(vec3(0.5f, 1.1f, 1.6f), m(Color(0.22f, 0.24f, 0.3f), 0.6f, 0.3f), vec3(0, 0.55f, 0)));
  g->add_child(box(vec3(0.5f, 0.1f, 1.6f), m(Color(0.22f, 0.8f, 0.74f), 0.4f), vec3(0, 1.12f, 0)));
  return g;
}

// Each call adds a new group with a full set of props, so calling it twice on one root doubles
// them.
void Station::build_props(vr::Node3D& root) {
  auto* props = root.add<vr::Node3D>("Props");
  for (float x : {13.5f, 0.9f}) {
    for (float z : {-9.0f, -13.0f, -17.0f, -21.0f}) {
      auto* b = props->add_child(_bench());
      b->set_position(vec3(bench_x(x, z), PLATFORM_Y, z));
      if (x < 5.0f) b->set_rotation(vec3(0, vr::PI, 0));  // the near row faces the other way
    }
  }
  for (float z : {-2.0f, -15.0f, 11.0f}) props->add_child(_planter())->set_position(vec3(8.6f, PLATFORM_Y, z));
  for (float x : {10.0f, 13.0f}) props->add_child(_gate_cabinet())->set_position(vec3(x, PLATFORM_Y, -26.0f));
}

// ---------------------------------------------------------------- kiosks

std::unique_ptr<vr::Node3D> Station::make_kiosk(const std::string& title, Color accent, float w, float h) {
  // The origin is the middle of the floor, with the front left open at +z. Station::furniture
  // counts only kiosk pieces starting below world y 1.0: on the platform at 0.62 the walls and
  // counter body qualify, but would stop blocking the hero if raised by 0.4.
  auto k = std::make_unique<vr::Node3D>("Kiosk");
  const auto shell = m(Color(0.3f, 0.33f, 0.4f), 0.75f, 0.15f);
  k->add_child(box(vec3(w, h, 0.18f), shell, vec3(0, h / 2.0f, -1.4f)));
  for (float s : {-1.0f, 1.0f}) k->add_child(box(vec3(0.18f, h, 2.8f), shell, vec3(s * w / 2.0f, h / 2.0f, 0)));
  k->add_child(box(vec3(w, 0.12f, 2.9f), shell, vec3(0, h, 0)));

  k->add_child(box(vec3(w - 0.2f, 0.95f, 0.55f), m(Color(0.24f, 0.26f, 0.32f), 0.6f), vec3(0, 0.48f, 1.1f)));
  k->add_child(box(vec3(w, 0.1f, 0.62f), m(accent, 0.5f, 0.25f), vec3(0, 0.98f, 1.1f)));

  // Its top, at h - 0.06, meets the underside of the roof, so the strip hangs from the front edge
  // without a gap.
  k->add_child(box(vec3(w - 0.4f, 0.08f, 0.08f), station_glow_material(accent, accent, 4.0f), vec3(0, h - 0.1f, 1.35f)));

  // The board's lower edge, at h - 0.055, is sunk into the roof slab so that no slit shows beneath
  // it.
  k->add_child(box(vec3(w + 0.5f, 0.95f, 0.14f), m(Color(0.1f, 0.12f, 0.17f), 0.6f), vec3(0, h + 0.42f, -0.9f)));
  k->add_child(box(vec3(w + 0.56f, 0.06f, 0.18f), m(accent, 0.5f), vec3(0, h + 0.92f, -0.9f)));
  auto* label = k->add_child(make_label3d(title, 88, accent.lightened(0.45f)));
  label->set_name("KioskTitle");
  // The board's front face is at z -0.83; the text floats 0.04 ahead of it to avoid depth
  // fighting.
  label->set_position(vec3(0, h + 0.42f, -0.79f));

  auto* lamp = k->add<vr::OmniLight3D>("KioskLight");
  lamp->set_position(vec3(0, 0.82f * h, 0.6f));
  lamp->energy = 1.5f;
  lamp->range = 6.0f;
  lamp->color = accent.lightened(0.35f);

  const auto shelf = m(Color(0.3f, 0.32f, 0.38f), 0.7f);
  // Board tops land at 1.53, 1.98 and 2.43. SHELF_TOP and SHELF_Z in station_goods.cpp repeat
  // these heights and this depth, so moving a board means changing them too, or the wares float or
  // sink.
  for (int i = 0; i < 3; ++i)
    k->add_child(box(vec3(w - 0.5f, 0.06f, 0.4f), shelf, vec3(0, 1.5f + 0.45f * static_cast<float>(i), -1.15f)));
  return k;
}

// Kiosk and goods both rely on the same default width of 3.6; pass any other width to both. The
// goods are children of the kiosk and so follow its position and turn. The returned pointers do
// not own: they last only as long as root keeps the kiosks.
std::vector<vr::Node3D*> Station::build_kiosks(vr::Node3D& root) {
  std::vector<vr::Node3D*> out;
  for (const KioskSpec& row : kiosk_table()) {
    auto* k = root.add_child(make_kiosk(row.title, row.accent));
    k->add_child(make_shelf_goods(row.stock, row.accent));
    k->set_position(vec3(row.xz.x, PLATFORM_Y, row.xz.y));
    k->set_rotation(vec3(0, vr::deg_to_rad(row.turn_deg), 0));
    k->set_meta("id", std::string(row.id));
    k->set_meta("title", std::string(row.title));
    out.push_back(k);
  }
  return out;
}

// Only adds: a train placed earlier stays under root until the caller removes it. The y of 0, not
// PLATFORM_Y, sets it lower than the props on the platform.
vr::Node3D* Station::build_train_at(vr::Node3D& root, const Record& t, float z, float length) {
  auto* train = root.add_child(WorldKit::make_train(t, length));
  train->set_position(vec3(-7.6f, 0.0f, z));
  return train;
}

}  // namespace game
