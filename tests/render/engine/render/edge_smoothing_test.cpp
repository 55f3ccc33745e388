#include "tests/render/engine/render/render_fixture.h"

using namespace vr;
using namespace vr_test;

namespace {

// Pixels neither background nor the quad's white: the steps of a smoothed edge.
int blended_pixels(const RenderFixture& f) {
  int n = 0;
  for (int y = 0; y < f.height; ++y)
    for (int x = 0; x < f.width; ++x) {
      const int v = f.at(x, y).g;
      if (v > 24 && v < 231) ++n;
    }
  return n;
}

}  // namespace

TEST_CASE("edge smoothing blends a slanted edge and leaves flat areas exact") {
  RenderFixture f;
  f.plain_environment(Color(0, 0, 0, 1));
  f.camera(vec3(0, 0, 3), vec3(0, 0, 0));
  auto* quad = f.mesh(make_quad_mesh(vec2(1.2f)), unshaded(Color(1, 1, 1, 1)));
  quad->set_rotation_degrees(vec3(0, 0, 17));

  RenderQuality q{0, 4, 2048, 1.0f};
  f.app.renderer().set_quality(q);
  f.draw();
  const int hard = blended_pixels(f);

  q.fxaa = true;
  f.app.renderer().set_quality(q);
  f.draw();
  const int smoothed = blended_pixels(f);
  // The quad's outline is about 160 pixels long; without smoothing nothing is between.
  CHECK_MESSAGE(hard < 8, hard);
  CHECK_MESSAGE(smoothed > hard + 60, smoothed, " vs ", hard);
  CHECK(f.at(48, 48).g == 255);
  CHECK(f.at(2, 2).luma() == 0);
  CHECK(f.at(93, 93).luma() == 0);
}
