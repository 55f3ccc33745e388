// The footstep ticker runs on every frame of a run: neither its search for missing
// files nor its steps and progress lines may allocate. This program counts
// allocations through a replaced global operator new.

#include <doctest/doctest.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "engine/audio/ogg_vorbis.h"
#include "engine/core/files.h"
#include "engine/scene/scene_tree.h"
#include "game/sfx/footsteps.h"
#include "tests/support/counting_allocator.h"
#include "tests/support/test_support.h"

namespace {

const bool null_backend = [] { return setenv("ALSOFT_DRIVERS", "null", 0) == 0; }();
}  // namespace


using namespace vr;
using namespace game;

TEST_CASE("searching for missing files and stepping allocate nothing") {
  REQUIRE(null_backend);
  SceneTree tree;
  // A deep folder: its paths do not fit a string's inline buffer.
  const std::string dir = vr_test::make_temp_dir("steps_alloc") + "/packs/audio/impact-sounds/Audio/";
  REQUIRE(make_dirs(dir));
  Footsteps steps(dir);
  int lines = 0;
  steps.set_line_sink([&lines](const std::string&) { ++lines; });

  vr_test::alloc_count = 0;
  vr_test::alloc_counting = true;
  for (int f = 0; f < 120; ++f) steps.update(*tree.root(), 13, 1.0 / 60.0);
  vr_test::alloc_counting = false;
  CHECK(vr_test::alloc_count.load() == 0);
  CHECK(lines == 1);  // searched for once a second, said once

  std::vector<int16_t> pcm(2205);
  for (size_t k = 0; k < pcm.size(); ++k) pcm[k] = static_cast<int16_t>(8000 * std::sin(0.3 * k));
  REQUIRE(write_file_atomic(dir + "footstep_concrete_003.ogg", encode_ogg_vorbis(pcm, 22050, 0.3f, 1)));
  // Within a second the next search loads the file and makes the player.
  for (int f = 0; f < 61 && !steps.player(); ++f) steps.update(*tree.root(), 13, 1.0 / 60.0);
  REQUIRE(steps.player());

  lines = 0;
  vr_test::alloc_count = 0;
  vr_test::alloc_counting = true;
  while (steps.step_count() < 60) steps.update(*tree.root(), 31, 1.0 / 60.0);
  vr_test::alloc_counting = false;
  CHECK(vr_test::alloc_count.load() == 0);
  CHECK(lines == 3);  // steps 1, 25 and 50 report
}
