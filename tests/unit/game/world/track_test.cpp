/*
 * Checks the run's surroundings as WorldKit builds them between two z values: tracks, walls, poles
 * and platforms, and how a map's StageLook changes them. Most pieces are recognised by the size of
 * their mesh and then measured in root's space, so the sizes used in the filters must follow the
 * builders. Placement that looks random is worked out from indices or repeats exactly, which lets
 * the tests compare whole runs and single sleepers.
 */
#include <doctest/doctest.h>

#include <cmath>
#include <cstdlib>
#include <set>

#include "game/data/catalog.h"
#include "game/world/world_kit.h"
#include "tests/unit/game/world/world_fixture.h"

using game::WorldKit;
using vr::vec3;
using world_test::bounds_in;
using world_test::meshes_of;

TEST_CASE("long_box cuts along z into round(len / seg) equal pieces") {
  // The rows fit a default seg of 12 and a minimum of one piece: 260 / 12 is 21.7 and gives 22, 18
  // / 12 is 1.5 and rounds up to 2, and 5 / 12 rounds to 0 but still gives 1.
  struct Case {
    float len;
    int pieces;
  } cases[] = {{260.0f, 22}, {5.0f, 1}, {18.0f, 2}, {0.5f, 1}, {30.0f, 3}};
  auto mat = WorldKit::m(vr::Color(0.5f, 0.5f, 0.5f));
  for (const auto& c : cases) {
    CAPTURE(c.len);
    auto g = WorldKit::long_box(vec3(2, 1, c.len), mat, vec3(1, 2, -10));
    auto parts = meshes_of(*g);
    REQUIRE(parts.size() == static_cast<size_t>(c.pieces));
    float piece = c.len / c.pieces;
    for (size_t i = 0; i < parts.size(); ++i) {
      vr::Aabb b = bounds_in(*g, *parts[i]);
      CHECK(b.size().z == doctest::Approx(piece));
      // Pieces come in order of rising z and the whole is centred on -10. For a length of 30 in
      // three pieces the first centre is -10 - 15 + 5 = -20.
      CHECK(b.center().z == doctest::Approx(-10 - c.len / 2 + (i + 0.5f) * piece));
      CHECK(b.center().x == doctest::Approx(1.0f));
      CHECK(parts[i]->material_override == mat);
    }
  }
}

TEST_CASE("the run's tracks: 433 sleepers a lane with their jitter") {
  vr::Node3D root;
  WorldKit::build_tracks(root, -220.0f, 40.0f);
  auto* sl = root.find_child_as<vr::MultiMeshInstance3D>("sleepers");
  REQUIRE(sl);
  const vr::MultiMesh& mm = *sl->multimesh;
  // 260 m at 0.6 m apart gives 433 whole steps, times three lanes. Instances are numbered lane by
  // lane, so a lane starts at a multiple of 433.
  REQUIRE(mm.instance_count() == 1299);
  CHECK(mm.use_colors);

  // idx 0: left lane, first sleeper.
  vec3 p0 = vec3(mm.instance_transform(0)[3]);
  CHECK(p0.x == doctest::Approx(-2.6f));
  CHECK(p0.y == doctest::Approx(0.02f));
  // Index 0 gets the largest backward shift, (0 - 0.5) * 0.024 = -0.012. The epsilon allows only
  // about 0.0002 at this distance, so a sleeper without its shift would fail.
  CHECK(p0.z == doctest::Approx(-220.012f).epsilon(1e-6));
  // The length of column 2 is the scale along z, which starts at 0.94 for index 0.
  CHECK(glm::length(vec3(mm.instance_transform(0)[2])) == doctest::Approx(0.94f));
  CHECK(mm.instance_color(0).r == doctest::Approx(0.92f));
  CHECK(mm.instance_color(0).g == doctest::Approx(0.92f * 0.97f));
  // idx 433 starts the middle lane; idx 1 is the left lane's second sleeper.
  CHECK(mm.instance_transform(433)[3].x == doctest::Approx(0.0f));
  CHECK(mm.instance_transform(866)[3].x == doctest::Approx(2.6f));
  int idx = 1;
  // The remainder is taken in whole numbers before the division: 29 % 13 is 3, so the shift is (3
  // / 13 - 0.5) * 0.024, about -0.0065.
  float jz = ((idx * 29 % 13) / 13.0f - 0.5f) * 0.024f;
  CHECK(mm.instance_transform(1)[3].z == doctest::Approx(-220.0f + 0.6f + jz));
  // 53 % 17 is 2, which gives a scale of about 0.954.
  CHECK(glm::length(vec3(mm.instance_transform(1)[2])) == doctest::Approx(0.94f + 0.12f * (53 % 17) / 17.0f));

  // Bed, verges, ground and twenty-four rail boxes, with the heights the game meets.
  vr::Aabb all = world_test::bounds_of(root);
  CHECK(all.max.y == doctest::Approx(0.2065f));
  CHECK(all.min.y == doctest::Approx(-0.27f));
  CHECK(all.min.z == doctest::Approx(-220.0f));
  CHECK(all.max.z == doctest::Approx(40.0f));
  // The bed is the only thing between 10 and 11 wide. Its top has to lie at 0, the height that the
  // poles stand on as well.
  auto bed = world_test::bounds_of(root, [](vr::MeshInstance3D& mi) { return mi.mesh->aabb().size().x > 10.0f && mi.mesh->aabb().size().x < 11.0f; });
  CHECK(bed.max.y == doctest::Approx(0.0f));
  CHECK(bed.size().x == doctest::Approx(10.5f));
}

