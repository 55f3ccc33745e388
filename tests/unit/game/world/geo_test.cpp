/*
 * Checks that Geo hands out shared objects: one material per rounded set of numbers, one mesh per
 * shape and size. Sharing is tested by comparing pointers, so a fresh object with equal contents
 * would fail. Meshes live only as long as somebody holds them, which vr::shared_mesh_count makes
 * visible.
 */
#include <doctest/doctest.h>

#include "engine/render/shared_mesh.h"
#include "game/world/geo.h"

using game::Geo;
using vr::Color;

TEST_CASE("Geo::mat shares one material per rounded key") {
  Color c(0.31f, 0.42f, 0.53f);
  auto a = Geo::mat(c, 0.8f, 0.1f);
  SUBCASE("same arguments") { CHECK(Geo::mat(c, 0.8f, 0.1f) == a); }
  SUBCASE("channels equal in 8 bits and numbers equal to two decimals keep the first exact values") {
    // Red 0.31 * 255 = 79.05 and 0.3101 * 255 = 79.08 both round to 79, and 0.8021 rounds to 0.80,
    // so the key is the same. The material made for `a` is returned with its numbers untouched.
    auto b = Geo::mat(Color(0.3101f, 0.4199f, 0.5302f), 0.8021f, 0.0999f);
    CHECK(b == a);
    CHECK(b->albedo_color.r == doctest::Approx(0.31f));
    CHECK(b->roughness == doctest::Approx(0.8f));
  }
  SUBCASE("differences that survive rounding make new materials") {
    CHECK(Geo::mat(c, 0.81f, 0.1f) != a);
    CHECK(Geo::mat(c, 0.8f, 0.12f) != a);
    CHECK(Geo::mat(c.with_alpha(0.5f), 0.8f, 0.1f) != a);
    CHECK(Geo::mat(Color(0.33f, 0.42f, 0.53f), 0.8f, 0.1f) != a);
    CHECK(Geo::mat(c, 0.8f, 0.1f, 0.5f) != a);
  }
  SUBCASE("default roughness is 0.72") { CHECK(Geo::mat(c)->roughness == doctest::Approx(0.72f)); }
}

TEST_CASE("Geo::mat emission follows the albedo when asked for") {
  auto plain = Geo::mat(Color(0.2f, 0.6f, 0.9f), 0.5f);
  CHECK_FALSE(plain->emission_enabled);
  auto glowing = Geo::mat(Color(0.2f, 0.6f, 0.9f), 0.5f, 0.0f, 2.5f);
  CHECK(glowing->emission_enabled);
  CHECK(glowing->emission_energy == doctest::Approx(2.5f));
  CHECK(glowing->emission.g == doctest::Approx(0.6f));
}

TEST_CASE("Geo primitives have the asked-for extents and the material as override") {
  auto m = Geo::mat(Color(0.5f, 0.5f, 0.5f));
  struct Case {
    std::unique_ptr<vr::MeshInstance3D> inst;
    vr::vec3 size;
  };
  Case cases[] = {
      {Geo::mk_box(vr::vec3(1, 2, 3), m), {1, 2, 3}},
      {Geo::mk_cyl(0.5f, 2.0f, m), {1, 2, 1}},
      {Geo::mk_sphere(0.25f, m), {0.5f, 0.5f, 0.5f}},
  };
  for (auto& c : cases) {
    CHECK(c.inst->material_override == m);
    vr::vec3 s = c.inst->mesh->aabb().size();
    // The tolerance leaves room for round shapes built from flat facets. doctest adds 1 to the
    // magnitude before scaling, so an extent of 0.5 may be off by 0.02 * 1.5 = 0.03.
    CHECK(s.x == doctest::Approx(c.size.x).epsilon(0.02));
    CHECK(s.y == doctest::Approx(c.size.y).epsilon(0.02));
    CHECK(s.z == doctest::Approx(c.size.z).epsilon(0.02));
    CHECK(c.inst->mesh->aabb().center().y == doctest::Approx(0.0f));
  }
  // One mesh for every box of one size, whatever material it wears; another size is another mesh.
  auto one = Geo::mk_box(vr::vec3(1), m), two = Geo::mk_box(vr::vec3(1), Geo::mat(Color(1, 0, 0)));
  CHECK(one->mesh == two->mesh);
  // Sizes are not rounded to two decimals as material numbers are: 1.001 would become 1.00, yet it
  // gets its own mesh.
  CHECK(Geo::mk_box(vr::vec3(1, 1, 1.001f), m)->mesh != one->mesh);
  CHECK(Geo::mk_cyl(0.5f, 2.0f, m)->mesh == Geo::mk_cyl(0.5f, 2.0f, m)->mesh);
  CHECK(Geo::mk_cyl(0.5f, 2.0f, m)->mesh != Geo::mk_sphere(0.5f, m)->mesh);
  // A shape nobody holds is let go.
  const size_t held = vr::shared_mesh_count();
  one.reset();
  CHECK(vr::shared_mesh_count() == held);  // `two` still holds it
  two.reset();
  CHECK(vr::shared_mesh_count() == held - 1);
}
