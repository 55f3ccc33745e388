/*
 * Drives particle systems by hand: emit adds particles, advance ages and moves them, and the
 * results are read back from the multimesh that the renderer draws. In an instance's transform,
 * column 0 carries the size and column 3 the position. The last test passes a system through
 * collect_view to see it as a draw item. Nothing here waits for real time, so each lifetime is
 * measured by the steps given to advance.
 */
#include <doctest/doctest.h>

#include "engine/render/camera.h"
#include "engine/render/particles.h"
#include "engine/render/render_list.h"
#include "tests/support/counting_allocator.h"

using namespace vr;

namespace {

// Shrinks from 0.2 to nothing over its life, so the size of a particle tells its age.
ParticleBurst still_burst(float life = 1.0f) {
  ParticleBurst b;
  b.life = life;
  b.size_from = 0.2f;
  b.size_to = 0.0f;
  return b;
}

}  // namespace

TEST_CASE("a burst lives its life, then the system draws nothing") {
  Particles3D fx(16, BlendMode::Add);
  CHECK(fx.emit(still_burst(0.5f), 5) == 5);
  CHECK(fx.live() == 5);
  CHECK(fx.instance()->visible());
  CHECK(fx.instance()->multimesh->drawn_count() == 5);

  fx.advance(0.25f);
  CHECK(fx.live() == 5);
  // Half way through its life a particle is half its birth size.
  CHECK(fx.instance()->multimesh->instance_transform(0)[0][0] == doctest::Approx(0.1f));

  // The steps add up to 0.55 s, past the life of 0.5 s.
  fx.advance(0.3f);
  CHECK(fx.live() == 0);
  CHECK(fx.instance()->multimesh->drawn_count() == 0);
  CHECK_FALSE(fx.instance()->visible());
}

TEST_CASE("the budget caps the living, and a full system gives its oldest places to the newest") {
  Particles3D fx(8, BlendMode::Mix);
  // The budget is below the pool's 8 places, so the limit met here is the budget and not the
  // storage.
  fx.set_budget(4);
  ParticleBurst old_one = still_burst(10.0f);
  old_one.origin = vec3(-5.0f, 0.0f, 0.0f);
  fx.emit(old_one, 4);
  // This step makes the first burst the older one before the second arrives.
  fx.advance(0.1f);

  ParticleBurst fresh = still_burst(10.0f);
  fresh.origin = vec3(5.0f, 0.0f, 0.0f);
  // All the new particles are accepted although the budget is full, and the live count stays at 4
  // because two old ones give way. The sign of x tells which burst a survivor came from.
  CHECK(fx.emit(fresh, 2) == 2);
  CHECK(fx.live() == 4);
  int fresh_seen = 0;
  for (int i = 0; i < fx.live(); ++i)
    if (fx.instance()->multimesh->instance_transform(i)[3].x > 0.0f) ++fresh_seen;
  CHECK(fresh_seen == 2);

  // Budgets outside the pool are held to it; a budget of 0 throws nothing.
  fx.set_budget(99);
  CHECK(fx.budget() == 8);
  // Lowering the budget also removes particles already living, not just future ones.
  fx.set_budget(0);
  CHECK(fx.live() == 0);
  CHECK(fx.emit(fresh, 3) == 0);
}

