#include <doctest/doctest.h>

#include <cmath>

#include "game/world/world_kit.h"
#include "tests/unit/game/world/world_fixture.h"

using game::WorldKit;
using vr::Color;
using vr::vec3;
using world_test::bounds_in;
using world_test::bounds_of;
using world_test::meshes_of;

TEST_CASE("coin: a flat face inside a raised rim, facing along z, one new material") {
  auto coin = WorldKit::make_coin();
  auto parts = meshes_of(*coin);
  REQUIRE(parts.size() == 2);
  CHECK(parts[0]->material_override == parts[1]->material_override);
  // The play extent: radius 0.26, 0.055 thick, centred on the origin.
  vr::Aabb all = bounds_of(*coin);
  CHECK(all.size().x == doctest::Approx(0.52f).epsilon(0.01));
  CHECK(all.size().y == doctest::Approx(0.52f).epsilon(0.01));
  CHECK(all.size().z == doctest::Approx(0.055f).epsilon(0.01));
  CHECK(glm::length(all.center()) == doctest::Approx(0.0f));
  // The face is thinner than the rim around it and reaches under it.
  vr::Aabb face = bounds_in(*coin, *parts[0]), rim = bounds_in(*coin, *parts[1]);
  CHECK(face.size().z < rim.size().z - 0.015f);
  CHECK(face.max.x > rim.max.x - 0.055f);
  CHECK(rim.size().x == doctest::Approx(0.52f).epsilon(0.01));
  CHECK(WorldKit::make_coin()->child(0)->is_node3d());
  auto second = WorldKit::make_coin();
  CHECK(meshes_of(*second)[0]->material_override != parts[0]->material_override);
}

TEST_CASE("chest colours by tier and its play extent") {
  struct Case {
    const char* tier;
    Color body;
  } cases[] = {{"normal", {0.55f, 0.36f, 0.18f}},
               {"rare", {0.18f, 0.42f, 0.72f}},
               {"legendary", {0.48f, 0.2f, 0.72f}},
               {"mythic", {0.55f, 0.36f, 0.18f}},
               {"", {0.55f, 0.36f, 0.18f}}};
  for (const auto& c : cases) {
    CAPTURE(c.tier);
    auto chest = WorldKit::make_chest(c.tier);
    auto body = WorldKit::m(c.body, 0.6f, 0.25f);
    CHECK(world_test::materials_of(*chest).count(body.get()) == 1);
    vr::Aabb b = bounds_of(*chest);
    CHECK(b.size().x == doctest::Approx(0.9f));
    CHECK(b.min.y == doctest::Approx(0.0f));
    CHECK(b.max.y == doctest::Approx(0.70f));
    CHECK(b.max.z == doctest::Approx(0.33f));
    CHECK(b.min.z == doctest::Approx(-0.36f));  // the lock plate stands 0.03 proud
  }
}

TEST_CASE("barrier and beam heights") {
  auto barrier = WorldKit::make_barrier();
  vr::Aabb all = bounds_of(*barrier);
  CHECK(all.max.y == doctest::Approx(0.98f));
  CHECK(all.size().x == doctest::Approx(2.6f));  // the contact shadow; the rail is 2.24
  auto board = bounds_of(*barrier, [](vr::MeshInstance3D& mi) {
    return std::abs(mi.mesh->aabb().size().x - 2.14f) < 1e-4f;
  });
  CHECK(board.min.y == doctest::Approx(0.40f));
  CHECK(board.max.y == doctest::Approx(0.92f));
  vr::Node3D& br = *barrier;
  auto rail = bounds_of(br, [&br](vr::MeshInstance3D& mi) {
    return std::abs(bounds_in(br, mi).size().y - 0.06f) < 1e-4f;
  });
  CHECK(rail.size().x == doctest::Approx(2.24f));

  auto beam = WorldKit::make_beam();
  auto bar = bounds_of(*beam, [](vr::MeshInstance3D& mi) { return mi.mesh->aabb().size().x > 2.0f; });
  // The bar meets a standing runner's chest, its underside above a rolling one's back,
  // and the board over it leaves no way over by a jump.
  CHECK(bar.min.y == doctest::Approx(1.18f));
  CHECK(bar.max.y == doctest::Approx(2.95f));
  CHECK(bar.size().z == doctest::Approx(0.5f));
  float inner = 1e9f;
  for (auto* mi : meshes_of(*beam)) {
    vr::Aabb b = bounds_in(*beam, *mi);
    if (b.size().y > 2.0f) {
      CHECK(b.min.y == doctest::Approx(0.0f));
      inner = std::min(inner, std::abs(b.center().x) - b.size().x / 2);
    }
  }
  CHECK(2 * inner == doctest::Approx(2.16f));
}

