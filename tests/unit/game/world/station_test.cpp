/*
 * Checks what Station builds: kiosks, hall, props, lobby train and the textures they use, plus the
 * sight lines computed from the finished scene. Each case builds into a fresh root and then finds
 * its pieces by node name or, where they have no name to go by, by the exact size of their mesh.
 * Changing a dimension in the builders can therefore make a lookup here miss its piece. Counts are
 * checked beside the lookups, so that a loop that matched nothing does not pass.
 */
#include <doctest/doctest.h>

#include <cmath>
#include <string>

#include "engine/render/label3d.h"
#include "engine/render/light.h"
#include "game/data/catalog.h"
#include "game/world/soft_disc.h"
#include "game/world/station.h"
#include "tests/unit/game/world/world_fixture.h"

using game::Station;
using vr::Color;
using vr::vec3;
using world_test::bounds_in;
using world_test::bounds_of;
using world_test::meshes_of;

namespace {

float alpha_at(const vr::Image& img, int x, int y) { return img.get_pixel(x, y).a; }

// Counts the nodes of type T below root at any depth, derived types included; root itself is not
// counted.
template <class T>
int count_of(vr::Node& root) {
  int n = 0;
  for (auto& c : root.children()) {
    if (dynamic_cast<T*>(c.get())) ++n;
    n += count_of<T>(*c);
  }
  return n;
}

}  // namespace

TEST_CASE("the five kiosks come in table order with their titles and places") {
  vr::Node3D root;
  auto kiosks = Station::build_kiosks(root);
  struct Row {
    const char* title;
    float x, z;
  } rows[] = {
      {"متجر الأزياء", 8.4f, -9.0f},   {"مركز الشخصيات", 8.6f, -20.0f}, {"كراج القطارات", 1.6f, -16.0f},
      {"ساحة الرقص", 14.2f, -7.0f}, {"لوحة المهام", 14.2f, 5.0f},
  };
  // The loop below indexes kiosks without a check, so a wrong count has to stop the test here.
  REQUIRE(kiosks.size() == 5);
  // The kiosks hang directly under root, and build_kiosks adds nothing beside them.
  CHECK(root.child_count() == 5);
  for (size_t i = 0; i < 5; ++i) {
    CAPTURE(i);
    CHECK(kiosks[i]->meta_string("title") == rows[i].title);
    CHECK(kiosks[i]->position().x == doctest::Approx(rows[i].x));
    CHECK(kiosks[i]->position().y == doctest::Approx(Station::PLATFORM_Y));
    CHECK(kiosks[i]->position().z == doctest::Approx(rows[i].z));
    auto* label = kiosks[i]->find_child_as<vr::Label3D>("KioskTitle");
    REQUIRE(label);
    CHECK(label->text() == rows[i].title);
  }
}

TEST_CASE("a kiosk's counter faces its front: +z unturned, -x when turned -90 degrees") {
  vr::Node3D root;
  auto kiosks = Station::build_kiosks(root);
  // One kiosk of each orientation: 0 is unturned and 3 is turned by -90 degrees.
  for (size_t i : {size_t{0}, size_t{3}}) {
    CAPTURE(i);
    vr::Node3D* k = kiosks[i];
    // The counter top is the only piece 0.62 deep.
    vr::MeshInstance3D* top = nullptr;
    // The mesh's own box is measured before any node transform, so the depth of 0.62 is found
    // whichever way the kiosk is turned.
    for (auto* mi : meshes_of(*k))
      if (std::abs(mi->mesh->aabb().size().z - 0.62f) < 1e-3f) top = mi;
    REQUIRE(top);
    // The offset is in world axes. A turn of -90 degrees about y takes the local (0, 0, 1.1) to
    // (-1.1, 0, 0).
    vec3 offset = top->global_position() - k->global_position();
    if (i == 0) {
      CHECK(offset.z == doctest::Approx(1.1f));
      // Approx adds 1 to the compared size before applying epsilon, so near zero this allows an
      // error of about 1e-4, enough for rotation rounding.
      CHECK(offset.x == doctest::Approx(0.0f).epsilon(1e-4));
    } else {
      CHECK(offset.x == doctest::Approx(-1.1f));  // toward the middle of the hall
      CHECK(offset.z == doctest::Approx(0.0f).epsilon(1e-4));
    }
  }
}

