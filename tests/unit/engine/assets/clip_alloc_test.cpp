// Switching clips allocates nothing once the player has posed: a runner changes clip
// on every change of state. This program counts allocations through a replaced global
// operator new.

#include <doctest/doctest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/assets/clip_player.h"
#include "engine/render/skeleton.h"

namespace {
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};

void* counted_alloc(std::size_t n) {
  if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t n) { return counted_alloc(n); }
void* operator new[](std::size_t n) { return counted_alloc(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

using namespace vr;

TEST_CASE("switching clips after the first pose allocates nothing") {
  Node3D model("Model");
  auto* skel = model.add<Skeleton3D>("Armature_Skeleton3D");
  const char* bones[] = {"mixamorig_Hips", "mixamorig_LeftUpLeg", "mixamorig_RightUpLeg"};
  for (int i = 0; i < 3; ++i) skel->add_bone(bones[i], i == 0 ? -1 : 0);
  auto* player = model.add<ClipPlayer>("Clips");
  // Long names on purpose: they do not fit a string's inline buffer.
  const char* names[] = {"runner_idle_breathing", "runner_run_regular", "runner_run_fast_sprint"};
  for (const char* name : names) {
    auto clip = std::make_shared<Clip>();
    clip->length = 1.0f;
    clip->loop_mode = LoopMode::Linear;
    for (const char* bone : bones) {
      Track t;
      t.path = std::string("Armature_Skeleton3D:") + bone;
      t.times = {0.0f, 1.0f};
      t.values = {vec4(0, 0, 0, 1), vec4(0, 0, 0.38f, 0.92f)};
      clip->tracks.push_back(std::move(t));
    }
    player->default_library().add_clip(name, clip);
  }
  player->play(names[0]);  // the first pose resolves every clip

  const std::string wanted[] = {names[0], names[1], names[2]};
  g_allocations = 0;
  g_counting = true;
  for (int i = 0; i < 60; ++i) {
    player->play(wanted[i % 3]);
    player->advance(1.0f / 60.0f);
  }
  g_counting = false;
  CHECK(g_allocations.load() == 0);
  CHECK(player->bound_track_count() == 3);
}