TEST_CASE("developer switches for the bed") {
  SUBCASE("no bed leaves the bed out") {
    game::WorldSwitches sw;
    sw.no_bed = true;
    vr::Node3D root;
    WorldKit::build_tracks(root, -20.0f, 0.0f, sw);
    // The bed is known by its width of 10.5, so the check is that no mesh has it.
    for (auto* mi : meshes_of(root)) CHECK(mi->mesh->aabb().size().x != doctest::Approx(10.5f));
  }
  SUBCASE("the procedural bed puts its shader on the bed") {
    game::WorldSwitches sw;
    sw.procedural_bed = true;
    vr::Node3D root;
    WorldKit::build_tracks(root, -20.0f, 0.0f, sw);
    int procedural = 0;
    for (auto* mi : meshes_of(root))
      if (auto* sm = dynamic_cast<vr::ShaderMaterial*>(mi->material_override.get())) {
        CHECK(sm->shader_path == WorldKit::BALLAST_SHADER);
        ++procedural;
      }
    CHECK(procedural == 2);  // 20 m of bed in two pieces
  }
}

// Returns the z of each recess panel on one side, -1 for left and 1 for right, in the order the
// scene holds them. The gap check below relies on neighbours in the wall being neighbours in this
// list.
static std::vector<float> panel_zs(vr::Node3D& root, float side) {
  std::vector<float> zs;
  for (auto* mi : meshes_of(root)) {
    vr::Aabb b = bounds_in(root, *mi);
    // The recess panels: 0.05 thick, 2.1 long, on the inner face.
    if (std::abs(b.size().x - 0.05f) < 1e-4f && std::abs(b.size().z - 2.1f) < 1e-4f && b.center().x * side > 0)
      zs.push_back(b.center().z);
  }
  return zs;
}

TEST_CASE("wall panels are the same every run and differ left to right") {
  vr::Node3D a, b;
  WorldKit::build_walls(a, -220.0f, 40.0f);
  WorldKit::build_walls(b, -220.0f, 40.0f);
  auto left = panel_zs(a, -1), right = panel_zs(a, 1);
  CHECK(left.size() > 40);
  // Compared exactly, with no tolerance: two builds of the same stretch must place each panel at
  // the very same z.
  CHECK(left == panel_zs(b, -1));
  CHECK(right == panel_zs(b, 1));
  CHECK(left != right);
  for (float z : left) {
    // Centres keep 2 m from the start of the stretch at -220 and 3 m from its end at 40.
    CHECK(z >= -218.0f);
    CHECK(z < 37.0f);
  }
  // Spacing is 3.2 to 4.7 m, sometimes 2.2 to 3.4 m more.
  for (size_t i = 1; i < left.size(); ++i) {
    float gap = std::abs(left[i] - left[i - 1]);
    CHECK(gap >= 3.2f - 1e-3f);
    CHECK(gap <= 8.1f + 1e-3f);
  }
  vr::Aabb all = world_test::bounds_of(a);
  CHECK(all.max.y == doctest::Approx(3.6f));  // pilasters rise above the 3.52 coping
}

