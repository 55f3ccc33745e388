/*
 * Runs StaticBatch::batch, which rewrites a node tree in place so that meshes wearing the same
 * material object become one mesh. The cases build a small tree or take a WorldKit model, batch
 * it, then look at the returned statistics, at the mesh instances meshes_of still finds, or at
 * both. Merged instances are replaced, so a pointer taken before the call is used afterwards just
 * for nodes expected to survive it. Vertex counts rest on a box having 24 vertices.
 */
#include <doctest/doctest.h>

#include <cmath>

#include "game/data/catalog.h"
#include "game/world/static_batch.h"
#include "game/world/world_kit.h"
#include "tests/unit/game/world/world_fixture.h"

using game::StaticBatch;
using game::WorldKit;
using vr::Color;
using vr::vec3;
using world_test::meshes_of;

TEST_CASE("batching merges by material object and reports its statistics") {
  vr::Node3D root;
  auto a = WorldKit::mc(Color(0.2f, 0.4f, 0.6f));
  auto b = WorldKit::mc(Color(0.6f, 0.4f, 0.2f));
  root.add_child(WorldKit::box(vec3(1), a, vec3(-2, 0, 0)));
  root.add_child(WorldKit::box(vec3(1), a, vec3(2, 0, 0)));
  root.add_child(WorldKit::box(vec3(1), b));
  auto st = StaticBatch::batch(root);
  CHECK(st.materials == 2);
  // The lone box in `b` counts as merged too: 2 in `a` plus 1 in `b` makes 3.
  CHECK(st.meshes_merged == 3);
  CHECK(st.seen == 3);
  CHECK(st.skipped == 0);
  auto left = meshes_of(root);
  REQUIRE(left.size() == 2);
  // The order of the merged meshes is not taken for granted, so the one in `a` is picked by its
  // material.
  vr::MeshInstance3D* of_a = left[0]->material_override == a ? left[0] : left[1];
  REQUIRE(of_a->material_override == a);
  CHECK(of_a->mesh->surface_arrays(0).vertex_count() == 48);
  CHECK(of_a->mesh->surface_material(0) == a);
  CHECK(of_a->mesh->surface_arrays(0).uvs.size() == 48);

  // Batching again merges the merged meshes once more.
  auto again = StaticBatch::batch(root);
  CHECK(again.materials == 2);
  CHECK(meshes_of(root).size() == 2);
}

TEST_CASE("equal-looking but distinct materials stay apart; multimeshes stay in place") {
  vr::Node3D root;
  // Made directly, because WorldKit::mc hands out one cached material for equal colours. These two
  // have identical default fields, so grouping by look would wrongly merge the boxes.
  auto one = std::make_shared<vr::StandardMaterial>();
  auto two = std::make_shared<vr::StandardMaterial>();
  root.add_child(WorldKit::box(vec3(1), one));
  root.add_child(WorldKit::box(vec3(1), two));
  auto mm = root.add<vr::MultiMeshInstance3D>("sleepers");
  auto st = StaticBatch::batch(root);
  CHECK(st.materials == 2);
  CHECK(root.find_child("sleepers") == mm);
}

TEST_CASE("what cannot merge stays and counts as skipped") {
  vr::Node3D root;
  auto bare = std::make_shared<vr::Mesh>();
  // Neither the surface nor the instance carries a material, so there is no group this mesh could
  // join.
  bare->add_surface(vr::box_arrays(vec3(1)), nullptr);
  root.add<vr::MeshInstance3D>(bare, nullptr, "no_material");
  root.add<vr::MeshInstance3D>("no_mesh");
  auto st = StaticBatch::batch(root);
  CHECK(st.seen == 2);
  CHECK(st.skipped == 2);
  CHECK(st.materials == 0);
  CHECK(root.find_child("no_material"));
  CHECK(root.find_child("no_mesh"));
}

