// The game shell: start-up to the first drawn frame (profile, window, lobby world,
// interface), the memory the process holds after start-up, and one lobby frame —
// its update alone, and drawn with its draw calls.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "engine/app/app.h"
#include "engine/core/files.h"
#include "engine/render/gl_canvas.h"
#include "engine/ui/ui_layer.h"
#include "game/data/game_data.h"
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

// The game as run_game puts it together, in a hidden window.
struct Game {
  vr::App app;
  std::unique_ptr<vr::UiLayer> layer;
  vr::GlCanvas canvas;
  vr::CanvasDrawList list;
  game::Main* main = nullptr;

  bool start(game::GameData& data) {
    vr::AppConfig cfg;
    cfg.hidden = true;
    cfg.vsync = false;
    if (!app.init(cfg)) return false;
    layer = std::make_unique<vr::UiLayer>(app.tree());
    app.draw_2d = [this](int w, int h) {
      layer->set_canvas_size(app.canvas().size);
      layer->build(list);
      canvas.draw(list, w, h, app.canvas().scale);
    };
    main = app.tree().root()->add<game::Main>(&data);
    main->setup();
    return true;
  }
  // Through the flight into the lobby, the hero walking.
  void walk() {
    main->ui->enter_pressed.emit();
    app.step_frames_undrawn(170, 1.0f / 60.0f);
    app.inject(vr::InputEvent::key_event(vr::Key::W, true));
    app.step_frames_undrawn(2, 1.0f / 60.0f);
  }
};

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
    game::GameData data;
    Game g;
    if (!g.start(data)) {
      state.SkipWithError("no GL context");
      return;
    }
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
  game::GameData data;
  Game g;
  if (!g.start(data)) {
    state.SkipWithError("no GL context");
    return;
  }
  g.walk();
  for (auto _ : state) {
    g.app.step_frames_undrawn(1, 1.0f / 60.0f);
    // Walk back and forth so the hero stays inside the hall.
    if (g.main->hero_pos.z < -30.0f) g.main->hero_pos.z = 0.0f;
  }
  state.counters["rss_MiB"] = resident_mib();
}
BENCHMARK(BM_LobbyFrameUpdate)->Unit(benchmark::kMicrosecond)->Repetitions(3)->ReportAggregatesOnly();

void BM_LobbyFrameDrawn(benchmark::State& state) {
  prepare();
  game::GameData data;
  Game g;
  if (!g.start(data)) {
    state.SkipWithError("no GL context");
    return;
  }
  g.walk();
  // Argument 1: the interface's 3D meshes hidden, as during a run: the hall alone.
  if (state.range(0) == 1) g.main->_show_interface_meshes(false);
  for (auto _ : state) g.app.step_frames(1, 1.0f / 60.0f);
  const vr::RenderStats& st = g.app.renderer().stats();
  state.counters["views"] = st.views;
  state.counters["draw_calls"] = st.draw_calls;
  state.counters["shadow_draws"] = st.shadow_draw_calls;
  state.counters["triangles"] = st.triangles;
  state.counters["ui_draw_calls"] = g.canvas.last_draw_calls();
}
BENCHMARK(BM_LobbyFrameDrawn)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->Repetitions(3)
    ->ReportAggregatesOnly();

}  // namespace

BENCHMARK_MAIN();