TEST_CASE("a kiosk's parts, light and sign") {
  Color accent(0.98f, 0.62f, 0.24f);
  auto k = Station::make_kiosk("x", accent);
  int boxes = 0;
  // The title is left out by name, so the sum covers the built parts alone. The shelf goods are
  // absent as well: the six or more pieces that build_kiosks' kiosks carry would push the count
  // past 12.
  for (auto* mi : meshes_of(*k)) boxes += mi->name() != "KioskTitle";
  CHECK(boxes == 12);  // shell 4, counter 2, strip, sign board and bar, 3 shelves
  auto* lamp = k->find_child_as<vr::OmniLight3D>("KioskLight");
  REQUIRE(lamp);
  CHECK(lamp->position().y == doctest::Approx(0.82f * 2.9f));
  CHECK(lamp->range == doctest::Approx(6.0f));
  // The accent is moved 35% of the way to white: red goes from 0.98 to 0.987 and blue from 0.24 to
  // 0.506.
  CHECK(lamp->color.r == doctest::Approx(accent.r + (1 - accent.r) * 0.35f));
  CHECK(lamp->color.b == doctest::Approx(accent.b + (1 - accent.b) * 0.35f));
  // The light strip glows with its own material at energy 4.
  int glowing = 0;
  for (auto* mi : meshes_of(*k)) {
    // A mesh with no override, or with another kind of material, gives null here and is passed
    // over.
    auto* sm = dynamic_cast<vr::StandardMaterial*>(mi->material_override.get());
    if (sm && sm->emission_enabled) {
      ++glowing;
      CHECK(sm->emission_energy == doctest::Approx(4.0f));
    }
  }
  CHECK(glowing == 1);
  auto* title = k->find_child_as<vr::Label3D>("KioskTitle");
  REQUIRE(title);
  CHECK(title->position().y == doctest::Approx(2.9f + 0.42f));
  CHECK(title->font_size() == doctest::Approx(88.0f));
  CHECK(title->pixel_size() == doctest::Approx(0.0045f));
  // The title is paler than the lamp, 45% of the way to white: red becomes 0.989.
  CHECK(title->color().r == doctest::Approx(accent.r + (1 - accent.r) * 0.45f));
  CHECK(title->outline_size() == doctest::Approx(18.0f));
}

TEST_CASE("soft_disc: 0.9 at the centre, falling to 0 at the rim") {
  auto tex = Station::soft_disc(64);
  REQUIRE(tex);
  const vr::Image& img = tex->image();
  REQUIRE(img.width() == 64);
  CHECK(alpha_at(img, 32, 32) == doctest::Approx(0.9f).epsilon(0.01));
  CHECK(img.get_pixel(32, 32).r == doctest::Approx(0.0f));
  // d = 0.5 -> 0.9 * 0.25
  CHECK(alpha_at(img, 48, 32) == doctest::Approx(0.225f).epsilon(0.02));
  // The rim and everything outside it must be exactly 0, or the square edge of the texture would
  // show. The pixel (55, 55) is the close one: 23 across and 23 down is about 32.5 from the
  // centre, just past the radius of 32.
  for (auto [x, y] : {std::pair{0, 32}, {32, 0}, {0, 0}, {63, 63}, {55, 55}}) {
    CAPTURE(x);
    CAPTURE(y);
    CHECK(alpha_at(img, x, y) == 0.0f);
  }
  // Each call makes its own texture, unlike floor_texture, which hands out the same one again.
  CHECK(Station::soft_disc(64) != tex);  // not cached
}

TEST_CASE("the contact-disc texture is black with a smooth falloff") {
  vr::Image img = game::soft_disc_image();
  CHECK(img.width() == 64);
  const vr::Color centre = img.get_pixel(32, 32);
  CHECK(centre.r == 0.0f);
  CHECK(centre.a > 0.99f);
  CHECK(img.get_pixel(0, 0).a == 0.0f);
  // The middle of the edge need only be close to 0, whereas the corner, well outside the disc,
  // must be exactly 0.
  CHECK(img.get_pixel(0, 32).a < 0.01f);
  // Halfway out the falloff has dropped to half. The epsilon is scaled by 1 plus the value, so it
  // lets through about 0.09 either way.
  CHECK(img.get_pixel(16, 32).a == doctest::Approx(0.5f).epsilon(0.06));
}

