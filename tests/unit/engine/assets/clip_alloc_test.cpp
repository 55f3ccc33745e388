// Switching clips allocates nothing once the player has posed: a runner changes clip
// on every change of state. This program counts allocations through a replaced global
// operator new.

#include <doctest/doctest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/assets/clip_player.h"
#include "engine/render/skeleton.h"
#include "tests/support/counting_allocator.h"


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
  vr_test::alloc_count = 0;
  vr_test::alloc_counting = true;
  for (int i = 0; i < 60; ++i) {
    player->play(wanted[i % 3]);
    player->advance(1.0f / 60.0f);
  }
  vr_test::alloc_counting = false;
  CHECK(vr_test::alloc_count.load() == 0);
  CHECK(player->bound_track_count() == 3);
}
