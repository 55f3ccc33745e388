// A run built with the game's own builders: the pooled models are batched, hidden
// until placed, and the coin multimesh takes the merged coin's mesh.

#include <doctest/doctest.h>

#include <array>
#include <cmath>
#include <map>

#include "game/rig/chase_dog.h"
#include "tests/unit/game/run/run_fixture.h"

using namespace run_test;

TEST_CASE("a run built by the game's own builders") {
  vr::set_data_root(vr_test::binary_dir());
  vr::SceneTree tree;
  GameData data;
  data.equipped.set("character", "lina");  // a procedural runner: figures are merged
  auto* run = tree.root()->add<RunScene>(RunKit::standard(), data);
  run->keep_lines(true);
  run->set_seed(9);
  run->setup();

  REQUIRE(run->coin_mm->mesh);
  CHECK(run->coin_instance->material_override);
  CHECK(dynamic_cast<ChaseDog*>(run->dog));
  CHECK(run->world->child_count() > 0);
  // Placed models show, pooled ones wait hidden.
  for (const Obstacle& o : run->state().obstacles)
    if (o.z + o.len / 2.0 >= STAGE_FAR) CHECK(run->node_of(o)->visible());
  for (int8_t m : run->state().pool.barrier) CHECK_FALSE(run->models(ObstacleKind::Barrier)[static_cast<size_t>(m)]->visible());
  // Every model is batched: a chest keeps one mesh per distinct material, and casts
  // its shadow with one merged mesh.
  for (vr::Node3D* n : run->chest_models()) {
    int drawn = 0, shadow_only = 0;
    for (const auto& c : n->children())
      if (auto* mi = dynamic_cast<vr::MeshInstance3D*>(c.get()))
        ++(mi->cast_shadow == vr::ShadowCasting::ShadowsOnly ? shadow_only : drawn);
    CHECK(drawn <= 3);
    CHECK(shadow_only == 1);
  }

  int64_t counted = 0;
  for (const auto& l : run->lines())
    if (l.rfind("COUNT ", 0) == 0) {
      ++counted;
      CHECK(l.find(" meshes=") != std::string::npos);
    }
  CHECK(counted == 4);
  CHECK(run->lines().back() == "R9 done");

  run->start();
  for (int i = 0; i < 120 && run->state().alive; ++i) tree.step(DT);
  CHECK(run->state().distance > 10.0);
}

namespace {

// Every drawn vertex of the stage between z0 and z1 as seen in the world, in whole
// centimetres, and how many stage surfaces share each material.
struct StageLook {
  std::map<std::array<long, 3>, int> points;
  std::map<const vr::Material*, int> surfaces_per_material;
};

void look_at_stage(const vr::Node& n, double z0, double z1, StageLook& out) {
  auto* mi = dynamic_cast<const vr::MeshInstance3D*>(&n);
  if (mi && mi->cast_shadow == vr::ShadowCasting::ShadowsOnly) mi = nullptr;  // casts, never drawn
  if (mi && mi->mesh) {
    const vr::mat4 m = mi->global_transform();
    for (size_t s = 0; s < mi->mesh->surface_count(); ++s) {
      ++out.surfaces_per_material[mi->material_for(*mi->mesh, s).get()];
      for (const vr::vec3& p : mi->mesh->surface_arrays(s).positions) {
        const vr::vec3 w = vr::vec3(m * vr::vec4(p, 1.0f));
        if (w.z > z0 && w.z < z1) ++out.points[{std::lround(w.x * 100), std::lround(w.y * 100), std::lround(w.z * 100)}];
      }
    }
  }
  if (auto* mm = dynamic_cast<const vr::MultiMeshInstance3D*>(&n); mm && mm->multimesh) {
    const vr::mat4 m = mm->global_transform();
    for (int i = 0; i < mm->multimesh->instance_count(); ++i) {
      const vr::vec3 w = vr::vec3(m * mm->multimesh->instance_transform(i)[3]);
      const vr::Color c = mm->multimesh->instance_color(i);
      if (w.z > z0 && w.z < z1) ++out.points[{std::lround(w.x * 100), std::lround(c.r * 1000), std::lround(w.z * 100)}];
    }
  }
  for (const auto& c : n.children()) look_at_stage(*c, z0, z1, out);
}

}  // namespace

TEST_CASE("the stage streams past without a jump where its strips wrap round, at no extra draws") {
  vr::set_data_root(vr_test::binary_dir());
  vr::SceneTree tree;
  GameData data;
  auto* run = tree.root()->add<RunScene>(RunKit::standard(), data);
  run->setup();
  REQUIRE(run->stage().size() == 4);

  // One batched surface per material over the whole stage, as when it stood still.
  StageLook still;
  look_at_stage(*run->world, -1e9, 1e9, still);
  for (const auto& [material, count] : still.surfaces_per_material) CHECK(count == 1);

  // Just before and just after each strip wraps: the same picture, a few millimetres on,
  // over all of it the camera can see.
  for (const RunScene::StageStrip& s : run->stage()) {
    CAPTURE(s.node->name());
    constexpr double E = 0.0033;
    const double before = 7.0 * s.period - E, after = 7.0 * s.period + E;
    CHECK(RunScene::stage_offset(before, s.period) == doctest::Approx(s.period - E));
    CHECK(RunScene::stage_offset(after, s.period) == doctest::Approx(E));
    const double far = s.node->name() == "platform" ? PLATFORM_FAR : STAGE_FAR;
    StageLook a, b;
    s.node->set_position(vr::vec3(0.0f, 0.0f, static_cast<float>(RunScene::stage_offset(before, s.period))));
    look_at_stage(*s.node, far + 1.0, CAM_DIST_DEFAULT + 2.0, a);
    // The look just after, brought back by the distance between for the comparison.
    s.node->set_position(vr::vec3(0.0f, 0.0f, static_cast<float>(RunScene::stage_offset(after, s.period) - 2.0 * E)));
    look_at_stage(*s.node, far + 1.0, CAM_DIST_DEFAULT + 2.0, b);
    REQUIRE(a.points.size() > 10);
    int differ = 0, total = 0;
    for (const auto& [p, n] : a.points) {
      total += n;
      auto it = b.points.find(p);
      differ += std::abs(n - (it == b.points.end() ? 0 : it->second));
    }
    CHECK(differ <= total / 500);  // rounding at centimetre edges only
  }
}