TEST_CASE("floor texture: grout lines and the three tile shades") {
  auto tex = Station::floor_texture();
  REQUIRE(tex);
  // The same pointer comes back on a second call; the hall test relies on this when it compares
  // the floor's texture with a new call.
  CHECK(Station::floor_texture() == tex);
  const vr::Image& img = tex->image();
  REQUIRE(img.width() == 128);
  REQUIRE(img.height() == 128);
  // The samples fit tiles of 32 pixels. Columns 0, 1 and 2 are hit at x 5, 40 and 70 with red at
  // 0.4, 0.435 and 0.47, and one row down at (5, 40) the second shade appears. Of the grout
  // points, 33 is just past a tile edge in x and 65 just past one in y. Within a tile green is
  // 1.01 and blue 1.06 times red.
  struct Case {
    int x, y;
    float r, g, b;
  } cases[] = {
      {0, 0, 0.24f, 0.25f, 0.28f},      {33, 40, 0.24f, 0.25f, 0.28f},        {100, 65, 0.24f, 0.25f, 0.28f},
      {5, 5, 0.4f, 0.404f, 0.424f},     {40, 5, 0.435f, 0.43935f, 0.4611f},  {70, 5, 0.47f, 0.4747f, 0.4982f},
      {5, 40, 0.435f, 0.43935f, 0.4611f},
  };
  for (const auto& c : cases) {
    CAPTURE(c.x);
    CAPTURE(c.y);
    Color p = img.get_pixel(c.x, c.y);
    CHECK(p.r == doctest::Approx(c.r).epsilon(0.01));
    CHECK(p.g == doctest::Approx(c.g).epsilon(0.01));
    CHECK(p.b == doctest::Approx(c.b).epsilon(0.01));
  }
}

TEST_CASE("the lobby train spans z -32 to 8 beside the platform") {
  game::Catalog cat;
  vr::Node3D root;
  // The last two arguments are the middle and the length along z: -12 less 20 is -32, and -12 plus
  // 20 is 8.
  vr::Node3D* train = Station::build_train_at(root, *cat.TRAINS.find("blue"), -12.0f, 40.0f);
  REQUIRE(train);
  CHECK(train->parent() == &root);
  // The long parts (roof, floor) are the body; couplers and lamps reach a little beyond.
  vr::Aabb body = bounds_of(root, [&](vr::MeshInstance3D& mi) { return mi.mesh->aabb().size().z > 39.0f; });
  // The two epsilons differ but allow about the same slack, since they scale with the value: 0.005
  // x 33 is 0.165 and 0.02 x 9 is 0.18.
  CHECK(body.min.z == doctest::Approx(-32.0f).epsilon(0.005));
  CHECK(body.max.z == doctest::Approx(8.0f).epsilon(0.02));
  CHECK(body.center().x == doctest::Approx(-7.6f));
}

