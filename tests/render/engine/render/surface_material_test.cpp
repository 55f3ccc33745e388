#include "tests/render/engine/render/render_fixture.h"

using namespace vr;
using namespace vr_test;

// Surface materials are read on every draw, so swapping one needs no new mesh version
// (which would upload the vertices again).
TEST_CASE("a swapped surface material shows on the next frame") {
  RenderFixture f;
  f.plain_environment(Color(0, 0, 0, 1));
  f.camera(vec3(0, 0, 3), vec3(0, 0, 0));
  MeshPtr quad = make_quad_mesh(vec2(1.0f));
  quad->set_surface_material(0, unshaded(Color(1, 0, 0, 1)));
  f.mesh(quad, nullptr);
  f.draw();
  CHECK_MESSAGE(f.at(48, 48).r > 250, rgb_text(f.at(48, 48)));

  const uint32_t version = quad->version();
  quad->set_surface_material(0, unshaded(Color(0, 1, 0, 1)));
  CHECK(quad->version() == version);
  f.draw();
  Rgb c = f.at(48, 48);
  CHECK_MESSAGE(c.g > 250, rgb_text(c));
  CHECK(c.r < 5);
}
