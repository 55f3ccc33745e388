// Characters: building one procedural figure, one animator frame, and merging a
// default figure's pieces (with the mesh counts before and after).

#include <benchmark/benchmark.h>

#include "game/rig/anim_rig.h"
#include "game/rig/character.h"
#include "game/rig/rig_merge.h"

using namespace game;

static void BM_BuildFigure(benchmark::State& state) {
  // Made once outside the loop, so the record's cost is not measured. The figure itself lives
  // inside the loop, so its destruction is timed along with its building.
  const Record rec = Character::defaults();
  for (auto _ : state) {
    Character ch;
    ch.setup(rec);
    benchmark::DoNotOptimize(ch.root);
  }
}
BENCHMARK(BM_BuildFigure)->Unit(benchmark::kMicrosecond);

static void BM_AnimRigUpdate(benchmark::State& state) {
  Character ch;
  ch.setup(Character::defaults());
  AnimRig rig;
  rig.setup(&ch);
  // Argument 0 measures the run cycle, any other the hit reaction; the two registered arguments
  // are 0 and 1.
  rig.set_state(state.range(0) == 0 ? "run" : "hit");
  for (auto _ : state) {
    rig.update(1.0f / 60.0f, 8.0f);
    if (rig.t_state > 0.6f) rig.t_state = 0.0f;  // keep the reaction live
    benchmark::DoNotOptimize(ch.leg_l->global_transform());
  }
}
BENCHMARK(BM_AnimRigUpdate)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

static void BM_MergeBody(benchmark::State& state) {
  int before = 0, after = 0;
  for (auto _ : state) {
    // Merging changes the figure it is given, so each pass needs a fresh one. Building and
    // counting it happen with the clock stopped, leaving the merge as the measured step.
    state.PauseTiming();
    Character ch;
    ch.setup(Character::defaults());
    before = RigMerge::count_meshes(&ch);
    state.ResumeTiming();
    after = RigMerge::merge_body(&ch);
  }
  state.counters["meshes_before"] = before;
  state.counters["meshes_after"] = after;
}
BENCHMARK(BM_MergeBody)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
