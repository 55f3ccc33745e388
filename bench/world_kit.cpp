#include <benchmark/benchmark.h>

#include "game/data/catalog.h"
#include "game/world/static_batch.h"
#include "game/world/world_kit.h"

namespace {

// The run's stage as a run builds it: tracks, walls and poles over -220 to 40, the
// platform over -120 to 40, then merged by material.
game::BatchStats build_stage(vr::Node3D& root) {
  game::WorldKit::build_tracks(root, -220.0f, 40.0f);
  game::WorldKit::build_walls(root, -220.0f, 40.0f);
  game::WorldKit::build_poles(root, -220.0f, 40.0f);
  game::WorldKit::build_platform(root, -1, -120.0f, 40.0f);
  return game::StaticBatch::batch(root);
}

// Draws after batching: one per merged mesh plus the sleepers' one multimesh.
size_t draws_of(const vr::Node& root) {
  size_t n = 0;
  for (const auto& c : root.children()) {
    if (dynamic_cast<const vr::GeometryInstance3D*>(c.get())) ++n;
    n += draws_of(*c);
  }
  return n;
}

}  // namespace

static void BM_BuildAndBatchStage(benchmark::State& state) {
  size_t draws = 0, materials = 0, merged = 0;
  for (auto _ : state) {
    vr::Node3D root;
    auto st = build_stage(root);
    draws = draws_of(root);
    materials = st.materials;
    merged = st.meshes_merged;
    benchmark::DoNotOptimize(root);
  }
  state.counters["draws"] = static_cast<double>(draws);
  state.counters["materials"] = static_cast<double>(materials);
  state.counters["merged"] = static_cast<double>(merged);
}
BENCHMARK(BM_BuildAndBatchStage)->Unit(benchmark::kMillisecond);

// One of each pooled model, each batched right after it is built.
static void BM_BuildAndBatchPooledModels(benchmark::State& state) {
  game::Catalog cat;
  const game::Record& blue = *cat.TRAINS.find("blue");
  size_t draws = 0;
  for (auto _ : state) {
    vr::Node3D pool;
    auto add = [&](std::unique_ptr<vr::Node3D> m) {
      game::StaticBatch::batch(*m);
      pool.add_child(std::move(m));
    };
    add(game::WorldKit::make_train(blue, 16.0f));
    add(game::WorldKit::make_steam(16.0f));
    add(game::WorldKit::make_barrier());
    add(game::WorldKit::make_beam());
    add(game::WorldKit::make_tunnel());
    add(game::WorldKit::make_chest("normal"));
    add(game::WorldKit::make_coin());
    draws = draws_of(pool);
    benchmark::DoNotOptimize(pool);
  }
  state.counters["draws"] = static_cast<double>(draws);
}
BENCHMARK(BM_BuildAndBatchPooledModels)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