TEST_CASE("particles fall with gravity, slow with drag and fade toward their end colour") {
  Particles3D fx(4, BlendMode::Add);
  ParticleBurst b = still_burst(2.0f);
  b.velocity = vec3(0.0f, 5.0f, 0.0f);
  b.gravity = 10.0f;
  b.color_from = Color(1.0f, 0.0f, 0.0f, 1.0f);
  b.color_to = Color(0.0f, 0.0f, 1.0f, 0.0f);
  fx.emit(b, 1);
  // The speed 5 - 10t reaches zero at 0.5 s, at a height of 5 * 0.5 - 5 * 0.25 = 1.25. The
  // tolerance of 3% leaves room for the error of the 0.01 s steps. That is a quarter of the
  // two-second life, so red has fallen to 0.75 and blue risen to 0.25.
  for (int i = 0; i < 50; ++i) fx.advance(0.01f);  // half a second: at the top of its arc
  const mat4& m = fx.instance()->multimesh->instance_transform(0);
  CHECK(m[3].y == doctest::Approx(1.25f).epsilon(0.03));
  const Color c = fx.instance()->multimesh->instance_color(0);
  CHECK(c.r == doctest::Approx(0.75f));
  CHECK(c.b == doctest::Approx(0.25f));

  Particles3D dragged(1, BlendMode::Add);
  ParticleBurst d = still_burst(5.0f);
  d.velocity = vec3(4.0f, 0.0f, 0.0f);
  d.drag = 2.0f;
  dragged.emit(d, 1);
  for (int i = 0; i < 100; ++i) dragged.advance(0.01f);
  // Without drag it would have gone 4 m.
  CHECK(dragged.instance()->multimesh->instance_transform(0)[3].x < 2.5f);
}

TEST_CASE("sparks repeat their pattern run after run and never draw on anyone else's generator") {
  ParticleBurst b = still_burst();
  b.velocity_spread = vec3(3.0f);
  Particles3D a(8, BlendMode::Add), c(8, BlendMode::Add);
  a.emit(b, 8);
  c.emit(b, 8);
  // The transforms are compared exactly: two systems built alike must draw the same random spread,
  // even though one emitted before the other.
  for (int i = 0; i < 8; ++i) CHECK(a.instance()->multimesh->instance_transform(i) == c.instance()->multimesh->instance_transform(i));
}

TEST_CASE("emitting and stepping at the budget's limit allocate nothing") {
  Particles3D fx(256, BlendMode::Add);
  ParticleBurst b = still_burst(0.4f);
  b.velocity_spread = vec3(2.0f);
  fx.emit(b, 256);  // every slot used once before counting
  // One second outlasts the life of 0.4 s, so counting starts with every particle spent.
  fx.advance(1.0f);
  vr_test::alloc_count = 0;
  vr_test::alloc_counting = true;
  // A life of 0.4 s is 24 frames, and 24 * 12 = 288 particles exceed the 256 places. The loop thus
  // runs into a full pool and covers replacement as well as plain emission.
  for (int frame = 0; frame < 600; ++frame) {
    fx.emit(b, 12);
    fx.advance(1.0f / 60.0f);
  }
  // Counting stops before the checks, so allocations by the test framework are not included.
  vr_test::alloc_counting = false;
  CHECK(vr_test::alloc_count == 0);
  CHECK(fx.live() > 0);
}

TEST_CASE("a live system is one blended, instanced, camera-facing item of the frame; a spent one is none") {
  Node root;
  auto* cam = root.add<Camera3D>();
  cam->set_position(vec3(0, 0, 5));
  cam->look_at(vec3(0.0f));
  auto* fx = root.add<Particles3D>(32, BlendMode::Add);
  fx->emit(still_burst(0.5f), 20);
  StandardMaterial fallback;
  CollectOptions opt;
  opt.aspect = 1.0f;
  opt.default_material = &fallback;
  ViewList list;
  collect_view(&root, opt, list);
  // Twenty particles make a single item, because they are drawn as instances of one mesh.
  REQUIRE(list.transparent.size() == 1);
  CHECK(list.opaque.empty());
  CHECK(list.casters.empty());
  CHECK((list.transparent[0].features & FEAT_INSTANCED));
  CHECK((list.transparent[0].features & FEAT_BILLBOARD));
  fx->advance(1.0f);
  // The same list is used again and still holds the item from before, so an empty result also
  // shows that collect_view starts its lists afresh.
  collect_view(&root, opt, list);
  CHECK(list.transparent.empty());
}
