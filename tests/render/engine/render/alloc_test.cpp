// Steady-state frames must not touch the heap: global operator new is counted here.

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/render/particles.h"
#include "engine/render/sub_viewport.h"
#include "engine/render/texture.h"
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

// A driver builds shader variants and buffers on first use. Models kept hidden until
// needed (a pool) and every model after a quality change must have had that done in a
// frame of set-up, not in the frame they first show.
TEST_CASE("models that show for the first time allocate nothing in that frame, after a quality change too") {
  vr_test::RenderFixture f(180, 320);
  vr_test::build_busy_scene(f.root(), vr_test::source_dir() + "/shaders/sky.glsl");
  auto tex = vr::make_linear_gradient_texture({{0.0f, vr::Color(1, 1, 1, 0)}, {1.0f, vr::Color(1, 0.5f, 0, 1)}}, 32, 8);
  auto scissored = std::make_shared<vr::StandardMaterial>();
  scissored->albedo_texture = tex;
  scissored->transparency = vr::Transparency::AlphaScissor;
  scissored->vertex_color_albedo = true;
  auto bumpy = std::make_shared<vr::StandardMaterial>();
  bumpy->normal_texture = tex;
  bumpy->rim = 0.4f;
  auto glow = std::make_shared<vr::StandardMaterial>();
  glow->transparency = vr::Transparency::AlphaBlend;
  glow->blend_mode = vr::BlendMode::Add;
  glow->albedo_color = vr::Color(1, 0.8f, 0.2f, 0.5f);
  vr::MeshInstance3D* later[] = {
      f.mesh(vr::make_torus_mesh(0.3f, 0.6f), scissored, vr::vec3(0, 1, -4)),
      f.mesh(vr::make_sphere_mesh(0.5f, 1.0f, 24, 12), bumpy, vr::vec3(0.8f, 1, -4)),
      f.mesh(vr::make_cylinder_mesh(0.3f, 0.5f, 1.0f, 9), glow, vr::vec3(-0.8f, 1, -4)),
  };
  for (vr::MeshInstance3D* m : later) m->hide();
  f.app.renderer().render(f.root(), 180, 320);
  f.app.renderer().render(f.root(), 180, 320);

  struct Case {
    const char* what;
    vr::MeshInstance3D* model;
    bool drop_quality;
  } cases[] = {{"a pooled model shows", later[0], false},
               {"the quality drops, then another shows", later[1], true},
               {"a blended one shows at the lower quality", later[2], false}};
  for (const Case& c : cases) {
    INFO(c.what);
    if (c.drop_quality) {
      f.app.renderer().set_quality(vr::RenderQuality{0, 2, 1024, 1.0f});
      f.app.renderer().render(f.root(), 180, 320);  // the frame that remakes the targets
    }
    c.model->show();
    vr_test::alloc_count = 0;
    vr_test::alloc_counting = true;
    f.app.renderer().render(f.root(), 180, 320);
    vr_test::alloc_counting = false;
    CHECK(vr_test::alloc_count.load() == 0);
  }
}
// Sparks thrown every frame at the budget's limit: the instances change each frame, the
// heap does not.
TEST_CASE("drawn frames of particles bursting every frame allocate nothing") {
  vr_test::RenderFixture f(180, 320);
  vr_test::build_busy_scene(f.root(), vr_test::source_dir() + "/shaders/sky.glsl");
  auto* sparks = f.root()->add<vr::Particles3D>(192, vr::BlendMode::Add);
  auto* dust = f.root()->add<vr::Particles3D>(64, vr::BlendMode::Mix);
  vr::ParticleBurst b;
  b.origin = vr::vec3(0, 1, -3);
  b.velocity_spread = vr::vec3(2.0f);
  b.life = 0.5f;
  auto burst = [&] {
    sparks->emit(b, 10);
    dust->emit(b, 3);
  };
  for (int i = 0; i < 40; ++i) {  // every slot used and drawn before counting
    burst();
    f.app.step_frames(1, 1.0f / 60.0f);
  }
  vr_test::alloc_count = 0;
  vr_test::alloc_counting = true;
  for (int i = 0; i < 600; ++i) {
    burst();
    f.app.step_frames(1, 1.0f / 60.0f);
  }
  vr_test::alloc_counting = false;
  CHECK(vr_test::alloc_count.load() == 0);
  CHECK(sparks->live() > 100);
}
#endif
