// Steady-state frames must not touch the heap: global operator new is counted here.
// The replacements pair malloc with free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/render/sub_viewport.h"
#include "engine/scene/scene_tree.h"
#include "tests/render/engine/render/busy_scene.h"
#include "tests/render/engine/render/render_fixture.h"
#include "tests/support/test_support.h"

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
int* volatile sink = nullptr;
}  // namespace

// The address sanitizer brings its own allocator; counting is left to plain builds.
#ifndef __SANITIZE_ADDRESS__
void* operator new(std::size_t n) {
  if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#endif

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
  counting = true;
  sink = new int(1);
  delete sink;
  counting = false;
  REQUIRE(allocations.load() == 1);
  allocations = 0;
  counting = true;
  for (int i = 0; i < 10; ++i) f.app.renderer().render(f.root(), 180, 320);
  counting = false;
  CHECK(allocations.load() == 0);
  CHECK(f.app.renderer().stats().draw_calls > 100);
}
#endif
