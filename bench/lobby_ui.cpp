#include <benchmark/benchmark.h>

#include <SDL.h>

#include <string>

#include "engine/core/files.h"
#include "engine/render/canvas_list.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/ui_layer.h"
#include "game/ui/lobby_ui.h"

namespace {

// Fonts and assets beside the benchmark's build tree; saves go to a scratch folder.
const bool ready = [] {
  char* base = SDL_GetBasePath();
  vr::set_data_root(std::string(base ? base : "./") + "../");
  SDL_free(base);
  vr::set_user_data_dir_override("/tmp/vr_bench_lobby_ui");
  return true;
}();

struct Layer {
  game::GameData data;
  vr::SceneTree tree;
  vr::UiLayer ui{tree};
  game::LobbyUI* lobby = nullptr;
  Layer() {
    lobby = tree.root()->add<game::LobbyUI>(data);
    lobby->build();
    lobby->show_splash(false);
  }
};

}  // namespace

// Making the whole layer, as start-up does once (the characters tab's cards included).
static void BM_LobbyUIBuild(benchmark::State& state) {
  benchmark::DoNotOptimize(ready);
  for (auto _ : state) {
    Layer l;
    benchmark::DoNotOptimize(l.lobby->root());
  }
}
BENCHMARK(BM_LobbyUIBuild)->Unit(benchmark::kMillisecond);

// Rebuilding the outfit cards, as every tab change and card action does.
static void BM_LobbyUIShopTab(benchmark::State& state) {
  Layer l;
  l.lobby->show_shop(true, "outfits");
  for (auto _ : state) {
    l.lobby->show_shop(true, "outfits");
    l.tree.step(0.016f);
  }
}
BENCHMARK(BM_LobbyUIShopTab)->Unit(benchmark::kMicrosecond);

// One run frame of the HUD: new readouts, layout and the draw list.
static void BM_LobbyUIHudFrame(benchmark::State& state) {
  Layer l;
  l.lobby->show_lobby(false);
  l.lobby->show_hud(true);
  vr::CanvasDrawList list;
  int64_t score = 0;
  for (auto _ : state) {
    score += 7;
    l.lobby->set_hud(score, score / 50, score / 900);
    l.ui.build(list);
    benchmark::DoNotOptimize(list);
  }
}
BENCHMARK(BM_LobbyUIHudFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