TEST_CASE("a surface without texture coordinates gets zeros; the rest of its group keeps theirs") {
  vr::Node3D root;
  auto mat = WorldKit::mc(Color(0.3f, 0.3f, 0.9f));
  root.add_child(WorldKit::box(vec3(1), mat));
  vr::SurfaceArrays bare = vr::box_arrays(vec3(1));
  bare.uvs.clear();
  auto mesh = std::make_shared<vr::Mesh>();
  mesh->add_surface(std::move(bare));
  root.add<vr::MeshInstance3D>(mesh, mat);
  StaticBatch::batch(root);
  auto left = meshes_of(root);
  REQUIRE(left.size() == 1);
  const vr::SurfaceArrays& a = left[0]->mesh->surface_arrays(0);
  // 24 real coordinates plus 24 filled-in zeros. Without the filling, coordinates would no longer
  // line up with the 48 vertices.
  REQUIRE(a.uvs.size() == 48);
  CHECK(a.normals.size() == 48);
  // Either half may come first; one is the box's own uvs, the other all zeros.
  const vr::SurfaceArrays box = vr::box_arrays(vec3(1));
  const std::vector<vr::vec2> first(a.uvs.begin(), a.uvs.begin() + 24), second(a.uvs.begin() + 24, a.uvs.end());
  const std::vector<vr::vec2> zeros(24, vr::vec2(0.0f));
  CHECK(((first == box.uvs && second == zeros) || (first == zeros && second == box.uvs)));
}

TEST_CASE("positions are baked relative to the root") {
  vr::Node3D root;
  // The root still applies its own offset to its children, so baking it into the vertices would
  // count it twice; the centre would then show x = 100 below.
  root.set_position(vec3(100, 0, 0));
  auto* child = root.add<vr::Node3D>();
  child->set_rotation(vec3(0, vr::PI / 2, 0));
  child->set_position(vec3(0, 0, 5));
  // A quarter turn about y carries the box's (1, 0, 0) to (0, 0, -1), and the child's offset adds
  // (0, 0, 5), so the centre lands at (0, 0, 4) in root space.
  child->add_child(WorldKit::box(vec3(0.5f), WorldKit::mc(Color(0.9f, 0.1f, 0.1f)), vec3(1, 0, 0)));
  StaticBatch::batch(root);
  auto left = meshes_of(root);
  REQUIRE(left.size() == 1);
  CHECK(left[0]->parent() == &root);
  CHECK(left[0]->position() == vec3(0));
  vec3 c = left[0]->mesh->aabb().center();
  CHECK(c.x == doctest::Approx(0.0f).epsilon(1e-5));
  CHECK(c.z == doctest::Approx(4.0f));
  // Normals turn with the parts: the box's +x face now looks along -z.
  const auto& a = left[0]->mesh->surface_arrays(0);
  CHECK(a.normals[0].z == doctest::Approx(-1.0f));
}

TEST_CASE("a model batched while hidden shows once the model is shown") {
  auto barrier = WorldKit::make_barrier();
  // Visibility in the tree depends on ancestors. The batch must not copy the root's hidden state
  // onto the merged instances, or showing the root would not bring them back.
  barrier->hide();
  StaticBatch::batch(*barrier);
  barrier->show();
  for (auto* mi : meshes_of(*barrier)) CHECK(mi->is_visible_in_tree());
}

TEST_CASE("batched models hold one mesh per distinct material") {
  game::Catalog cat;
  struct Case {
    const char* name;
    std::unique_ptr<vr::Node3D> model;
  } cases[] = {
      {"coin", WorldKit::make_coin()},
      {"train", WorldKit::make_train(*cat.TRAINS.find("gold"), 16.0f)},
      {"steam", WorldKit::make_steam(16.0f)},
      {"barrier", WorldKit::make_barrier()},
      {"beam", WorldKit::make_beam()},
      {"tunnel", WorldKit::make_tunnel()},
      {"chest", WorldKit::make_chest("rare")},
  };
  for (auto& c : cases) {
    CAPTURE(c.name);
    // Counted before the batch changes the tree, which gives an independent number to hold the
    // results against.
    size_t distinct = world_test::materials_of(*c.model).size();
    auto st = StaticBatch::batch(*c.model);
    CHECK(st.materials == distinct);
    CHECK(meshes_of(*c.model).size() == distinct);
    CHECK(world_test::materials_of(*c.model).size() == distinct);
  }
  // Relies on the coin being first in the list; its parts share one material.
  CHECK(meshes_of(*cases[0].model).size() == 1);
}

