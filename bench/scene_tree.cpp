/*
 * Times one step of a large scene tree in which the leaf nodes do almost nothing, so the figure
 * mostly shows the cost of walking the tree and changing rotations.
 */
#include <benchmark/benchmark.h>

#include "engine/scene/node3d.h"
#include "engine/scene/scene_tree.h"

namespace {

struct Spinner : vr::Node3D {
  void process(float dt) override { set_rotation(rotation() + vr::vec3(0, dt, 0)); }
};

}  // namespace

// One frame of a tree of 10 000 nodes: 100 groups of 99 spinning children.
static void BM_SceneTreeStep10k(benchmark::State& state) {
  vr::SceneTree tree;
  // 100 groups plus 100 x 99 spinners make 10,000 nodes, the root not counted.
  for (int g = 0; g < 100; ++g) {
    auto* group = tree.root()->add<vr::Node3D>("group");
    for (int i = 0; i < 99; ++i) group->add<Spinner>();
  }
  for (auto _ : state) tree.step(1.0f / 60.0f);
  state.counters["nodes"] = 10000;
}
BENCHMARK(BM_SceneTreeStep10k)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