TEST_CASE("the hall: floor over the pit, 137 sleepers, shadowless roof, poster light") {
  vr::Node3D root;
  Station::build_hall(root);
  auto* floor = root.find_child_as<vr::MeshInstance3D>("Floor");
  REQUIRE(floor);
  vr::Aabb fb = bounds_in(root, *floor);
  CHECK(fb.min.x == doctest::Approx(-12.0f));
  CHECK(fb.max.x == doctest::Approx(24.0f));
  CHECK(fb.min.z == doctest::Approx(-48.0f));
  CHECK(fb.max.y == doctest::Approx(Station::PLATFORM_Y));
  auto* floor_mat = dynamic_cast<vr::StandardMaterial*>(floor->material_override.get());
  REQUIRE(floor_mat);
  CHECK(floor_mat->albedo_texture == Station::floor_texture());
  // The floor is 36 wide, so 18 repeats put one copy of the texture on every 2 units.
  CHECK(floor_mat->uv_scale.x == doctest::Approx(18.0f));
  CHECK(floor_mat->uv_scale.y == doctest::Approx(48.0f));

  auto* ties = root.find_child_as<vr::MultiMeshInstance3D>("Sleepers");
  REQUIRE(ties);
  REQUIRE(ties->multimesh->instance_count() == 137);
  // Column 3 of the transform is the position. The last index is 136, which puts the last sleeper
  // at z 47.2.
  CHECK(ties->multimesh->instance_transform(136)[3].z == doctest::Approx(-48.0f + 0.7f * 136));

  int roofs = 0;
  for (auto* mi : meshes_of(root)) {
    vec3 s = mi->mesh->aabb().size();
    // The roof has no name to look up, so its width of 48 and the hall's full length identify it.
    if (std::abs(s.x - 48.0f) < 1e-3f && std::abs(s.z - Station::HALL_L) < 1e-3f) {
      ++roofs;
      CHECK(mi->cast_shadow == vr::ShadowCasting::Off);
    }
  }
  CHECK(roofs == 1);
  // The search goes through the whole tree, so a lamp added anywhere in the hall changes this
  // count.
  CHECK(count_of<vr::OmniLight3D>(root) == 1);
  auto* title = root.find_child_as<vr::Label3D>("TitleLabel");
  auto* latin = root.find_child_as<vr::Label3D>("TitleLatin");
  REQUIRE(title);
  REQUIRE(latin);
  CHECK(title->text() == "أبطال الفيسكو");
  CHECK(title->pixel_size() == doctest::Approx(0.0072f));
  CHECK(latin->text() == "VESKO RUN");
  CHECK(latin->pixel_size() == doctest::Approx(0.0042f));
  // Eight columns in each of two rows.
  int columns = 0;
  // Columns and pilasters both run the full height of the hall; the limits of 1.5 on depth and
  // width keep out walls of that height.
  for (auto* mi : meshes_of(root))
    if (std::abs(mi->mesh->aabb().size().y - Station::HALL_H) < 1e-3f && mi->mesh->aabb().size().z < 1.5f &&
        mi->mesh->aabb().size().x < 1.5f)
      ++columns;
  CHECK(columns == 16 + 8);  // columns and pilasters
}

TEST_CASE("props: eight benches, three planters with nine leaves, two gate cabinets") {
  vr::Node3D root;
  Station::build_props(root);
  auto* props = root.find_child_as<vr::Node3D>("Props");
  REQUIRE(props);
  int benches = 0, planters = 0, cabinets = 0;
  for (auto& c : props->children()) {
    // The cast is unchecked, so everything placed directly under Props has to be a Node3D.
    auto* n = static_cast<vr::Node3D*>(c.get());
    CHECK(n->position().y == doctest::Approx(Station::PLATFORM_Y));
    if (n->name() == "Bench") {
      ++benches;
      // Benches at x below 5 are turned half round, the others are left as built.
      CHECK(n->rotation().y == doctest::Approx(n->position().x < 5 ? vr::PI : 0.0f));
    }
    if (n->name() == "Planter") {
      ++planters;
      CHECK(meshes_of(*n).size() == 3 + 1 + 9);
    }
    if (n->name() == "GateCabinet") ++cabinets;
  }
  CHECK(benches == 8);
  CHECK(planters == 3);
  CHECK(cabinets == 2);
}

namespace {

// The floor plan (x, z) of a box.
struct Plan {
  float x0, z0, x1, z1;
  // The comparisons are strict, so plans that only share an edge do not overlap: one ending at x 2
  // and one starting at x 2 are clear of each other.
  bool overlaps(const Plan& o) const { return x0 < o.x1 && o.x0 < x1 && z0 < o.z1 && o.z0 < z1; }
};
// Height is dropped, so a bench under something that overhangs still counts as overlapping it.
Plan plan_of(const vr::Aabb& b) { return {b.min.x, b.min.z, b.max.x, b.max.z}; }

}  // namespace

