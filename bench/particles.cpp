// CPU cost of particles at a quality level's budget: one frame's emit and step for a
// full pool, and the collection of that pool into a frame's draw list.

#include <benchmark/benchmark.h>

#include "engine/render/camera.h"
#include "engine/render/particles.h"
#include "engine/render/render_list.h"

namespace {

vr::ParticleBurst spark() {
  vr::ParticleBurst b;
  b.origin = vr::vec3(0, 1, -4);
  b.velocity_spread = vr::vec3(3.0f);
  b.gravity = 9.0f;
  b.drag = 0.5f;
  b.life = 0.6f;
  b.life_spread = 0.2f;
  return b;
}

// A pool kept full: every frame throws a sixtieth of it and steps all of it.
void BM_ParticlesStep(benchmark::State& state) {
  const int budget = static_cast<int>(state.range(0));
  vr::Particles3D fx(budget, vr::BlendMode::Add);
  const vr::ParticleBurst b = spark();
  fx.emit(b, budget);
  for (auto _ : state) {
    fx.emit(b, budget / 60 + 1);
    fx.advance(1.0f / 60.0f);
  }
  state.counters["live"] = fx.live();
}
BENCHMARK(BM_ParticlesStep)->Arg(96)->Arg(256)->Arg(512)->Unit(benchmark::kMicrosecond);

// The same full pool seen by a camera: what a frame's collection adds for it.
void BM_ParticlesCollect(benchmark::State& state) {
  vr::Node root;
  auto* cam = root.add<vr::Camera3D>();
  cam->set_position(vr::vec3(0, 2, 4));
  cam->look_at(vr::vec3(0, 1, -4));
  cam->make_current();
  const int budget = static_cast<int>(state.range(0));
  auto* fx = root.add<vr::Particles3D>(budget, vr::BlendMode::Add);
  vr::ParticleBurst b = spark();
  b.life = 1e6f;  // the pool stays full and in view however long the benchmark runs
  b.gravity = 0.0f;
  b.velocity_spread = vr::vec3(0.2f);
  fx->emit(b, budget);
  vr::StandardMaterial fallback;
  vr::CollectOptions opt;
  opt.aspect = 720.0f / 1280.0f;
  opt.default_material = &fallback;
  vr::ViewList list;
  for (auto _ : state) {
    fx->advance(1.0f / 6000.0f);  // the instances move, as in play
    vr::collect_view(&root, opt, list);
    benchmark::DoNotOptimize(list.transparent.data());
  }
  state.counters["items"] = static_cast<double>(list.transparent.size());
}
BENCHMARK(BM_ParticlesCollect)->Arg(256)->Arg(512)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
