#include <doctest/doctest.h>

#include <array>
#include <map>

#include "engine/render/skeleton.h"
#include "game/rig/chase_dog.h"
#include "game/rig/rig_merge.h"
#include "game/rig/rig_skin.h"
#include "game/rig/skin_updater.h"
#include "rig_test_util.h"

using namespace game;
using vr::vec3;

namespace {

vr::MeshInstance3D* add_box(vr::Node3D* parent, vr::MaterialPtr m, vec3 pos) {
  auto* mi = parent->add<vr::MeshInstance3D>(vr::make_box_mesh(vec3(0.1f)), m, "box");
  mi->set_position(pos);
  return mi;
}

// Every vertex of every visible piece in world space, sorted, for comparing looks.
std::vector<vec3> world_vertices_of_pieces(vr::Node* body) {
  std::vector<vec3> out;
  for (auto* p : rig_test::pieces_of(body)) {
    if (p->name() == "skinned") continue;
    for (size_t s = 0; s < p->mesh->surface_count(); ++s) {
      const auto& a = p->mesh->surface_arrays(s);
      for (size_t c = 0; c < a.index_count(); ++c) out.push_back(vr::transform_point(p->global_transform(), a.positions[a.corner(c)]));
    }
  }
  return out;
}

// The skinned mesh's corners moved by their bones, as the renderer deforms them.
std::vector<vec3> skinned_vertices(vr::MeshInstance3D* skinned) {
  std::vector<vec3> out;
  for (size_t s = 0; s < skinned->mesh->surface_count(); ++s) {
    const auto& a = skinned->mesh->surface_arrays(s);
    for (size_t c = 0; c < a.index_count(); ++c) {
      const uint32_t v = a.corner(c);
      const auto& bind = skinned->skin->binds[a.bones[v].x];
      const vr::mat4 m =
          skinned->skeleton->global_transform() * skinned->skeleton->bone_global_pose(bind.bone) * bind.inverse_bind;
      out.push_back(vr::transform_point(m, a.positions[v]));
    }
  }
  return out;
}

// How far a point of either set lies from the nearest point of the other (equal counts
// required). Matching by nearest point, not by sorted order: many vertices share a
// coordinate exactly, and rounding would shuffle such ties between the two sets.
float max_gap(const std::vector<vec3>& a, const std::vector<vec3>& b) {
  if (a.size() != b.size()) return 1e9f;
  constexpr float CELL = 0.01f;
  auto cell = [](vec3 p) {
    return std::array<long, 3>{std::lround(std::floor(p.x / CELL)), std::lround(std::floor(p.y / CELL)),
                               std::lround(std::floor(p.z / CELL))};
  };
  auto one_way = [&](const std::vector<vec3>& from, const std::vector<vec3>& to) {
    std::map<std::array<long, 3>, std::vector<vec3>> grid;
    for (const vec3& p : to) grid[cell(p)].push_back(p);
    float worst = 0;
    for (const vec3& p : from) {
      const auto c = cell(p);
      float best = CELL;  // a point further off than a cell counts as a cell away
      for (long dx = -1; dx <= 1; ++dx)
        for (long dy = -1; dy <= 1; ++dy)
          for (long dz = -1; dz <= 1; ++dz) {
            auto it = grid.find({c[0] + dx, c[1] + dy, c[2] + dz});
            if (it == grid.end()) continue;
            for (const vec3& q : it->second) best = std::min(best, glm::distance(p, q));
          }
      worst = std::max(worst, best);
    }
    return worst;
  };
  return std::max(one_way(a, b), one_way(b, a));
}

}  // namespace

