// Avatar costs: loading one avatar with its four clips, and one frame of clip playback
// plus the bone matrices skinning needs, for the runner and the guard.

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <string>

#include "engine/core/files.h"
#include "engine/render/skeleton.h"
#include "engine/scene/scene_tree.h"
#include "game/rig/rb_actor.h"

namespace {

// The generated assets sit in the build tree, one folder above the benchmarks.
void use_build_assets() {
  static bool done = false;
  if (done) return;
  done = true;
  if (char* base = SDL_GetBasePath()) {
    vr::set_data_root(std::string(base) + "../");
    SDL_free(base);
  }
}

void BM_LoadAvatarWithClips(benchmark::State& state) {
  use_build_assets();
  for (auto _ : state) {
    game::RbActor a;
    a.build({{"avatar", "Female_Adult_01"}, {"albedo_k", 0.62}});
    benchmark::DoNotOptimize(a.skeleton());
  }
}
BENCHMARK(BM_LoadAvatarWithClips)->Unit(benchmark::kMillisecond);

void BM_PlaybackAndSkinningRunnerAndGuard(benchmark::State& state) {
  use_build_assets();
  vr::SceneTree tree;
  game::RbActor* actors[2];
  const char* names[2] = {"Female_Adult_01", "Male_Adult_03"};
  for (int i = 0; i < 2; ++i) {
    auto a = std::make_unique<game::RbActor>();
    a->build({{"avatar", names[i]}, {"albedo_k", 1.0}});
    actors[i] = tree.root()->add_child(std::move(a));
  }
  std::vector<vr::mat4> palette(64);
  for (auto _ : state) {
    for (game::RbActor* a : actors) a->play("run", 1.0f / 60.0f, 13.0f);
    tree.step(1.0f / 60.0f);
    // What the renderer uploads: bone pose times inverse bind, per bone.
    for (game::RbActor* a : actors) {
      const vr::Skeleton3D* sk = a->skeleton();
      for (int b = 0; b < sk->bone_count(); ++b) palette[static_cast<size_t>(b)] = sk->bone_global_pose(b);
    }
    benchmark::DoNotOptimize(palette.data());
  }
}
BENCHMARK(BM_PlaybackAndSkinningRunnerAndGuard)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
