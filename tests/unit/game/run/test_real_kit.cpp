// A run built with the game's own builders: the pooled models are batched, hidden
// until placed, and the coin multimesh takes the merged coin's mesh.

#include <doctest/doctest.h>

#include "game/rig/chase_dog.h"
#include "tests/unit/game/run/run_fixture.h"

using namespace run_test;

TEST_CASE("a run built by the game's own builders") {
  vr::set_data_root(vr_test::binary_dir());
  vr::seed_random(9);
  vr::SceneTree tree;
  GameData data;
  data.equipped.set("character", "lina");  // a procedural runner: figures are merged
  auto* run = tree.root()->add<RunScene>(RunKit::standard(), data);
  run->keep_lines(true);
  run->setup();

  REQUIRE(run->coin_mm->mesh);
  CHECK(run->coin_instance->material_override);
  CHECK(dynamic_cast<ChaseDog*>(run->dog));
  CHECK(run->world->child_count() > 0);
  // Placed models show, pooled ones wait hidden.
  for (const Obstacle& o : run->obstacles) CHECK(o.node->visible());
  for (vr::Node3D* n : run->pool.barrier) CHECK_FALSE(n->visible());
  // Every model is batched: a chest keeps one mesh per distinct material.
  for (vr::Node3D* n : run->pool.chest) CHECK(n->child_count() <= 3);

  int64_t counted = 0;
  for (const auto& l : run->lines())
    if (l.rfind("COUNT ", 0) == 0) {
      ++counted;
      CHECK(l.find(" meshes=") != std::string::npos);
    }
  CHECK(counted == 4);
  CHECK(run->lines().back() == "R9 done");

  run->started = true;
  for (int i = 0; i < 120 && run->alive; ++i) tree.step(DT);
  CHECK(run->distance > 10.0);
}
