// The music's cost: one second of output synthesized and mixed with every layer
// playing, per theme, and during a crossfade (two themes at once, the worst moment).
// `core_percent` is the share of one core that keeping up in real time takes.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <vector>

#include "engine/scene/scene_tree.h"
#include "game/music/music.h"
#include "game/music/music_themes.h"

namespace {

const bool null_backend = [] { return setenv("ALSOFT_DRIVERS", "null", 0) == 0; }();

void mix_seconds(benchmark::State& state, game::Music& m) {
  std::vector<int16_t> out(2 * game::Music::RATE);
  double busy = 0.0;
  int64_t seconds = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    m.render(out.data(), game::Music::RATE);
    busy += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    ++seconds;
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["core_percent"] = 100.0 * busy / static_cast<double>(seconds);
}

}  // namespace

// Argument: the theme's place in the table (0 is the hall).
static void BM_MusicSecondAllLayers(benchmark::State& state) {
  benchmark::DoNotOptimize(null_backend);
  vr::SceneTree tree;
  game::Music& m = *tree.root()->add<game::Music>();
  const auto& theme = game::music_themes()[static_cast<size_t>(state.range(0))];
  state.SetLabel(theme.id);
  m.play(theme.id);
  m.set_intensity(1.0f);
  m.process(0.0f);
  mix_seconds(state, m);
}
BENCHMARK(BM_MusicSecondAllLayers)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// Both themes of a crossfade at full intensity, turning round every second.
static void BM_MusicSecondCrossfading(benchmark::State& state) {
  vr::SceneTree tree;
  game::Music& m = *tree.root()->add<game::Music>();
  m.play("hall");
  m.set_intensity(1.0f);
  m.process(0.0f);
  std::vector<int16_t> warm(2 * game::Music::RATE);
  m.render(warm.data(), game::Music::RATE);
  bool to_night = true;
  double busy = 0.0;
  int64_t seconds = 0;
  for (auto _ : state) {
    m.play(to_night ? "night" : "hall");
    to_night = !to_night;
    const auto t0 = std::chrono::steady_clock::now();
    m.render(warm.data(), game::Music::RATE);
    busy += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    ++seconds;
  }
  state.counters["core_percent"] = 100.0 * busy / static_cast<double>(seconds);
}
BENCHMARK(BM_MusicSecondCrossfading)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
