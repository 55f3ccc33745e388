// What importing a model costs when the file is large or built to hurt: a file of the
// most nodes a model may have loads well within a second, and one built to cost far
// more than its size is refused well within one.

#include <benchmark/benchmark.h>

#include "bench/bench_support.h"
#include "engine/assets/gltf_import.h"
#include "engine/core/log.h"
#include "tests/support/gltf_fixtures.h"

namespace {

namespace fx = vr_test::gltf;

void import_each(benchmark::State& state, const std::string& file) {
  vr_bench::QuietStderr quiet;
  for (auto _ : state) {
    auto root = vr::import_gltf_memory(reinterpret_cast<const uint8_t*>(file.data()), file.size(), "", "bench");
    benchmark::DoNotOptimize(root.get());
  }
}

void BM_import_16k_node_tree(benchmark::State& state) {
  import_each(state, fx::node_tree(static_cast<int>(vr::GltfLimits::NODES)));
}
BENCHMARK(BM_import_16k_node_tree)->Unit(benchmark::kMillisecond);

// One text repeated to about `bytes` inside a top-level member of the JSON.
std::string padded(const std::string& member, const std::string& unit, size_t bytes) {
  std::string s = std::string("{") + fx::ASSET + ",\"" + member + "\":[";
  while (s.size() < bytes) s += unit;
  s.pop_back();
  return s + "]}";
}

void BM_refuse_100mb_of_empty_arrays(benchmark::State& state) { import_each(state, padded("padding", "[],", 100u << 20)); }
BENCHMARK(BM_refuse_100mb_of_empty_arrays)->Unit(benchmark::kMillisecond);

void BM_refuse_million_nodes(benchmark::State& state) { import_each(state, padded("nodes", "{},", 3u << 20)); }
BENCHMARK(BM_refuse_million_nodes)->Unit(benchmark::kMillisecond);

void BM_refuse_100k_node_chain(benchmark::State& state) { import_each(state, fx::node_chain(100000)); }
BENCHMARK(BM_refuse_100k_node_chain)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
