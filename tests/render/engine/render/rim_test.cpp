#include "tests/render/engine/render/render_fixture.h"

using namespace vr;
using namespace vr_test;

// A rough, dark sphere lit from +x, drawn with and without a wide rim: the rim may
// brighten the lit edge, but it is reflected by the dark albedo and never reaches the
// side turned away from the light.
TEST_CASE("a rim light follows the light and the surface colour") {
  RenderFixture f;
  f.plain_environment(Color(0, 0, 0, 1));
  f.camera(vec3(0, 0, 3), vec3(0, 0, 0));
  auto* sun = f.root()->add<DirectionalLight3D>();
  sun->energy = 2.0f;
  sun->set_rotation_degrees(vec3(0, 90, 0));  // travels toward -x
  auto fur = lit(Color(0.22f, 0.155f, 0.11f), 0.92f);
  fur->rim_tint = 0.3f;
  f.mesh(make_sphere_mesh(1.0f, 2.0f, 32, 16), fur);

  f.draw();
  const Rgb lit_edge = f.at(72, 48), far_side = f.at(28, 48);
  fur->rim = 0.75f;
  fur->changed();
  f.draw();
  const Rgb lit_edge_rim = f.at(72, 48), far_side_rim = f.at(28, 48);

  CHECK_MESSAGE(far_side_rim.luma() <= far_side.luma() + 3, rgb_text(far_side_rim));
  CHECK_MESSAGE(lit_edge_rim.luma() > lit_edge.luma(), rgb_text(lit_edge_rim), " without ", rgb_text(lit_edge));
  CHECK_MESSAGE(lit_edge_rim.luma() < lit_edge.luma() * 3 / 2, rgb_text(lit_edge_rim), " without ", rgb_text(lit_edge));
  CHECK(lit_edge_rim.r > lit_edge_rim.b + 20);  // still reads brown
}
