// The game shell: start-up to the first drawn frame (profile, window, lobby world,
// interface), the memory the process holds after start-up, one lobby frame — its
// update alone, and drawn with its draw calls — and one run frame started from the
// lobby, as a player meets it, with the renderer's own CPU time.

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "engine/app/app.h"
#include "engine/core/files.h"
#include "engine/core/random.h"
#include "engine/render/visual_instance.h"
#include "engine/ui/ui_layer.h"
#include "game/data/game_data.h"
#include "game/run/run_scene.h"
#include "game/shell/main_scene.h"
#include "game/ui/lobby_ui.h"

namespace {

const bool quiet_env = [] {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("ALSOFT_DRIVERS", "null", 0);
  return true;
}();

// Resident memory of the process in MiB.
double resident_mib() {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return 0.0;
}

// CPU time of the calling thread.
double thread_cpu_seconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + 1e-9 * static_cast<double>(ts.tv_nsec);
}

// The game as run_game puts it together, in a hidden window.
struct Game {
  game::GameData data;  // first: it outlives the scenes that read it
  vr::App app;
  vr::UiLayer* layer = nullptr;
  game::Main* main = nullptr;

  // False, with the benchmark skipped, when there is no GL context.
  bool start(benchmark::State& state) {
    vr::AppConfig cfg;
    cfg.hidden = true;
    cfg.vsync = false;
    if (!app.init(cfg)) {
      state.SkipWithError("no GL context");
      return false;
    }
    layer = &app.ui();
    main = app.tree().root()->add<game::Main>(data);
    main->setup();
    return true;
  }
  // Through the flight into the lobby, the hero walking.
  void walk() {
    main->ui()->enter_pressed.emit();
    app.step_frames_undrawn(170, 1.0f / 60.0f);
    app.inject(vr::InputEvent::key_event(vr::Key::W, true));
    app.step_frames_undrawn(2, 1.0f / 60.0f);
  }
};

// Hides every mesh instance under `n` (the interface's shop portraits, as a run does).
void hide_meshes(vr::Node& n) {
  for (auto& c : n.children()) {
    if (auto* mi = dynamic_cast<vr::MeshInstance3D*>(c.get())) mi->hide();
    hide_meshes(*c);
  }
}

void prepare() {
  benchmark::DoNotOptimize(quiet_env);
  const std::string dir = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/vr_bench_shell";
  vr::set_user_data_dir_override(dir);
}

void BM_StartupToFirstFrame(benchmark::State& state) {
  prepare();
  double rss = 0.0;
  for (auto _ : state) {
    // Timed by hand: tearing the game down again is not part of starting it.
    const auto t0 = std::chrono::steady_clock::now();
    Game g;
    if (!g.start(state)) return;
    g.app.step_frames(1, 1.0f / 60.0f);
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    rss = resident_mib();
  }
  state.counters["rss_MiB_after_startup"] = rss;
}
BENCHMARK(BM_StartupToFirstFrame)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3)
    ->Repetitions(3)
    ->ReportAggregatesOnly();

void BM_LobbyFrameUpdate(benchmark::State& state) {
  prepare();
  Game g;
  if (!g.start(state)) return;
  g.walk();
  for (auto _ : state) {
    g.app.step_frames_undrawn(1, 1.0f / 60.0f);
    // Walk back and forth so the hero stays inside the hall.
    const vr::vec3 at = g.main->roam().hero_pos();
    if (at.z < -30.0f) g.main->roam().place_hero(vr::vec3(at.x, at.y, 0.0f));
  }
  state.counters["rss_MiB"] = resident_mib();
}
BENCHMARK(BM_LobbyFrameUpdate)->Unit(benchmark::kMicrosecond)->Repetitions(3)->ReportAggregatesOnly();

void BM_LobbyFrameDrawn(benchmark::State& state) {
  prepare();
  Game g;
  if (!g.start(state)) return;
  g.walk();
  // Argument 1: the interface's 3D meshes hidden, as during a run: the hall alone.
  if (state.range(0) == 1) hide_meshes(*g.main->ui());
  for (auto _ : state) g.app.step_frames(1, 1.0f / 60.0f);
  const vr::RenderStats& st = g.app.renderer().stats();
  state.counters["views"] = st.views;
  state.counters["draw_calls"] = st.draw_calls;
  state.counters["shadow_draws"] = st.shadow_draw_calls;
  state.counters["triangles"] = st.triangles;
  state.counters["ui_draw_calls"] = g.app.ui_draw_calls();
}
BENCHMARK(BM_LobbyFrameDrawn)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->Repetitions(3)
    ->ReportAggregatesOnly();

// A run started from the lobby: the hall, its lights and the interface stay in the
// tree, as in the game. Times the 3D renderer's submission alone (no GPU wait).
// Arguments: the main view's multisampling and whether its edges are smoothed as it is
// tone-mapped (4x is high, smoothing alone medium; 2x and neither for comparison).
void BM_RunFrameInGame(benchmark::State& state) {
  prepare();
  Game g;
  if (!g.start(state)) return;
  vr::RenderQuality q;
  q.msaa = static_cast<int>(state.range(0));
  q.fxaa = state.range(1) != 0;
  g.app.renderer().set_quality(q);
  double submit_s = 0.0, submit_cpu_s = 0.0;
  int submits = 0;
  g.app.draw = [&](int w, int h) {
    const auto t0 = std::chrono::steady_clock::now();
    const double c0 = thread_cpu_seconds();
    g.app.renderer().render(g.app.tree().root(), w, h);
    submit_cpu_s += thread_cpu_seconds() - c0;
    submit_s += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    ++submits;
    g.app.draw_ui(w, h);
  };
  g.main->ui()->enter_pressed.emit();
  g.app.step_frames_undrawn(170, 1.0f / 60.0f);
  vr::seed_random(5);
  g.main->start_run();
  game::RunScene* run = g.main->run();
  run->start();
  g.app.step_frames(30, 1.0f / 60.0f);
  submit_s = submit_cpu_s = 0.0;
  submits = 0;
  for (auto _ : state) {
    // Obstacles about to reach the runner leave the lanes, so the run never ends.
    for (game::Obstacle& o : run->stage_sim().edit().obstacles)
      if (o.z > -12.0) o.lane = -1;
    g.app.step_frames(1, 1.0f / 60.0f);
  }
  const vr::RenderStats& st = g.app.renderer().stats();
  // Wall time waits for the software rasteriser's threads; the thread's own CPU time
  // is what the renderer spends listing and submitting.
  state.counters["submit_ms"] = submits > 0 ? 1000.0 * submit_s / submits : 0.0;
  state.counters["submit_cpu_ms"] = submits > 0 ? 1000.0 * submit_cpu_s / submits : 0.0;
  state.counters["draw_calls"] = st.draw_calls;
  state.counters["shadow_draws"] = st.shadow_draw_calls;
  state.counters["triangles"] = st.triangles;
  state.counters["views"] = st.views;
  if (!run->state().alive) state.SkipWithError("the run crashed");
}
BENCHMARK(BM_RunFrameInGame)
    ->ArgNames({"msaa", "fxaa"})
    ->Args({4, 0})
    ->Args({2, 0})
    ->Args({0, 1})
    ->Args({0, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(60)
    ->Repetitions(3)
    ->ReportAggregatesOnly();

}  // namespace

BENCHMARK_MAIN();