TEST_CASE("poles stand every 16 m on both sides") {
  vr::Node3D root;
  WorldKit::build_poles(root, -220.0f, 40.0f);
  std::vector<float> zs;
  for (auto* mi : meshes_of(root)) {
    vr::Aabb b = bounds_in(root, *mi);
    // Only poles are taller than 6, so height alone picks them out; the left side is enough for
    // the spacing.
    if (b.size().y > 6.0f && b.center().x < 0) zs.push_back(b.center().z);
    if (b.size().y > 6.0f) {
      CHECK(std::abs(b.center().x) == doctest::Approx(7.6f));
      CHECK(b.min.y == doctest::Approx(0.0f));
      CHECK(b.max.y == doctest::Approx(6.4f));
    }
  }
  // 260 / 16 is 16.25, so 16 whole steps fit after the first pole. The last stands at z 36, and
  // another would be at 52, past the end.
  REQUIRE(zs.size() == 17);
  for (size_t i = 0; i < zs.size(); ++i) CHECK(zs[i] == doctest::Approx(-220.0f + 16.0f * i));
  CHECK(world_test::bounds_of(root).max.y == doctest::Approx(6.67f));
}

TEST_CASE("the left platform's extents and furniture") {
  vr::Node3D root;
  WorldKit::build_platform(root, -1, -120.0f, 40.0f);
  auto slab = world_test::bounds_of(root, [](vr::MeshInstance3D& mi) {
    return std::abs(mi.mesh->aabb().size().x - 5.4f) < 1e-4f;
  });
  // Clear of the outer lane: its sleepers (2.05 long) and its trains (1.21 either side).
  CHECK(slab.max.x < WorldKit::LANES[0] - 1.21f);
  CHECK(slab.max.x < WorldKit::LANES[0] - 2.05f / 2);
  CHECK(slab.min.x <= -8.6f);  // reaches in under the retaining wall
  CHECK(slab.max.y == doctest::Approx(0.555f));
  // The canopy ends inside a tunnel's lining rather than in its bore.
  auto canopy = world_test::bounds_of(root, [](vr::MeshInstance3D& mi) {
    return std::abs(mi.mesh->aabb().size().y - 0.16f) < 1e-4f && mi.mesh->aabb().size().z > 100.0f;
  });
  CHECK(canopy.max.x <= -4.525f);
  CHECK(slab.min.z == doctest::Approx(-120.0f));

  // Sets, so that many pieces on one line leave a single entry: one value means that every bench,
  // bin or board stands at the same distance from the track.
  std::set<int> seat_x, bin_x, board_x;  // in centimetres
  for (auto* mi : meshes_of(root)) {
    vr::Aabb b = bounds_in(root, *mi);
    // Rounding to whole centimetres keeps float noise from splitting one position into two
    // entries.
    int x = static_cast<int>(std::lround(b.center().x * 100));
    vec3 s = b.size();
    if (std::abs(s.x - 0.55f) < 1e-3f && std::abs(s.z - 1.9f) < 1e-3f) seat_x.insert(x);
    if (std::abs(s.y - 0.72f) < 1e-3f) bin_x.insert(x);
    if (std::abs(s.y - 0.55f) < 1e-3f && std::abs(s.z - 1.15f) < 1e-3f) board_x.insert(x);
  }
  CHECK(seat_x == std::set<int>{-640});
  CHECK(bin_x == std::set<int>{-680});
  CHECK(board_x == std::set<int>{-700});
  CHECK(world_test::bounds_of(root).max.y == doctest::Approx(3.58f));

  vr::Node3D right;
  WorldKit::build_platform(right, 1, -10.0f, 10.0f);
  auto rs = world_test::bounds_of(right, [](vr::MeshInstance3D& mi) { return std::abs(mi.mesh->aabb().size().x - 5.4f) < 1e-4f; });
  // The right platform mirrors the left, so its inner edge is the left one's with the sign
  // changed. Its shorter stretch makes no difference, since only x is compared.
  CHECK(rs.min.x == doctest::Approx(-slab.max.x));
}

