/*
 * Draws the shared demo scene, saves the picture, then probes one pixel near the top, one near the
 * bottom and the frame's counts.
 */
#include "tests/render/engine/render/demo_scene.h"
#include "tests/render/engine/render/render_fixture.h"
#include "tests/support/test_support.h"

using namespace vr;
using namespace vr_test;

TEST_CASE("the demo scene renders: sky on top, lit ground below, statistics counted") {
  RenderFixture f(360, 640);
  build_demo_scene(f.root(), source_dir() + "/shaders/sky.glsl");
  f.draw(2);
  REQUIRE(f.app.save_png(binary_dir() + "/render_demo.png"));
  const RenderStats& s = f.app.renderer().stats();
  // Ground, eight boxes, cylinder, sphere and torus make 12 mesh nodes.
  CHECK(s.draw_calls >= 12);
  CHECK(s.shadow_draw_calls > 0);
  CHECK(s.triangles > 1000);
  Rgb sky = f.at(180, 20);
  Rgb ground = f.at(180, 600);
  CHECK(sky.b > sky.r);
  CHECK(ground.luma() > 60);
}
