/*
 * Pins the conventions of the rotation and transform helpers with worked values: forward is -z, up
 * is +y, and a positive yaw turns toward -x. Vectors are compared by component within a tolerance,
 * and rotations by their matrices or modulo a full turn, since different angles can mean the same
 * rotation.
 */
#include <doctest/doctest.h>

#include "engine/core/math.h"

using namespace vr;

static void check_vec(vec3 a, vec3 b, float eps = 1e-3f) {
  CHECK(std::fabs(a.x - b.x) < eps);
  CHECK(std::fabs(a.y - b.y) < eps);
  CHECK(std::fabs(a.z - b.z) < eps);
}

TEST_CASE("a light's Euler degrees give its shining direction") {
  // Pitch sets the height, sin(-52°) = -0.788, and leaves cos(52°) = 0.616 for the ground plane.
  // Yaw splits that into x = -0.616 * sin(40°) = -0.396 and z = -0.616 * cos(40°) = -0.472.
  check_vec(light_direction_degrees(vec3(-52.0f, 40.0f, 0.0f)), vec3(-0.396f, -0.788f, -0.472f));
  check_vec(light_direction_degrees(vec3(0.0f)), vec3(0, 0, -1));
  check_vec(light_direction_degrees(vec3(-90.0f, 0.0f, 0.0f)), vec3(0, -1, 0));
}

TEST_CASE("Euler angles survive a round trip through a basis") {
  const vec3 cases[] = {{0.3f, -1.2f, 0.7f}, {-0.9f, 2.5f, -0.2f}, {0.0f, 3.0f, 0.0f}, {1.2f, 0.0f, -2.9f}};
  for (vec3 e : cases) {
    mat3 b = basis_from_euler(e);
    mat3 back = basis_from_euler(euler_from_basis(b));
    for (int c = 0; c < 3; ++c) check_vec(back[c], b[c], 1e-4f);
  }
}

TEST_CASE("look at points -z at the target and keeps +y up") {
  mat3 b = look_at_basis(vec3(0, 3.4f, 9.2f), vec3(0, 1.2f, -4.0f));
  vec3 fwd = -b[2];
  check_vec(fwd, glm::normalize(vec3(0, 1.2f, -4.0f) - vec3(0, 3.4f, 9.2f)));
  CHECK(b[1].y > 0.9f);
  CHECK(std::fabs(b[0].y) < 1e-5f);  // no roll
  // Coincident points leave the identity.
  CHECK(look_at_basis(vec3(1), vec3(1)) == mat3(1.0f));
}

TEST_CASE("turning toward a point is a yaw only") {
  struct Case {
    vec3 from, to;
    float yaw_deg;
  } cases[] = {
      {{0, 0, 0}, {0, 5, -3}, 0.0f},
      {{0, 0, 0}, {-1, -2, 0}, 90.0f},
      {{0, 0, 0}, {1, 0, 0}, -90.0f},
      {{2, 0, 2}, {2, 0, 5}, 180.0f},
  };
  for (const auto& c : cases) {
    float yaw = rad_to_deg(yaw_toward(c.from, c.to));
    // A half turn may come back as 180 or -180. The difference of 360 becomes 0 here, and a
    // remainder just under 360 is caught by the min below.
    float diff = std::fmod(std::fabs(yaw - c.yaw_deg), 360.0f);
    CHECK(std::min(diff, 360.0f - diff) < 1e-3f);
  }
}

TEST_CASE("ramp is the smooth step clamped to its interval") {
  CHECK(ramp(-1.0f, 0.0f, 1.0f) == 0.0f);
  CHECK(ramp(0.5f, 0.0f, 1.0f) == doctest::Approx(0.5f));
  // 3 * 0.25² - 2 * 0.25³ = 0.1875 - 0.03125 = 0.15625.
  CHECK(ramp(0.25f, 0.0f, 1.0f) == doctest::Approx(0.15625f));
  CHECK(ramp(3.0f, 1.0f, 2.0f) == 1.0f);
  CHECK(ramp(1.0f, 1.0f, 1.0f) == 1.0f);  // empty interval: a step, not a division by zero
}

TEST_CASE("compose_transform applies scale, then rotation, then translation") {
  mat4 m = compose_transform(vec3(1, 2, 3), vec3(0, PI / 2, 0), vec3(2));
  // The scale makes (2, 0, 0), the quarter turn about y makes (0, 0, -2), and the translation
  // makes (1, 2, 1). Translating before the turn would end elsewhere.
  check_vec(transform_point(m, vec3(1, 0, 0)), vec3(1, 2, 1));
}
