// Steady-state frames must not touch the heap: global operator new is counted here.

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/render/sub_viewport.h"
#include "engine/scene/scene_tree.h"
#include "tests/render/engine/render/busy_scene.h"
#include "tests/render/engine/render/render_fixture.h"
#include "tests/support/counting_allocator.h"
#include "tests/support/test_support.h"

namespace {
int* volatile sink = nullptr;
}  // namespace

// The address sanitizer brings its own allocator; counting is left to plain builds.

#ifndef __SANITIZE_ADDRESS__
TEST_CASE("frames in steady state allocate nothing on the heap") {
  vr_test::RenderFixture f(180, 320);
  vr_test::build_busy_scene(f.root(), vr_test::source_dir() + "/shaders/sky.glsl");
  auto* view = f.root()->add<vr::SubViewport>();
  view->set_size(64, 64);
  view->add<vr::Camera3D>()->set_position(vr::vec3(0, 0, 3));
  view->add<vr::MeshInstance3D>(vr::make_sphere_mesh(1.0f, 2.0f), vr_test::lit(vr::Color(1, 0, 0, 1)));
  f.app.renderer().render(f.root(), 180, 320);  // warm-up: programs, buffers, lists
  f.app.renderer().render(f.root(), 180, 320);
  // The counter sees allocations at all.
  vr_test::alloc_counting = true;
  sink = new int(1);
  delete sink;
  vr_test::alloc_counting = false;
  REQUIRE(vr_test::alloc_count.load() == 1);
  vr_test::alloc_count = 0;
  vr_test::alloc_counting = true;
  for (int i = 0; i < 10; ++i) f.app.renderer().render(f.root(), 180, 320);
  vr_test::alloc_counting = false;
  CHECK(vr_test::alloc_count.load() == 0);
  CHECK(f.app.renderer().stats().draw_calls > 100);
}
#endif
