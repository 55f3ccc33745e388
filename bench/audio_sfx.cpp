#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "engine/audio/ogg_vorbis.h"
#include "engine/core/files.h"
#include "engine/scene/scene_tree.h"
#include "game/sfx/footsteps.h"
#include "game/sfx/sfx.h"

namespace {

// Benchmarks use the silent mixer unless told otherwise: real voices, no speaker.
const bool null_backend = [] { return setenv("ALSOFT_DRIVERS", "null", 0) == 0; }();

}  // namespace

// Synthesizing the seven named effects (done once at start-up).
static void BM_SfxSynthesizeAll(benchmark::State& state) {
  size_t samples = 0;
  for (auto _ : state) {
    samples = 0;
    for (const auto& e : game::Sfx::effects()) {
      auto s = game::Sfx::_tone(e.freq, e.dur, e.shape, e.vol, e.slide);
      samples += s->frame_count();
      benchmark::DoNotOptimize(s);
    }
  }
  state.counters["samples"] = static_cast<double>(samples);
}
BENCHMARK(BM_SfxSynthesizeAll)->Unit(benchmark::kMicrosecond);

// One play through the ring, as a coin pickup does.
static void BM_SfxPlay(benchmark::State& state) {
  benchmark::DoNotOptimize(null_backend);
  vr::SceneTree tree;
  game::Sfx::setup(tree.root());
  for (auto _ : state) game::Sfx::play("coin");
}
BENCHMARK(BM_SfxPlay)->Unit(benchmark::kMicrosecond);

// The footstep ticker over run frames at 60 per second, steps included.
static void BM_FootstepsFrame(benchmark::State& state) {
  std::string dir = std::filesystem::temp_directory_path().string() + "/vr_bench_steps/";
  std::filesystem::create_directories(dir);
  std::vector<int16_t> pcm(5000, 0);
  for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<int16_t>((i * 7919) % 4000);
  for (int i = 0; i < game::Footsteps::FILE_COUNT; ++i)
    vr::write_file_atomic(dir + "footstep_concrete_00" + std::to_string(i) + ".ogg", vr::encode_ogg_vorbis(pcm, 22050));
  vr::SceneTree tree;
  game::Footsteps steps(dir);
  steps.set_line_sink([](const std::string&) {});
  steps.update(*tree.root(), 13, 0.0);
  for (auto _ : state) steps.update(*tree.root(), 13, 1.0 / 60.0);
  state.counters["steps"] = steps.step_count();
}
BENCHMARK(BM_FootstepsFrame)->Unit(benchmark::kNanosecond);

BENCHMARK_MAIN();
