#include <cstdlib>

#include "engine/render/render_list.h"
#include "tests/render/engine/render/render_fixture.h"

using namespace vr;
using namespace vr_test;

// A white matte floor seen from above, lit straight down by more and more lights, each a
// little stronger than the last: every light up to the most a draw takes adds its own
// share once, and lights past that add nothing. The middle pixel is the point under the
// camera and the lights.
namespace {

struct Floor {
  RenderFixture f;
  Floor() {
    f.plain_environment();
    f.camera(vec3(0, 3, 0.5f), vec3(0, 0, 0));
    f.mesh(make_plane_mesh(vec2(4, 4)), lit(Color(1, 1, 1, 1)));
  }
  int middle() {
    f.draw();
    return f.at(48, 48).r;
  }
};

}  // namespace

TEST_CASE("each directional light counts, up to four") {
  Floor floor;
  float sum = 0.0f;
  for (int n = 1; n <= MAX_DIRECTIONAL + 1; ++n) {
    auto* sun = floor.f.root()->add<DirectionalLight3D>();
    sun->energy = 0.04f * static_cast<float>(n);
    sun->set_rotation_degrees(vec3(-90, 0, 0));  // travels straight down
    if (n <= MAX_DIRECTIONAL) sum += sun->energy;
    const int expected = to8(sum);
    const int got = floor.middle();
    CHECK_MESSAGE(std::abs(got - expected) <= 2, n, " lights: ", got, " expected ", expected);
  }
}

TEST_CASE("each omni light counts, up to the most a draw takes") {
  Floor floor;
  const float reach = omni_attenuation(1.0f, 5.0f);  // of a light one metre above the floor
  float sum = 0.0f;
  int n = 0;
  // All as near: a draw keeps the first it meets.
  for (int want : {1, 2, 5, MAX_OMNI_PER_DRAW, MAX_OMNI_PER_DRAW + 1}) {
    for (; n < want; ++n) {
      auto* omni = floor.f.root()->add<OmniLight3D>();
      omni->energy = 0.015f * static_cast<float>(n + 1);
      omni->range = 5.0f;
      omni->set_position(vec3(0, 1, 0));
      if (n < MAX_OMNI_PER_DRAW) sum += omni->energy * reach;
    }
    const int expected = to8(sum);
    const int got = floor.middle();
    CHECK_MESSAGE(std::abs(got - expected) <= 2, n, " lights: ", got, " expected ", expected);
  }
}