TEST_CASE("merging folds same-material pieces per joint") {
  auto m1 = std::make_shared<vr::StandardMaterial>(), m2 = std::make_shared<vr::StandardMaterial>();
  SUBCASE("three of one material and one of another give two pieces") {
    vr::Node3D root("root");
    auto* joint = root.add<vr::Node3D>("joint");
    for (float x : {0.0f, 0.2f, 0.4f}) add_box(joint, m1, vec3(x, 0, 0))->cast_shadow = vr::ShadowCasting::Off;
    add_box(joint, m2, vec3(0, 1, 0));
    CHECK(RigMerge::merge_body(&root) == 2);
    REQUIRE(joint->child_count() == 2);
    auto* mrg = joint->find_child_as<vr::MeshInstance3D>("mrg", false);
    REQUIRE(mrg);
    CHECK(mrg->material_override == m1);
    CHECK(mrg->cast_shadow == vr::ShadowCasting::Off);
    // Boxes do not touch, so nothing welds across them; each keeps its 24 vertices.
    CHECK(mrg->mesh->surface_arrays(0).vertex_count() == 72);
    CHECK(mrg->mesh->aabb().max.x == doctest::Approx(0.45f));
  }
  SUBCASE("nothing to merge leaves equal counts") {
    vr::Node3D root("root");
    add_box(&root, m1, vec3(0.0f));
    auto* j = root.add<vr::Node3D>("j");
    add_box(j, m1, vec3(0.0f));  // same material, other joint
    add_box(j, m2, vec3(0.0f));
    CHECK(RigMerge::count_meshes(&root) == 3);
    CHECK(RigMerge::merge_body(&root) == 3);
  }
  SUBCASE("no root") { CHECK(RigMerge::merge_body(nullptr) == 0); }
  SUBCASE("identical vertices weld") {
    vr::Node3D root("root");
    add_box(&root, m1, vec3(0.0f));
    add_box(&root, m1, vec3(0.0f));
    RigMerge::merge_body(&root);
    auto* mrg = root.find_child_as<vr::MeshInstance3D>("mrg", false);
    REQUIRE(mrg);
    CHECK(mrg->mesh->surface_arrays(0).vertex_count() == 24);
    CHECK(mrg->mesh->surface_arrays(0).index_count() == 72);
  }
}

TEST_CASE("merging a default figure and the dog removes about a third of their meshes") {
  Character ch;
  ch.setup(Character::defaults());
  const int before = RigMerge::count_meshes(&ch);
  const int after = RigMerge::merge_body(&ch);
  CHECK(after < before * 0.8);
  CHECK(after > before * 0.5);
  ChaseDog dog;
  dog.build();
  const int dog_before = RigMerge::count_meshes(&dog);
  CHECK(RigMerge::merge_body(&dog) < dog_before * 0.8);
}

TEST_CASE("skin conversion looks the same at rest and animated") {
  Character ch;
  ch.setup(Character::defaults());
  ch.shadow->hide();
  ch.animate(0.3f, 0.0f, true);
  const auto pieces_before = world_vertices_of_pieces(&ch);
  vr::MeshInstance3D* skinned = RigSkin::convert(&ch);
  REQUIRE(skinned);
  CHECK(skinned->name() == "skinned");
  CHECK(skinned->skeleton->name() == "Skin");
  CHECK(max_gap(pieces_before, skinned_vertices(skinned)) < 1e-4f);
  // Every collected piece is hidden, the hidden disc is copied too.
  for (auto* p : rig_test::pieces_of(&ch))
    if (p != skinned) CHECK_FALSE(p->visible());
  CHECK(skinned->skeleton->bone_count() > 100);
  // Only the joints that carry pieces are bound, well within a draw's bone budget.
  CHECK(skinned->skin->binds.size() < 64);

  // Animate the joints; the updater carries them to the bones.
  ch.animate(0.05f, 3.0f, true);
  ch.jump_pose();
  auto* updater = ch.find_child_as<SkinUpdater>("SkinUpdater", false);
  REQUIRE(updater);
  updater->update();
  CHECK(max_gap(world_vertices_of_pieces(&ch), skinned_vertices(skinned)) < 1e-4f);
}

TEST_CASE("skin conversion groups surfaces by material") {
  auto m1 = std::make_shared<vr::StandardMaterial>(), m2 = std::make_shared<vr::StandardMaterial>();
  vr::Node3D body("body");
  auto* j = body.add<vr::Node3D>("j");
  add_box(j, m1, vec3(0.0f));
  add_box(&body, m2, vec3(1, 0, 0));
  add_box(j, m1, vec3(0, 1, 0));
  vr::MeshInstance3D* skinned = RigSkin::convert(&body);
  REQUIRE(skinned->mesh->surface_count() == 2);
  CHECK(skinned->mesh->surface_material(0) == m1);
  CHECK(skinned->mesh->surface_arrays(0).vertex_count() == 72);  // two boxes, 36 corners each
  CHECK(skinned->skeleton->bone_count() == 5);                   // body, j, three boxes
  CHECK(skinned->skeleton->bone_parent(2) == 1);
  REQUIRE(skinned->skin->binds.size() == 2);  // the joint j and the body carry boxes
  CHECK(skinned->skin->binds[0].bone == 1);
}
