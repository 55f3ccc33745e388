#include "tests/render/engine/render/render_fixture.h"

using namespace vr;
using namespace vr_test;

// Meshes carry the index of their GPU copy. A freed mesh's slot goes to the next new
// one, and a mesh drawn by an earlier renderer still carries that renderer's index:
// neither may draw someone else's buffers.
TEST_CASE("a mesh made where a freed one was, and one outliving its renderer, draw their own geometry") {
  const Color red(1, 0, 0, 1), green(0, 1, 0, 1), blue(0, 0, 1, 1);
  MeshPtr outliving = make_quad_mesh(vec2(1.0f));
  {
    RenderFixture first;
    first.plain_environment();
    first.camera(vec3(0, 0, 3), vec3(0, 0, 0));
    first.mesh(outliving, unshaded(red));
    first.draw();
    CHECK(first.at(48, 48).r > 250);
  }

  RenderFixture f;
  f.plain_environment();
  f.camera(vec3(0, 0, 3), vec3(0, 0, 0));
  MeshInstance3D* big = f.mesh(make_quad_mesh(vec2(3.0f)), unshaded(green));
  f.draw();
  REQUIRE(f.at(20, 48).g > 250);
  big->parent()->remove_child(big);  // its mesh goes with it
  f.mesh(make_quad_mesh(vec2(0.5f)), unshaded(blue));
  f.mesh(outliving, unshaded(red), vec3(0, 1.0f, 0));
  f.draw(2);
  // The outliving quad reaches 0.5 above its centre: the row at 0.4 above must be red.
  Rgb centre = f.at(48, 48), left = f.at(20, 48), top = f.at(48, 9);
  CHECK_MESSAGE(centre.b > 250, rgb_text(centre));
  CHECK_MESSAGE(left.luma() == 0, rgb_text(left));  // the small quad drew its own size
  CHECK_MESSAGE((top.r > 250 && top.g < 5), rgb_text(top));
}
