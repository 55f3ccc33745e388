/*
 * Feeds single triangles through SurfaceMerger and checks the arrays that come out. Surfaces go in
 * through add, each with the transform to the target space, and take hands back the merged arrays
 * and leaves the merger empty; its flag turns on welding. The cases cover winding under mirrored
 * transforms, filling in absent colours and uvs, and which vertices may be folded together.
 */
#include <doctest/doctest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "game/world/surface_merger.h"

using game::SurfaceMerger;
using vr::vec2;
using vr::vec3;

namespace {

// One triangle facing +z, its corners coloured when asked.
vr::SurfaceArrays triangle(bool with_colors) {
  vr::SurfaceArrays a;
  a.positions = {vec3(0, 0, 0), vec3(1, 0, 0), vec3(0, 1, 0)};
  a.normals.assign(3, vec3(0, 0, 1));
  a.uvs = {vec2(0, 0), vec2(1, 0), vec2(0, 1)};
  if (with_colors) a.colors.assign(3, vr::Color(1, 0, 0, 1));
  // This order is counter-clockwise seen from +z and so agrees with the normals; the winding check
  // below depends on that.
  a.indices = {0, 1, 2};
  return a;
}

// The normal the winding of triangle t gives.
vec3 winding_normal(const vr::SurfaceArrays& a, size_t t) {
  const vec3 p0 = a.positions[a.indices[3 * t]], p1 = a.positions[a.indices[3 * t + 1]];
  const vec3 p2 = a.positions[a.indices[3 * t + 2]];
  return glm::normalize(glm::cross(p1 - p0, p2 - p0));
}

}  // namespace

TEST_CASE("merged triangles keep facing where their normals point, mirrored or not") {
  struct Case {
    const char* name;
    vr::mat4 to_target;
  };
  // The mirrored rows have a negative determinant (-1 and -6), which reverses the winding unless
  // the merger turns the triangle back. The stretched one also shows whether normals are brought
  // back to length 1.
  const Case cases[] = {
      {"moved", glm::translate(vr::mat4(1.0f), vec3(5, 0, 0))},
      {"turned", glm::rotate(vr::mat4(1.0f), 1.0f, vec3(0, 1, 0))},
      {"mirrored in x", glm::scale(vr::mat4(1.0f), vec3(-1, 1, 1))},
      {"mirrored in z, stretched", glm::scale(vr::mat4(1.0f), vec3(2, 1, -3))},
  };
  for (const Case& c : cases) {
    CAPTURE(c.name);
    SurfaceMerger m;
    m.add(triangle(false), c.to_target);
    const vr::SurfaceArrays a = m.take(false);
    REQUIRE(a.indices.size() == 3);
    CHECK(glm::dot(winding_normal(a, 0), a.normals[0]) == doctest::Approx(1.0f));
    CHECK(glm::length(a.normals[0]) == doctest::Approx(1.0f));
    // Vertex 1 is still vertex 1 in the mirrored rows, so the turning back is done in the indices
    // and the positions keep their order.
    CHECK(a.positions[1] == vr::transform_point(c.to_target, vec3(1, 0, 0)));
  }
}

TEST_CASE("colours and uvs survive a merge; surfaces without them get white and zeros") {
  vr::SurfaceArrays plain = triangle(false);
  plain.uvs.clear();
  SurfaceMerger m;
  // This surface has neither colours nor uvs. Once the next one brings them, its three vertices
  // need filler so that the arrays stay as long as the positions.
  m.add(plain, vr::mat4(1.0f));
  m.add(triangle(true), vr::mat4(1.0f));
  const vr::SurfaceArrays a = m.take(false);
  REQUIRE(a.colors.size() == 6);
  REQUIRE(a.uvs.size() == 6);
  CHECK(a.colors[0] == vr::Color(1, 1, 1, 1));
  CHECK(a.colors[3] == vr::Color(1, 0, 0, 1));
  CHECK(a.uvs[0] == vec2(0.0f));
  CHECK(a.uvs[4] == vec2(1, 0));
  // The second surface's indices are shifted by the three vertices already there.
  CHECK(a.indices == std::vector<uint32_t>{0, 1, 2, 3, 4, 5});
  CHECK(m.empty());  // taken

  // When no surface has colours or uvs, no filler is made and the arrays stay empty.
  SurfaceMerger bare;
  bare.add(plain, vr::mat4(1.0f));
  const vr::SurfaceArrays b = bare.take(false);
  CHECK(b.colors.empty());
  CHECK(b.uvs.empty());
}

TEST_CASE("welding folds identical vertices only; broken triangles are dropped") {
  vr::SurfaceArrays broken = triangle(false);
  broken.indices = {0, 1, 2, 0, 1, 7};  // the second names a vertex that is not there
  SurfaceMerger m;
  m.add(broken, vr::mat4(1.0f));
  m.add(triangle(false), vr::mat4(1.0f));                                         // the same again
  m.add(triangle(true), glm::translate(vr::mat4(1.0f), vec3(0, 0, 0)));          // red: kept apart
  const vr::SurfaceArrays a = m.take(true);
  // Three triangles are left, one from each surface. The first two share three vertices and the
  // red one has its own three, which makes 6 positions for 9 indices.
  CHECK(a.indices.size() == 9);
  CHECK(a.positions.size() == 6);
  CHECK(a.indices[0] == a.indices[3]);
  CHECK(a.indices[6] != a.indices[0]);
  CHECK(a.colors.size() == a.positions.size());
}