TEST_CASE("no bench stands in a kiosk or in the room before its counter") {
  vr::Node3D root;
  Station::build_props(root);
  auto kiosks = Station::build_kiosks(root);
  std::vector<Plan> keep_clear;
  for (vr::Node3D* k : kiosks) {
    // The kiosk itself and the metre in front of its counter, along its own +z.
    keep_clear.push_back(plan_of(bounds_of(*k).transformed(k->global_transform())));
    vr::Aabb front;
    // Two opposite corners in the kiosk's own space. For the turned kiosk at (14.2, -7) the
    // transform makes this x 11.8 to 12.8 and z -8.8 to -5.2.
    front.expand(vec3(-1.8f, 0, 1.4f));
    front.expand(vec3(1.8f, 1, 2.4f));
    keep_clear.push_back(plan_of(front.transformed(k->global_transform())));
  }
  auto* props = root.find_child_as<vr::Node3D>("Props");
  int benches = 0;
  for (auto& c : props->children()) {
    auto* n = static_cast<vr::Node3D*>(c.get());
    if (n->name() != "Bench") continue;
    ++benches;
    const Plan bench = plan_of(bounds_of(*n).transformed(n->global_transform()));
    CAPTURE(n->position().x);
    CAPTURE(n->position().z);
    for (const Plan& p : keep_clear) CHECK_FALSE(bench.overlaps(p));
  }
  // Without this count a renamed bench would be skipped by the loop and the test would pass
  // without checking anything.
  CHECK(benches == 8);
}

TEST_CASE("every kiosk's shelves hold a few of its wares, inside the kiosk") {
  vr::Node3D root;
  auto kiosks = Station::build_kiosks(root);
  for (vr::Node3D* k : kiosks) {
    CAPTURE(k->meta_string("title"));
    auto* goods = k->find_child_as<vr::Node3D>("ShelfGoods", false);
    REQUIRE(goods);
    const auto pieces = meshes_of(*goods);
    CHECK(pieces.size() >= 6);
    // On the shelves (1.5 to 2.9 up, at the back wall), within the side walls.
    const vr::Aabb b = bounds_of(*k, [&](vr::MeshInstance3D& mi) {
      for (auto* p : pieces)
        if (p == &mi) return true;
      return false;
    });
    CHECK(b.min.y >= 1.5f);
    CHECK(b.max.y <= 2.9f);
    CHECK(b.min.x >= -1.7f);
    CHECK(b.max.x <= 1.7f);
    CHECK(b.min.z >= -1.4f);
    CHECK(b.max.z <= -0.8f);
  }
}

TEST_CASE("the hall's title lines fit their board") {
  vr::Node3D root;
  Station::build_hall(root);
  for (const char* name : {"TitleLabel", "TitleLatin"}) {
    CAPTURE(name);
    auto* l = root.find_child_as<vr::Label3D>(name);
    REQUIRE(l);
    const float w = game::label_world_width(*l);
    // A label that measured nothing would pass the upper limit, so a lower one is needed too.
    CHECK(w > 1.0f);
    // The board is 5.4 wide and 0.6 of it stays free, leaving 4.8 for the text; the last term
    // absorbs rounding.
    CHECK(w <= 5.4f - 0.6f + 1e-3f);
  }
}

TEST_CASE("sight lines: columns and kiosk walls block, the open front of a kiosk does not") {
  vr::Node3D root;
  Station::build_hall(root);
  Station::build_props(root);
  Station::build_kiosks(root);
  // The blockers are gathered from what already stands under root, so this has to come after the
  // three builds.
  const std::vector<vr::Aabb> blockers = Station::sight_blockers(root);
  CHECK(blockers.size() > 16);
  struct Case {
    vec3 from, to;
    bool blocked;
    const char* what;
  };
  // Added to both ends of each line, it lifts them to eye height: the lines start at y 1.99 and
  // end at 2.89.
  const vec3 eye(0, 1.99f, 0);
  const Case cases[] = {
      {vec3(9.5f, 0, -5.0f) + eye, vec3(9.5f, 0.9f, 0.2f) + eye, true, "a column between hero and camera"},
      {vec3(6.0f, 0, -5.0f) + eye, vec3(6.0f, 0.9f, 0.2f) + eye, false, "open floor"},
      {vec3(8.4f, 0, -12.0f) + eye, vec3(8.4f, 0.9f, -6.8f) + eye, true, "the outfits kiosk's back wall"},
      {vec3(8.4f, 0, -9.5f) + eye, vec3(8.4f, 0.9f, -4.3f) + eye, false, "inside the kiosk, out over its counter"},
  };
  for (const Case& c : cases) {
    CAPTURE(c.what);
    // A fraction of 1 means the whole line is free; anything lower means it was stopped on the
    // way. The outfits kiosk stands at z -9, so the line from -12 has to pass its back wall, while
    // the one from -9.5 starts in front of that wall.
    CHECK((Station::clear_fraction(c.from, c.to, blockers, 0.3f) < 1.0f) == c.blocked);
  }
}