TEST_CASE("tunnel play dimensions") {
  auto tunnel = WorldKit::make_tunnel();
  float lining_inner = 1e9f, rib_under = 1e9f, slab_min = 0, slab_max = 0, sleeve_inner = 1e9f, sleeve_roof = 0;
  for (auto* mi : meshes_of(*tunnel)) {
    vr::Aabb b = bounds_in(*tunnel, *mi);
    vec3 s = b.size();
    if (std::abs(s.z - 46.0f) < 1e-3f && std::abs(s.y - 5.0f) < 1e-3f)
      lining_inner = std::min(lining_inner, std::abs(b.center().x) - s.x / 2);
    if (std::abs(s.x - 9.6f) < 1e-3f && std::abs(s.z - 0.55f) < 1e-3f) rib_under = std::min(rib_under, b.min.y);
    if (std::abs(s.x - 10.7f) < 1e-3f) slab_min = b.min.y, slab_max = b.max.y;
    if (std::abs(s.z - 14.0f) < 1e-3f && s.y > 3.0f) {
      sleeve_inner = std::min(sleeve_inner, std::abs(b.center().x) - s.x / 2);
      CHECK(std::abs(b.center().z) == doctest::Approx(30.0f));
    }
    if (std::abs(s.z - 14.0f) < 1e-3f && std::abs(s.x - 7.4f) < 1e-3f && b.min.y > 1.0f) sleeve_roof = b.min.y;
  }
  CHECK(2 * lining_inner == doctest::Approx(9.05f));
  CHECK(rib_under == doctest::Approx(4.58f));
  CHECK(slab_min == doctest::Approx(5.0f));
  CHECK(slab_max == doctest::Approx(5.6f));
  CHECK(2 * sleeve_inner == doctest::Approx(7.1f));
  CHECK(sleeve_roof == doctest::Approx(3.75f));
  auto solid = [](vr::MeshInstance3D& mi) {
    auto* m = dynamic_cast<vr::StandardMaterial*>(mi.material_override.get());
    return m && !m->is_transparent();
  };
  CHECK(bounds_of(*tunnel, solid).min.y == doctest::Approx(0.0f));

  // Nothing of it lies on the track between the sleeves' walls: the bed and the
  // sleepers run through in sight. The dark inside comes from enclosures (the bore and
  // each sleeve), not from see-through veils, whose planes showed as edges.
  int enclosures = 0;
  for (const auto& c : tunnel->children()) enclosures += dynamic_cast<vr::Enclosure3D*>(c.get()) != nullptr;
  CHECK(enclosures == 3);
  for (auto* mi : meshes_of(*tunnel)) {
    vr::Aabb b = bounds_in(*tunnel, *mi);
    auto* m = dynamic_cast<vr::StandardMaterial*>(mi->material_override.get());
    REQUIRE(m);
    CHECK_FALSE((b.max.y < 1.0f && b.min.x < -1.0f && b.max.x > 1.0f));
    CHECK_FALSE((m->is_transparent() && m->blend_mode == vr::BlendMode::Mix));
    // The lining's blocks keep their size along the bore (6 m by 2 m a tile).
    if (std::abs(b.size().z - 46.0f) < 1e-3f && std::abs(b.size().y - 5.0f) < 1e-3f) {
      CHECK(m->uv_scale.x == doctest::Approx(46.0f / 6.0f));
      CHECK(m->uv_scale.y == doctest::Approx(2.5f));
    }
  }
}

TEST_CASE("boards: a deck on four wheels, in each board's own colours") {
  struct Case {
    const char* id;
    Color top;
  } cases[] = {{"wood", {0.55f, 0.36f, 0.18f}},
               {"neon", {0.2f, 0.95f, 0.72f}},
               {"gold", {0.98f, 0.8f, 0.28f}},
               {"mystery", {0.55f, 0.36f, 0.18f}}};
  for (const auto& c : cases) {
    CAPTURE(c.id);
    auto board = WorldKit::make_board(c.id);
    auto parts = meshes_of(*board);
    vr::MeshInstance3D* deck = nullptr;
    int wheels = 0;
    for (auto* mi : parts) {
      if (mi->name() == "deck") deck = mi;
      // A wheel: a cylinder lying across, as high as it is wide round.
      vr::Aabb b = bounds_in(*board, *mi);
      if (b.min.y > -1e-4f && b.min.y < 1e-3f && std::fabs(b.size().y - b.size().z) < 0.004f && b.size().y > 0.05f)
        ++wheels;
    }
    REQUIRE(deck != nullptr);
    CHECK(wheels == 4);
    // The deck's top carries the board's colour; it stands on the wheels, its flat
    // middle where a rider's soles go, the ends kicked up.
    auto* top = dynamic_cast<vr::StandardMaterial*>(deck->mesh->surface_material(0).get());
    REQUIRE(top != nullptr);
    CHECK(top->albedo_color.r == doctest::Approx(c.top.r));
    CHECK(top->albedo_color.g == doctest::Approx(c.top.g));
    vr::Aabb all = bounds_of(*board), d = bounds_in(*board, *deck);
    CHECK(all.min.y == doctest::Approx(0.0f).epsilon(0.001));
    CHECK(d.size().z > 2.5f * d.size().x);
    CHECK(d.max.y > WorldKit::BOARD_DECK_TOP + 0.04f);
    float middle_top = -1.0f;
    const vr::SurfaceArrays& a = deck->mesh->surface_arrays(0);
    for (const vec3& p : a.positions)
      if (std::fabs(p.z) < 0.05f) middle_top = std::max(middle_top, p.y);
    CHECK(middle_top == doctest::Approx(WorldKit::BOARD_DECK_TOP));
  }
  CHECK(WorldKit::make_board("neon")->child(0) != nullptr);
}