TEST_CASE("a map's stage look: its ground, walls, plants, lamps and windows; none keeps the stage as it was") {
  game::Catalog cat;
  // A record that sets nothing for the stage must equal the default look, and so must one with
  // only a key, such as ambient, that the look does not use.
  CHECK(game::StageLook::of(game::Record{}) == game::StageLook{});
  CHECK(game::StageLook::of(game::Record{{"ambient", 1.0}}) == game::StageLook{});
  const auto names = [](vr::Node3D& root) {
    std::set<std::string> out;
    for (auto* mi : meshes_of(root))
      if (auto* m = dynamic_cast<vr::StandardMaterial*>(mi->material_override.get()))
        out.insert(m->name);
    return out;
  };

  const game::StageLook desert = game::StageLook::of(*cat.MAPS.find("desert"));
  vr::Node3D sand_tracks, plain_tracks, sand_walls, plain_walls;
  WorldKit::build_tracks(sand_tracks, -48.0f, 0.0f, {}, desert);
  WorldKit::build_tracks(plain_tracks, -48.0f, 0.0f);
  CHECK(names(sand_tracks).count("sand") == 1);
  CHECK(names(sand_tracks).count("desert_bed") == 1);
  // The plain build shows that the sand comes from the map's look and is not there by default.
  CHECK(names(plain_tracks).count("sand") == 0);
  WorldKit::build_walls(sand_walls, -48.0f, 0.0f, desert);
  WorldKit::build_walls(plain_walls, -48.0f, 0.0f);
  CHECK(names(sand_walls).count("sandstone") == 1);
  // The plants stand on the right verge, clear of the guard's path and the poles.
  const size_t plain_count = meshes_of(plain_walls).size();
  REQUIRE(meshes_of(sand_walls).size() > plain_count + 10);
  for (auto* mi : meshes_of(sand_walls)) {
    vr::Aabb b = bounds_in(sand_walls, *mi);
    if (b.max.y > 3.5f || b.center().x < 4.0f || b.center().x > 8.0f) continue;  // walls, the left side
    CHECK(b.min.x > 4.65f);
    // The poles stand at x 7.6, so the plants have to end before 7.49.
    CHECK(b.max.x < 7.6f - 0.11f);
  }

  // At night every lamp lights the track, and the wall's panels glow as windows.
  const game::StageLook night = game::StageLook::of(*cat.MAPS.find("night"));
  vr::Node3D lit_poles, dark_poles, windows;
  WorldKit::build_poles(lit_poles, -220.0f, 40.0f, night);
  WorldKit::build_poles(dark_poles, -220.0f, 40.0f);
  // Looks at root's direct children only, unlike meshes_of, so the lamps must not be nested
  // deeper.
  const auto lights = [](vr::Node3D& root) {
    std::vector<vr::OmniLight3D*> out;
    for (const auto& c : root.children())
      if (auto* l = dynamic_cast<vr::OmniLight3D*>(c.get())) out.push_back(l);
    return out;
  };
  CHECK(lights(dark_poles).empty());
  // One light for each of the 17 poles on both sides.
  REQUIRE(lights(lit_poles).size() == 34);
  CHECK(lights(lit_poles)[0]->energy == doctest::Approx(night.lamp_energy));
  WorldKit::build_walls(windows, -48.0f, 0.0f, night);
  int glowing = 0, panels = 0;
  for (auto* mi : meshes_of(windows)) {
    // The length of 2.1 picks out the recess panels, as in panel_zs.
    if (std::abs(bounds_in(windows, *mi).size().z - 2.1f) > 1e-3f) continue;
    ++panels;
    auto* m = dynamic_cast<vr::StandardMaterial*>(mi->material_override.get());
    glowing += m && m->emission_enabled;
  }
  // With no panels found this fails as well, since 0 is not greater than 0.
  CHECK(glowing > panels / 2);
  CHECK(glowing < panels);  // now and then one stays dark
}
