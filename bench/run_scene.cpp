// A run's costs: set-up (split into scenery, pools and actors), one running update,
// and the draw calls and triangles of a rendered run frame.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "engine/app/app.h"
#include "engine/core/files.h"
#include "engine/core/random.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_tree.h"
#include "game/data/game_data.h"
#include "game/run/run_scene.h"

namespace {

using game::RunScene;

constexpr float DT = 1.0f / 60.0f;

// Moves obstacles about to reach the runner out of every lane, so the measured run
// never ends; everything else scrolls and recycles as usual.
void clear_the_way(RunScene& r) {
  // Call this before each update. An obstacle at z = -10 passes the test and goes to lane -1,
  // outside the lanes; one at z = -20 keeps its lane until it has scrolled closer.
  for (game::Obstacle& o : r.stage_sim().edit().obstacles)
    if (o.z > -12.0) o.lane = -1;
}

// The tree owns the run, so the returned pointer is good only while the tree lives. The run is set
// up but not started: callers that want it moving call start() themselves.
RunScene* new_run(vr::SceneTree& tree, const game::GameData& data) {
  auto* run = tree.root()->add<RunScene>(game::RunKit::standard(), data);
  run->setup();
  return run;
}

void BM_RunSetup(benchmark::State& state) {
  if (const char* dir = std::getenv("VR_BINARY_DIR")) vr::set_data_root(dir);
  // Seeded once, not per iteration: the benchmark repeats from one launch to the next, while later
  // set-ups carry on along the same random sequence.
  vr::seed_random(5);
  game::GameData data;
  double scenery = 0, pools = 0, actors = 0;
  for (auto _ : state) {
    vr::SceneTree tree;
    RunScene* run = new_run(tree, data);
    scenery += run->setup_times().scenery;
    pools += run->setup_times().pools;
    actors += run->setup_times().actors;
  }
  // The sums cover all iterations, so dividing by their number gives the mean per set-up: with
  // five iterations, a fifth of each total.
  const double n = static_cast<double>(state.iterations());
  state.counters["scenery_ms"] = scenery / n;
  state.counters["pools_ms"] = pools / n;
  state.counters["actors_ms"] = actors / n;
}
BENCHMARK(BM_RunSetup)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_RunUpdate(benchmark::State& state) {
  vr::seed_random(5);
  game::GameData data;
  vr::SceneTree tree;
  RunScene* run = new_run(tree, data);
  run->start();
  int frame = 0;
  for (auto _ : state) {
    clear_the_way(*run);
    // A lane change every 45 frames, or 0.75 s of play, alternating sides: right at frame 45, left
    // at 90, right at 135.
    if (++frame % 45 == 0) run->give(frame % 90 == 0 ? game::Command::Left : game::Command::Right);
    // Called directly instead of through tree.step(), which keeps the tree's own walk out of the
    // timing.
    run->process(DT);
  }
  state.counters["distance_m"] = run->state().distance;
  // A crashed run no longer does the work being measured, so its figures are reported as an error.
  if (!run->state().alive) state.SkipWithError("the run crashed");
}
BENCHMARK(BM_RunUpdate)->Unit(benchmark::kMicrosecond);

void BM_RunRenderedFrame(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  vr::App app;
  vr::AppConfig cfg;
  cfg.hidden = true;
  if (!app.init(cfg)) {
    state.SkipWithError("no GL context");
    return;
  }
  vr::seed_random(5);
  game::GameData data;
  RunScene* run = new_run(app.tree(), data);
  run->start();
  // Half a second of play before timing starts, so the first frames' one-off costs are not
  // counted.
  app.step_frames(30, DT);
  for (auto _ : state) {
    clear_the_way(*run);
    app.step_frames(1, DT);
  }
  const vr::RenderStats& s = app.renderer().stats();
  state.counters["draw_calls"] = s.draw_calls;
  state.counters["triangles"] = s.triangles;
  state.counters["shadow_draw_calls"] = s.shadow_draw_calls;
}
BENCHMARK(BM_RunRenderedFrame)->Unit(benchmark::kMillisecond)->Iterations(60);

}  // namespace

BENCHMARK_MAIN();
