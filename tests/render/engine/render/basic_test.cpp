#include "tests/render/engine/render/render_fixture.h"

using namespace vr;
using namespace vr_test;

TEST_CASE("an unshaded quad draws its exact colour over the background") {
  RenderFixture f;
  f.plain_environment(Color(0, 0, 0, 1));
  f.camera(vec3(0, 0, 3), vec3(0, 0, 0));
  f.mesh(make_quad_mesh(vec2(1.0f)), unshaded(Color(0.8f, 0.4f, 0.2f, 1.0f)));
  f.draw();
  Rgb c = f.at(48, 48);
  CHECK_MESSAGE(std::abs(c.r - 204) <= 1, rgb_text(c));
  CHECK(std::abs(c.g - 102) <= 1);
  CHECK(std::abs(c.b - 51) <= 1);
  Rgb corner = f.at(2, 2);
  CHECK(corner.luma() == 0);
}

TEST_CASE("a main world without a camera shows the app's clear colour") {
  RenderFixture f;
  f.mesh(make_box_mesh(vec3(1.0f)), unshaded(Color(1, 1, 1, 1)));
  f.draw();
  Rgb c = f.at(40, 40);
  CHECK(std::abs(c.r - 20) <= 1);
  CHECK(std::abs(c.g - 23) <= 1);
  CHECK(std::abs(c.b - 31) <= 1);
}

TEST_CASE("a lit box is brighter on the face toward the sun than on the far face") {
  RenderFixture f;
  f.plain_environment();
  // Looking at the box's +x and -x faces from the front: the sun comes from +x.
  f.camera(vec3(0, 0, 4), vec3(0, 0, 0));
  auto* sun = f.root()->add<DirectionalLight3D>();
  sun->set_rotation_degrees(vec3(0, 90, 0));  // travels toward -x
  auto* left = f.mesh(make_box_mesh(vec3(0.8f)), lit(Color(1, 1, 1, 1)), vec3(-0.8f, 0, 0));
  auto* right = f.mesh(make_box_mesh(vec3(0.8f)), lit(Color(1, 1, 1, 1)), vec3(0.8f, 0, 0));
  // Turned 45 degrees so both side faces show.
  left->set_rotation(vec3(0, deg_to_rad(45.0f), 0));
  right->set_rotation(vec3(0, deg_to_rad(45.0f), 0));
  f.draw();
  // Left box: its +x-ish face is at the right of its silhouette.
  Rgb toward = f.at(48 - 8, 48);
  Rgb away = f.at(48 - 26, 48);
  CHECK_MESSAGE(toward.luma() > away.luma() + 150, rgb_text(toward), " vs ", rgb_text(away));
  // A white face turned 45 degrees from a light of energy 1 shows cos 45 of the light.
  CHECK_MESSAGE(std::abs(toward.r - to8(std::cos(PI / 4))) <= 3, rgb_text(toward));
}
