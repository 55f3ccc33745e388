/*
 * Checks the rolling stock WorldKit makes: how a train's record chooses its livery, and the
 * dimensions and materials of carriage trains and the steam locomotive. Parts are picked out by
 * size or material name and measured in the vehicle's own space, where z runs along its length
 * with the middle at 0. The expected numbers belong to a length of 16 unless a case gives another.
 */
#include <doctest/doctest.h>

#include <cmath>

#include "game/data/catalog.h"
#include "game/world/world_kit.h"
#include "tests/unit/game/world/world_fixture.h"

using game::Record;
using game::WorldKit;
using vr::Color;
using vr::vec3;
using world_test::bounds_in;
using world_test::bounds_of;
using world_test::meshes_of;

TEST_CASE("the livery follows the key, else the body colour") {
  // Without a key the body colour decides, and a colour that is neither the red nor the gold falls
  // back to blue, as does an empty record. The last row has the red body but the key gold, and the
  // key wins.
  struct Case {
    Record rec;
    const char* livery;
  } cases[] = {
      {Record{}, "blue"},
      {Record{{"body", Color(0.72f, 0.14f, 0.16f)}}, "red"},
      {Record{{"body", Color(0.86f, 0.66f, 0.18f)}}, "gold"},
      {Record{{"body", Color(0.55f, 0.6f, 0.2f)}}, "blue"},
      {Record{{"body", Color(0.72f, 0.14f, 0.16f)}, {"key", "gold"}}, "gold"},
  };
  for (const auto& c : cases) CHECK(WorldKit::livery_of(c.rec) == c.livery);

  game::Catalog cat;
  for (const char* id : {"blue", "red", "gold"}) CHECK(WorldKit::livery_of(*cat.TRAINS.find(id)) == id);
}

TEST_CASE("a carriage train's extents and texture repeats") {
  auto train = WorldKit::make_train(Record{{"body", Color(0.72f, 0.14f, 0.16f)}}, 16.0f);
  vr::Aabb all = bounds_of(*train);
  // Half the length is 8, so the ends reach 0.41 beyond it on both sides.
  CHECK(all.min.z == doctest::Approx(-8.41f));
  CHECK(all.max.z == doctest::Approx(8.41f));
  CHECK(all.max.y == doctest::Approx(2.59f));
  CHECK(all.max.x == doctest::Approx(1.24f));  // the roof skin, 2.48 wide
  CHECK(all.min.y == doctest::Approx(0.04f));  // bogies
  // The size sets the roof box, 2.4 wide, apart from the wider skin over it, which is why its top
  // is 2.45 and not the train's 2.59.
  auto roof_box = bounds_of(*train, [](vr::MeshInstance3D& mi) {
    vec3 s = mi.mesh->aabb().size();
    return std::abs(s.x - 2.4f) < 1e-4f && std::abs(s.y - 0.16f) < 1e-4f;
  });
  CHECK(roof_box.max.y == doctest::Approx(2.45f));

  // Side panels stand at x +-1.212 facing outward.
  int sides = 0;
  for (auto* mi : meshes_of(*train)) {
    auto* mat = dynamic_cast<vr::StandardMaterial*>(mi->material_override.get());
    if (mat && mat->name == "train_side_red") {
      vr::Aabb b = bounds_in(*train, *mi);
      CHECK(std::abs(b.center().x) == doctest::Approx(1.212f));
      CHECK(b.size().z == doctest::Approx(16.0f));
      CHECK(b.min.y == doctest::Approx(0.72f));
      CHECK(b.max.y == doctest::Approx(2.32f));
      // A panel's front is its local +z. Once turned into the world, its x must have the same sign
      // as the panel's own x, or the panel would face into the train.
      vec3 n = glm::normalize(vr::transform_dir(mi->global_transform(), vec3(0, 0, 1)));
      CHECK(n.x * b.center().x > 0);
      ++sides;
    }
  }
  CHECK(sides == 2);

  struct Repeat {
    // The repeat count is a quarter of the length but at least 1: 16 gives 4, 40 gives 10, and 2
    // would give 0.5 and is raised to 1.
    float length, u;
  } repeats[] = {{16.0f, 4.0f}, {2.0f, 1.0f}, {40.0f, 10.0f}};
  for (const auto& r : repeats) {
    auto t = WorldKit::make_train(Record{}, r.length);
    // The same arguments give back the same shared material, so its pointer can be looked for
    // among the train's. All of them have to match what make_train passes.
    auto side = WorldKit::texmat("train_side_blue", 0.4f, 0.02f, vr::vec2(std::max(1.0f, r.length / 4), 1),
                                 "train_side_blue_n", 1.2f);
    CHECK(side->uv_scale.x == doctest::Approx(r.u));
    CHECK(world_test::materials_of(*t).count(side.get()) == 1);
  }
}

TEST_CASE("a steam locomotive's boiler, cab and reach") {
  auto loco = WorldKit::make_steam(16.0f);
  vr::Node3D& lr = *loco;
  // Finds parts by height and length as they lie in the locomotive's space, after their own
  // rotation, to within 0.002.
  auto sized = [&lr](float y, float z) {
    return bounds_of(lr, [&lr, y, z](vr::MeshInstance3D& mi) {
      vr::Aabb b = bounds_in(lr, mi);
      return std::abs(b.size().y - y) < 2e-3f && std::abs(b.size().z - z) < 2e-3f;
    });
  };
  vr::Aabb boiler = sized(1.52f, 8.96f);
  CHECK(boiler.min.z == doctest::Approx(-6.08f));
  CHECK(boiler.max.z == doctest::Approx(2.88f));
  CHECK(boiler.max.y == doctest::Approx(2.06f).epsilon(0.002));
  // The cab ends flush with the back at half the length: 8 less 4.16 is 3.84. The front is towards
  // -z.
  vr::Aabb cab = sized(1.55f, 4.16f);
  CHECK(cab.min.z == doctest::Approx(3.84f));
  CHECK(cab.max.z == doctest::Approx(8.0f));
  CHECK(cab.min.y == doctest::Approx(0.885f));
  vr::Aabb all = bounds_of(*loco);
  CHECK(all.max.y == doctest::Approx(2.51f));
  CHECK(all.min.z < -8.6f);
  CHECK(all.min.z > -8.8f);  // the pilot reaches about 0.74 beyond the front
  // One material of its own: the headlamp glows.
  int glowing = 0;
  for (auto* mi : meshes_of(*loco))
    if (auto* m = dynamic_cast<vr::StandardMaterial*>(mi->material_override.get()))
      glowing += m->emission_enabled && m->emission_energy == doctest::Approx(3.0f);
  CHECK(glowing == 1);
}
