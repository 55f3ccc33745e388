/*
 * Builds small scenes, runs ShadowBatch::merge_all over them, and reads back both the returned
 * counts and the scene itself. A merged mesh is recognised by its ShadowsOnly setting, and a part
 * that went into one by its own cast_shadow, which turns Off so that it does not cast twice. The
 * cases cover which parts are taken, how they split into cells, and which way the merged triangles
 * face.
 */
#include <doctest/doctest.h>

#include "engine/render/skeleton.h"
#include "game/world/shadow_batch.h"
#include "game/world/world_kit.h"
#include "tests/unit/game/world/world_fixture.h"

using game::ShadowBatch;
using game::WorldKit;
using vr::Color;
using vr::vec3;

namespace {

std::vector<vr::MeshInstance3D*> shadow_meshes(vr::Node& root) {
  std::vector<vr::MeshInstance3D*> out;
  for (vr::MeshInstance3D* mi : world_test::meshes_of(root))
    if (mi->cast_shadow == vr::ShadowCasting::ShadowsOnly) out.push_back(mi);
  return out;
}

}  // namespace

TEST_CASE("solid casters merge into one shadow-only mesh per cell; the rest keep their own shadow") {
  vr::Node3D root;
  root.set_position(vec3(0, 0, -5));  // merged positions are in the group's own space
  auto solid = WorldKit::mc(Color(0.2f, 0.4f, 0.6f));
  auto other = WorldKit::mc(Color(0.6f, 0.4f, 0.2f));
  // A copy, because changing the transparency on solid itself would take every box that shares it
  // out of the merge.
  auto leaves = solid->duplicate();
  leaves->transparency = vr::Transparency::AlphaScissor;
  auto* near_a = root.add_child(WorldKit::box(vec3(1), solid, vec3(1, 0, 1)));
  // A different colour from near_a's on purpose: the two still end up in one mesh, since colour
  // plays no part in a shadow.
  auto* near_b = root.add_child(WorldKit::box(vec3(1), other, vec3(2, 0, 1)));
  auto* far = root.add_child(WorldKit::box(vec3(1), solid, vec3(30, 0, 1)));
  auto* scissor = root.add_child(WorldKit::box(vec3(1), leaves, vec3(1, 0, 2)));
  auto* dark = root.add_child(WorldKit::box(vec3(1), solid, vec3(1, 0, 3)));
  dark->cast_shadow = vr::ShadowCasting::Off;
  auto* hidden = root.add_child(WorldKit::box(vec3(1), solid, vec3(1, 0, 4)));
  hidden->hide();

  const auto st = ShadowBatch::merge_all(root, 8.0f);
  CHECK(st.casters == 3);
  CHECK(st.meshes == 2);  // the two near boxes share a cell, the far one has its own
  for (vr::MeshInstance3D* mi : {near_a, near_b, far}) CHECK(mi->cast_shadow == vr::ShadowCasting::Off);
  CHECK(scissor->cast_shadow == vr::ShadowCasting::On);
  CHECK(hidden->cast_shadow == vr::ShadowCasting::On);
  CHECK(dark->cast_shadow == vr::ShadowCasting::Off);

  auto merged = shadow_meshes(root);
  REQUIRE(merged.size() == 2);
  // The order of the merged meshes is left open, so the near one is picked by extent: it ends at x
  // 2.5, while the far box starts at 29.5.
  const vr::Mesh& near_cell = *(merged[0]->mesh->aabb().max.x < 10.0f ? merged[0] : merged[1])->mesh;
  CHECK(near_cell.surface_arrays(0).triangle_count() ==
        near_a->mesh->triangle_count() + near_b->mesh->triangle_count());
  // Unit boxes centred at x 1 and 2 span 0.5 to 2.5, and z 1 gives a far side of 1.5. Positions
  // left in world space would carry root's -5 and put that side at -3.5.
  CHECK(near_cell.aabb().min.x == doctest::Approx(0.5f));
  CHECK(near_cell.aabb().max.x == doctest::Approx(2.5f));
  CHECK(near_cell.aabb().max.z == doctest::Approx(1.5f));
}

TEST_CASE("a posed figure is not merged: its shadow moves with it") {
  vr::Node3D root;
  auto* skel = root.add<vr::Skeleton3D>();
  auto* part = skel->add_child(WorldKit::box(vec3(1), WorldKit::mc(Color(1, 1, 1)), vec3(0)));
  // This link is what sets the part apart; without it the box is an ordinary solid caster like
  // those merged above.
  part->skeleton = skel;
  CHECK(ShadowBatch::merge_all(root, 0.0f).casters == 0);
  CHECK(part->cast_shadow == vr::ShadowCasting::On);
  CHECK(shadow_meshes(root).empty());
}

// The merged mesh is drawn culled at the back: each part must face the light as it would
// have drawn on its own, whatever its transform and its material's culling.
TEST_CASE("merged shadows keep each part's sides: mirrored parts turned back, two-sided ones both ways") {
  struct Case {
    const char* what;
    float scale_x;
    vr::CullMode cull;
    int front, back;  // merged triangles facing +z (the quad's front) and -z
  } cases[] = {
      {"plain", 1.0f, vr::CullMode::Back, 2, 0},
      {"mirrored", -1.0f, vr::CullMode::Back, 2, 0},
      {"culled at the front", 1.0f, vr::CullMode::Front, 0, 2},
      {"mirrored, culled at the front", -1.0f, vr::CullMode::Front, 0, 2},
      {"two-sided", 1.0f, vr::CullMode::Off, 2, 2},
  };
  for (const Case& c : cases) {
    const std::string what = c.what;
    CAPTURE(what);
    vr::Node3D root;
    auto mat = WorldKit::mc(Color(0.5f, 0.5f, 0.5f));
    mat->cull_mode = c.cull;
    auto* quad = root.add<vr::MeshInstance3D>(vr::make_quad_mesh(vr::vec2(1.0f)), mat);
    // A scale of -1 in x reverses the winding, so indices copied unchanged would give the plain
    // mirrored case 0 front and 2 back.
    quad->set_scale(vec3(c.scale_x, 1, 1));
    REQUIRE(ShadowBatch::merge_all(root, 0.0f).meshes == 1);
    const vr::SurfaceArrays& a = shadow_meshes(root).front()->mesh->surface_arrays(0);
    int front = 0, back = 0;
    for (size_t i = 0; i + 2 < a.indices.size(); i += 3) {
      // Counter-clockwise corners seen from +z give a cross product with positive z, so they count
      // as front. The two-sided quad has four triangles here, two each way.
      const vec3 p0 = a.positions[a.indices[i]], p1 = a.positions[a.indices[i + 1]], p2 = a.positions[a.indices[i + 2]];
      (glm::cross(p1 - p0, p2 - p0).z > 0.0f ? front : back) += 1;
    }
    CHECK(front == c.front);
    CHECK(back == c.back);
  }
}
