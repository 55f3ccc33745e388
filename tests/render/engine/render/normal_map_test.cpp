// Normal maps light a surface as a surface truly turned that way would be lit, whether
// the GPU keeps all of the map's channels or only x and y.

#include "engine/render/texture.h"
#include "tests/render/engine/render/render_fixture.h"

using namespace vr;
using namespace vr_test;

TEST_CASE("a floor whose normal map leans it is lit as a floor turned by the same angle") {
  // The map leans the floor's normal towards its tangent (+x) by asin(0.6), and the sun
  // comes low from the other side, so the lean's height (z) decides the brightness: a
  // z read as 1 or as 0 would be lit a quarter brighter, or black.
  const Color lean(0.8f, 0.5f, 0.9f, 1);  // (0.6, 0, 0.8) stored as 0-1
  for (const bool two_channels : {false, true}) {
    CAPTURE(two_channels);
    RenderFixture f(96, 48);
    f.plain_environment();
    f.camera(vec3(0, 6, 0.01f), vec3(0, 0, 0), 60.0f);  // straight down
    auto* sun = f.root()->add<DirectionalLight3D>();
    sun->set_rotation_degrees(vec3(-60, -90, 0));
    auto bumpy = lit(Color(1, 1, 1, 1));
    bumpy->normal_texture = make_linear_gradient_texture({{0.0f, lean}, {1.0f, lean}}, 4, 4);
    bumpy->normal_texture->normal_map = two_channels;
    f.mesh(make_plane_mesh(vec2(2.0f)), bumpy, vec3(-2.5f, 0, 0));
    // The same floor without a map, turned so its normal is (0.6, 0.8, 0).
    auto* turned = f.mesh(make_plane_mesh(vec2(2.0f)), lit(Color(1, 1, 1, 1)), vec3(2.5f, 0, 0));
    turned->set_rotation(vec3(0, 0, -std::asin(0.6f)));
    f.draw(2);
    const Rgb mapped = f.at(31, 24), real = f.at(65, 24);
    CHECK_MESSAGE(real.luma() > 60, rgb_text(real));
    CHECK_MESSAGE(std::abs(mapped.luma() - real.luma()) <= 9, rgb_text(mapped), " vs ", rgb_text(real));
  }
}

TEST_CASE("a normal map with no pixels lies flat") {
  RenderFixture f(96, 48);
  f.plain_environment();
  f.camera(vec3(0, 6, 0.01f), vec3(0, 0, 0), 60.0f);
  auto* sun = f.root()->add<DirectionalLight3D>();
  sun->set_rotation_degrees(vec3(-60, -90, 0));
  auto bumpy = lit(Color(1, 1, 1, 1));
  bumpy->normal_texture = Texture::from_image(Image());
  bumpy->normal_texture->normal_map = true;
  f.mesh(make_plane_mesh(vec2(2.0f)), bumpy, vec3(-2.5f, 0, 0));
  f.mesh(make_plane_mesh(vec2(2.0f)), lit(Color(1, 1, 1, 1)), vec3(2.5f, 0, 0));
  f.draw(2);
  const Rgb mapped = f.at(31, 24), plain = f.at(65, 24);
  CHECK_MESSAGE(std::abs(mapped.luma() - plain.luma()) <= 9, rgb_text(mapped), " vs ", rgb_text(plain));
}
