#include <doctest/doctest.h>

#include "game/rig/rig_shapes.h"

using namespace game;
using vr::vec3;

TEST_CASE("lofts close both ends on the axis and face outward") {
  const std::vector<LoftRing> rings = {{0.0f, 0.1f, 0.05f, 0.02f}, {0.2f, 0.12f, 0.06f, 0.02f}, {0.3f, 0.05f, 0.05f, 0.0f}};
  vr::SurfaceArrays a = loft_body_arrays(rings, 0.01f);
  CHECK(a.vertex_count() == 3 * LOFT_SIDES + 2);
  CHECK(a.triangle_count() == 2 * 2 * LOFT_SIDES + 2 * LOFT_SIDES);
  CHECK(a.positions[3 * LOFT_SIDES] == vec3(0, -0.01f, 0));           // bottom cap centre
  CHECK(a.positions[3 * LOFT_SIDES + 1] == vec3(0, 0.3f - 0.012f, 0));  // top cap centre
  // Point 0 of the middle ring lies on +x; its smooth normal points out along +x.
  CHECK(a.normals[LOFT_SIDES].x > 0.9f);
  CHECK(a.normals[3 * LOFT_SIDES].y < -0.9f);
  CHECK(loft_body_arrays({}, 0.01f).vertex_count() == 0);

  vr::SurfaceArrays nose = loft_nose_arrays({{0.06f, 0.08f, 0.01f, 0.01f}, {0.065f, 0.1f, 0.02f, 0.01f}});
  CHECK(nose.vertex_count() == 2 * NOSE_SIDES + 2);
  CHECK(nose.positions[2 * NOSE_SIDES] == vec3(0, 0.08f - 0.0035f, 0.06f));
  CHECK(nose.positions[2 * NOSE_SIDES + 1] == vec3(0, 0.1f + 0.004f, 0.065f));
}

TEST_CASE("wedges and blocks are flat-shaded with outward face normals") {
  struct Case {
    vr::SurfaceArrays arrays;
    size_t faces;
  };
  Case cases[] = {{wedge_z_arrays(0.1f, 0.08f, 0.0f, 0.24f, 0.08f, 0.025f), 5},
                  {taper_arrays(0.15f, 0.086f, 0.196f, 0.124f, 0.23f, true), 6},
                  {taper_arrays(0.05f, 0.016f, 0.02f, 0.01f, 0.54f, false), 5}};
  for (Case& c : cases) {
    const vr::SurfaceArrays& a = c.arrays;
    REQUIRE(a.vertex_count() == 4 * c.faces);
    vec3 centre(0.0f);
    for (vec3 p : a.positions) centre += p / static_cast<float>(a.vertex_count());
    for (size_t f = 0; f < c.faces; ++f) {
      const vec3 n = a.normals[4 * f];
      for (size_t k = 1; k < 4; ++k) CHECK(a.normals[4 * f + k] == n);
      // Outward: the face's own corners lie on the far side from the centre.
      CHECK(glm::dot(a.positions[4 * f] - centre, n) > 0.0f);
      // And the winding agrees with the normal.
      const vec3 w = glm::cross(a.positions[4 * f + 1] - a.positions[4 * f], a.positions[4 * f + 2] - a.positions[4 * f]);
      CHECK(glm::dot(w, n) > 0.0f);
    }
  }
}
