#include <cmath>
#include <cstdlib>
#include <string>

#include "tests/render/engine/render/render_fixture.h"

using namespace vr;
using namespace vr_test;

// A square panel standing over a floor, the sun low from +x: whichever way its transform
// turns its triangles, a one-sided panel facing the light casts, and a two-sided one casts
// from either side.
TEST_CASE("a panel casts its shadow whatever its winding, and a two-sided one from behind") {
  struct Case {
    const char* name;
    float turn_degrees;  // about y: 90 faces the light, -90 turns its back on it
    float mirror_x;      // -1 mirrors the panel in its own plane, turning its triangles round
    CullMode cull;
  };
  const Case cases[] = {
      {"one-sided, facing the light", 90.0f, 1.0f, CullMode::Back},
      {"one-sided, mirrored, facing the light", 90.0f, -1.0f, CullMode::Back},
      {"two-sided, back to the light", -90.0f, 1.0f, CullMode::Off},
  };
  for (const Case& c : cases) {
    const std::string name = c.name;
    CAPTURE(name);
    RenderFixture f(128, 128);
    f.sunlit_floor();
    auto mat = lit(Color(1, 1, 1, 1));
    mat->cull_mode = c.cull;
    auto* panel = f.mesh(make_quad_mesh(vec2(1.0f, 1.0f)), mat, vec3(2.0f, 1.5f, 0));
    panel->set_rotation_degrees(vec3(0, c.turn_degrees, 0));
    panel->set_scale(vec3(c.mirror_x, 1.0f, 1.0f));
    f.draw();
    // Heights 1 to 2 at x = 2 land between world x 0.85 and 1.42.
    int sx = 64 + static_cast<int>(std::lround(1.1f / (std::tan(deg_to_rad(25.0f)) * 8.0f) * 64.0f));
    Rgb shadowed = f.at(sx, 64);
    Rgb open = f.at(10, 64);
    CHECK_MESSAGE(shadowed.luma() + 90 < open.luma(), rgb_text(shadowed), " vs ", rgb_text(open));
  }
}