TEST_CASE("models built alike batch into one shared mesh; one that differs keeps its own") {
  // The run's pools: one barrier per slot, each batched on its own.
  auto a = WorldKit::make_barrier(), b = WorldKit::make_barrier();
  StaticBatch::batch(*a);
  StaticBatch::batch(*b);
  const auto ma = meshes_of(*a), mb = meshes_of(*b);
  REQUIRE(ma.size() == mb.size());
  size_t shared = 0;
  for (size_t i = 0; i < ma.size(); ++i) {
    // A material a barrier makes for itself keeps its batch apart.
    CHECK((ma[i]->mesh == mb[i]->mesh) == (ma[i]->material_override == mb[i]->material_override));
    shared += ma[i]->mesh == mb[i]->mesh ? 1 : 0;
  }
  // Keeps the loop from passing for the wrong reason: with no mesh and no material shared, its
  // comparisons would still hold.
  CHECK(shared >= 2);
  // The same pieces placed otherwise, or in another material, are other meshes.
  auto mat = WorldKit::mc(Color(0.2f, 0.4f, 0.6f));
  vr::Node3D here, there, other;
  here.add_child(WorldKit::box(vec3(1), mat));
  there.add_child(WorldKit::box(vec3(1), mat, vec3(0, 1, 0)));
  other.add_child(WorldKit::box(vec3(1), WorldKit::mc(Color(0.6f, 0.4f, 0.2f))));
  for (vr::Node3D* n : {&here, &there, &other}) StaticBatch::batch(*n);
  CHECK(meshes_of(here)[0]->mesh != meshes_of(there)[0]->mesh);
  CHECK(meshes_of(here)[0]->mesh != meshes_of(other)[0]->mesh);
}

TEST_CASE("camera-facing quads stay their own instances about their own centres") {
  vr::Node3D root;
  auto halo = std::make_shared<vr::StandardMaterial>();
  // A billboard turns about its own origin. Baked into a merged mesh it would swing about the
  // root's origin instead, so it has to stay a separate instance.
  halo->billboard = true;
  auto stone = WorldKit::mc(Color(0.4f, 0.4f, 0.4f));
  root.add_child(WorldKit::box(vec3(1), stone, vec3(-2, 0, 0)));
  root.add_child(WorldKit::box(vec3(1), stone, vec3(2, 0, 0)));
  auto* quad = root.add_child(WorldKit::plane(vr::vec2(1, 1), halo, vec3(0, 3, -4)));
  auto st = StaticBatch::batch(root);
  CHECK(st.materials == 1);
  CHECK(st.meshes_merged == 2);
  CHECK(st.skipped == 1);
  REQUIRE(meshes_of(root).size() == 2);
  CHECK(quad->parent() == &root);
  CHECK(quad->position() == vec3(0, 3, -4));
}

TEST_CASE("a merged instance hands its other children to its parent in place") {
  vr::Node3D root;
  auto* holder = root.add_child(WorldKit::box(vec3(1), WorldKit::mc(Color(0.1f, 0.9f, 0.1f)), vec3(0, 0, -3)));
  auto* lamp = holder->add<vr::OmniLight3D>("lamp");
  // Local to the box, which sits at z = -3. Once the box is merged away, the lamp needs both
  // offsets combined: (0, 0, -3) + (0, 2, 0) = (0, 2, -3).
  lamp->set_position(vec3(0, 2, 0));
  StaticBatch::batch(root);
  auto* found = root.find_child_as<vr::OmniLight3D>("lamp");
  REQUIRE(found);
  CHECK(found->parent() == &root);
  CHECK(found->position().y == doctest::Approx(2.0f));
  CHECK(found->position().z == doctest::Approx(-3.0f));
}
