// CPU cost of one frame's collection and submission for a run-sized scene (40 merged
// meshes, 1 300 instanced boxes, 60 separate meshes), without waiting for the GPU.

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "engine/app/app.h"
#include "engine/render/render_list.h"
#include "engine/render/shader_file.h"
#include "tests/render/engine/render/busy_scene.h"

namespace {

std::string sky_path() {
  // Unset, the variable falls back to the current directory, so the benchmark then has to be
  // started from the folder that holds shaders/.
  const char* src = std::getenv("VR_SOURCE_DIR");
  return std::string(src ? src : ".") + "/shaders/sky.glsl";
}

void BM_CollectView(benchmark::State& state) {
  vr::Node root;
  vr_test::build_busy_scene(&root, sky_path());
  vr::StandardMaterial fallback;
  vr::ShaderFiles shader_files;
  vr::CollectOptions opt;
  opt.aspect = 720.0f / 1280.0f;
  // The options hold plain pointers to these locals, which therefore have to stay alive for as
  // long as the loop collects.
  opt.default_material = &fallback;
  opt.shader_files = &shader_files;
  vr::ViewList list;
  for (auto _ : state) {
    vr::collect_view(&root, opt, list);
    benchmark::DoNotOptimize(list.opaque.data());
  }
  state.counters["items"] = static_cast<double>(list.opaque.size() + list.transparent.size());
  state.counters["casters"] = static_cast<double>(list.casters.size());
}
BENCHMARK(BM_CollectView)->Unit(benchmark::kMicrosecond);

void BM_RenderSubmit(benchmark::State& state) {
  // The final 0 keeps a driver already set in the environment. This has to come before init(),
  // since SDL reads the variable when its video starts.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  vr::App app;
  vr::AppConfig cfg;
  cfg.width = 720;
  cfg.height = 1280;
  cfg.hidden = true;
  cfg.vsync = false;
  if (!app.init(cfg)) {
    // SkipWithError only marks the benchmark as failed; the return is what keeps the code below
    // from using an app without a context.
    state.SkipWithError("no GL context");
    return;
  }
  vr_test::build_busy_scene(app.tree().root(), sky_path());
  vr::Renderer& r = app.renderer();
  // One untimed frame first, so that work done only on a first render stays out of the figures.
  r.render(app.tree().root(), 720, 1280);
  for (auto _ : state) r.render(app.tree().root(), 720, 1280);  // no glFinish: CPU side only
  state.counters["draws"] = r.stats().draw_calls;
  state.counters["shadow_draws"] = r.stats().shadow_draw_calls;
  state.counters["triangles"] = r.stats().triangles;
}
BENCHMARK(BM_RenderSubmit)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
