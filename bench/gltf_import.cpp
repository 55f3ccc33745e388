// What importing a model costs when the file is large or built to hurt: a 100 000-node
// file must load (or be refused) well within a second.

#include <benchmark/benchmark.h>

#include "engine/assets/gltf_import.h"
#include "engine/core/log.h"
#include "tests/support/gltf_fixtures.h"

namespace {

namespace fx = vr_test::gltf;

void import_each(benchmark::State& state, const std::string& file) {
  for (auto _ : state) {
    auto root = vr::import_gltf_memory(reinterpret_cast<const uint8_t*>(file.data()), file.size(), "", "bench");
    benchmark::DoNotOptimize(root.get());
  }
}

void BM_import_100k_node_tree(benchmark::State& state) { import_each(state, fx::node_tree(100000)); }
BENCHMARK(BM_import_100k_node_tree)->Unit(benchmark::kMillisecond);

void BM_refuse_100k_node_chain(benchmark::State& state) { import_each(state, fx::node_chain(100000)); }
BENCHMARK(BM_refuse_100k_node_chain)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
