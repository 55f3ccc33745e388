// Particles draw as soft, camera-facing quads: additive ones brighten what is behind them,
// a system with nothing alive draws nothing.

#include "engine/render/particles.h"
#include "tests/render/engine/render/render_fixture.h"

TEST_CASE("an additive burst lights up a soft round spot facing the camera, from any side") {
  struct Case {
    const char* what;
    // Every view looks at the origin. The one from above stands 0.01 off in z, since a look-at
    // straight along the up axis has no sideways direction.
    vr::vec3 eye;
  } cases[] = {{"from the front", vr::vec3(0, 0, 4)}, {"from the side", vr::vec3(4, 0, 0)}, {"from above", vr::vec3(0, 4, 0.01f)}};
  for (const Case& c : cases) {
    INFO(c.what);
    vr_test::RenderFixture f(96, 96);
    f.plain_environment(vr::Color(0.02f, 0.02f, 0.05f, 1));
    f.camera(c.eye, vr::vec3(0.0f), 40.0f);
    auto* fx = f.root()->add<vr::Particles3D>(4, vr::BlendMode::Add);
    fx->auto_advance = false;
    vr::ParticleBurst b;
    b.size_from = b.size_to = 1.2f;
    b.life = 5.0f;
    b.color_from = b.color_to = vr::Color(1.0f, 0.6f, 0.1f, 1.0f);
    fx->emit(b, 1);
    f.draw(2);
    // At 4 m a 40 degree view is about 2.91 m tall over 96 rows, or 33 pixels a metre, so the rim
    // sample lies about 0.49 m from the centre.
    const vr_test::Rgb centre = f.at(48, 48), rim = f.at(48, 48 + 16), outside = f.at(5, 5);
    CHECK(centre.r > 200);
    CHECK(centre.g > 120);
    CHECK(rim.luma() < centre.luma());  // the dot fades toward its edge
    CHECK(outside.luma() < 40);
  }
}

TEST_CASE("a spent system costs no draw call") {
  vr_test::RenderFixture f(64, 64);
  f.plain_environment();
  f.camera(vr::vec3(0, 0, 4), vr::vec3(0.0f));
  auto* fx = f.root()->add<vr::Particles3D>(8, vr::BlendMode::Mix);
  vr::ParticleBurst b;
  b.life = 0.1f;
  fx->emit(b, 8);
  f.draw(1);
  const int64_t with = f.app.renderer().stats().draw_calls;
  // Twenty frames of 1/60 s pass 0.33 s, well beyond the 0.1 s life; the single frame before fell
  // within it.
  f.draw(20);
  CHECK(fx->live() == 0);
  // Exactly one call fewer also means the eight live particles shared a single call.
  CHECK(f.app.renderer().stats().draw_calls == with - 1);
}
