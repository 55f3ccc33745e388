/*
 * Checks rendering features by drawing small scenes and reading pixels back. Each test builds its
 * own fixture, so nothing carries over between tests; inside a test, a changed property shows up
 * in the pixels after the next draw. Expected values come either from a formula worked out beside
 * the check or from comparing two frames or two spots. Pixel positions depend on image size and
 * camera: the default image has its centre at (48, 48), and y grows downward, so moving a camera
 * or resizing an image means working the probe positions out again.
 */
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/gpu_resources.h"
#include "engine/render/skeleton.h"
#include "engine/render/sub_viewport.h"
#include "tests/render/engine/render/render_fixture.h"
#include "tests/support/test_support.h"

using namespace vr;
using namespace vr_test;

TEST_CASE("a box over a plane casts a shadow, and none with cast-shadow off") {
  RenderFixture f(128, 128);
  f.sunlit_floor();
  auto* box = f.mesh(make_box_mesh(vec3(1.0f)), lit(Color(1, 1, 1, 1)), vec3(2.0f, 1.5f, 0));
  f.draw();
  CHECK(f.app.renderer().stats().shadow_draw_calls > 0);
  // The shadow falls on the plane toward -x of the box, around world x 0.7.
  int sx = 64 + static_cast<int>(std::lround(0.7f / (std::tan(deg_to_rad(25.0f)) * 8.0f) * 64.0f));
  // The column follows from a half view angle of 25 degrees at distance 8: half the image spans 8
  // * tan 25, about 3.73 units, over 64 pixels, so 0.7 units is 12 pixels and sx is 76.
  Rgb shadowed = f.at(sx, 64);
  Rgb open = f.at(10, 64);
  CHECK_MESSAGE(shadowed.luma() + 90 < open.luma(), rgb_text(shadowed), " vs ", rgb_text(open));
  // The box itself stays in the scene; just its shadow should go, which leaves the probed spot as
  // bright as open floor in the same frame.
  box->cast_shadow = ShadowCasting::Off;
  f.draw();
  Rgb unshadowed = f.at(sx, 64);
  CHECK_MESSAGE(std::abs(unshadowed.luma() - f.at(10, 64).luma()) < 12, rgb_text(unshadowed));
}

TEST_CASE("a white unshaded box far away takes the fog colour by 1 - exp(-density * distance)") {
  RenderFixture f;
  auto env = f.plain_environment(Color(0, 0, 0, 1));
  env->fog_enabled = true;
  env->fog_light_color = Color(0.2f, 0.4f, 0.6f, 1);
  env->fog_density = 0.02f;
  env->fog_aerial_perspective = 0.0f;
  f.camera(vec3(0, 0, 0), vec3(0, 0, -1));
  float dist = 50.0f;
  // The box is 40 deep, so its centre goes 20 behind the wanted distance: centre at z -70, front
  // face at z -50, exactly dist from the camera.
  f.mesh(make_box_mesh(vec3(40.0f)), unshaded(Color(1, 1, 1, 1)), vec3(0, 0, -dist - 20.0f));
  f.draw();
  // Here 1 - exp(-1) is about 0.632. White is mixed toward the fog colour by that share in linear
  // light, hence the srgb_to_linear below: red 0.2 is about 0.033 linear, giving 1 - 0.967 *
  // 0.632, about 0.39, before to8.
  float fog = 1.0f - std::exp(-0.02f * dist);
  Rgb c = f.at(48, 48);
  vec3 fc = srgb_to_linear(Color(0.2f, 0.4f, 0.6f));
  CHECK_MESSAGE(std::abs(c.r - to8(1.0f + (fc.x - 1.0f) * fog)) <= 2, rgb_text(c));
  CHECK(std::abs(c.g - to8(1.0f + (fc.y - 1.0f) * fog)) <= 2);
  CHECK(std::abs(c.b - to8(1.0f + (fc.z - 1.0f) * fog)) <= 2);
}

TEST_CASE("filmic tone mapping: an HDR value comes out as curve(x) / curve(white)") {
  RenderFixture f;
  auto env = f.plain_environment();
  env->tonemap = ToneMapper::Filmic;
  env->white = 6.0f;
  f.camera(vec3(0, 0, 3), vec3(0, 0, 0));
  // Black albedo leaves emission as the whole output, so the value reaching the tone mapper is 1 *
  // 3.0.
  auto m = unshaded(Color(0, 0, 0, 1));
  m->emission_enabled = true;
  m->emission = Color(1, 1, 1, 1);
  m->emission_energy = 3.0f;
  f.mesh(make_quad_mesh(vec2(2.0f)), m);
  f.draw();
  Rgb c = f.at(48, 48);
  // The C++ curve serves as reference for the drawn pixel. Its first and last arguments must match
  // the emission energy and env->white above.
  int expected = to8(filmic_tonemap(3.0f, 1.0f, 6.0f));
  CHECK_MESSAGE(std::abs(c.r - expected) <= 1, rgb_text(c), " expected ", expected);
  CHECK(std::abs(c.g - expected) <= 1);
}

TEST_CASE("the sky follows its shader's parameters") {
  RenderFixture f;
  auto env = std::make_shared<Environment>();
  env->background = BackgroundMode::Sky;
  env->sky_material = std::make_shared<ShaderMaterial>(source_dir() + "/shaders/sky.glsl");
  env->tonemap = ToneMapper::Linear;
  f.root()->add<WorldEnvironment>()->environment = env;
  f.camera(vec3(0, 0, 0), vec3(0, 1, -0.2f));  // looking up
  f.draw();
  Rgb before = f.at(48, 48);
  // Changed on the material already in use, between two draws: the new value has to reach the next
  // frame without the environment being set up again.
  env->sky_material->set_param("zenith_color", Color(0.9f, 0.1f, 0.1f));
  f.draw();
  Rgb after = f.at(48, 48);
  CHECK_MESSAGE(after.r > before.r + 40, rgb_text(before), " -> ", rgb_text(after));
  CHECK(after.b + 40 < before.b);
}

TEST_CASE("a missing sky shader falls back to a gradient from horizon to zenith") {
  RenderFixture f;
  auto env = std::make_shared<Environment>();
  env->background = BackgroundMode::Sky;
  env->sky_material = std::make_shared<ShaderMaterial>("/nonexistent/sky.glsl");
  env->sky_material->set_param("zenith_color", Color(0, 0, 1));
  env->sky_material->set_param("horizon_color", Color(1, 0, 0));
  env->tonemap = ToneMapper::Linear;
  f.root()->add<WorldEnvironment>()->environment = env;
  f.camera(vec3(0, 0, 0), vec3(0, 0, -1), 90.0f);
  f.draw();
  // Looking level with a 90 degree view, the middle row is the horizon and the top row about 45
  // degrees up, only part of the way to the zenith. So the top is asked to be more blue than red,
  // not pure blue.
  Rgb top = f.at(48, 1), middle = f.at(48, 48);
  CHECK(top.b > top.r);
  CHECK(middle.r > 200);
}

TEST_CASE("a multimesh of three instances draws three coloured copies in one draw call") {
  RenderFixture f(120, 40);
  f.plain_environment();
  f.camera(vec3(0, 0, 5), vec3(0, 0, 0), 40.0f);
  auto mm = std::make_shared<MultiMesh>();
  mm->mesh = make_box_mesh(vec3(0.8f));
  mm->use_colors = true;
  mm->set_instance_count(3);
  Color colors[3] = {Color(1, 0, 0), Color(0, 1, 0), Color(0, 0, 1)};
  for (int i = 0; i < 3; ++i) {
    mm->set_instance_transform(i, glm::translate(mat4(1.0f), vec3((i - 1) * 1.5f, 0, 0)));
    mm->set_instance_color(i, colors[i]);
  }
  auto* mmi = f.root()->add<MultiMeshInstance3D>();
  mmi->multimesh = mm;
  // White, so that the instance colours come through unchanged.
  mmi->material_override = unshaded(Color(1, 1, 1, 1));
  f.draw();
  CHECK(f.app.renderer().stats().draw_calls == 1);
  // Three boxes of 12 triangles.
  CHECK(f.app.renderer().stats().triangles == 36);
  // At distance 5 with a 40 degree view, 20 pixels cover 5 * tan 20, about 1.82 units. That is 11
  // pixels a unit, so neighbours 1.5 units apart sit about 16 pixels from the centre.
  Rgb l = f.at(60 - 16, 20), m = f.at(60, 20), r = f.at(60 + 16, 20);
  CHECK_MESSAGE((l.r > 240 && l.g < 10), rgb_text(l));
  CHECK_MESSAGE((m.g > 240 && m.r < 10), rgb_text(m));
  CHECK_MESSAGE((r.b > 240 && r.g < 10), rgb_text(r));
  // A visible count below the instance count draws fewer.
  mm->visible_instance_count = 1;
  f.draw();
  // One visible instance leaves the left box; the middle one gives way to the black background.
  CHECK(f.at(60, 20).luma() == 0);
}

TEST_CASE("alpha-blended and additive surfaces layer back to front") {
  RenderFixture f;
  f.plain_environment();
  f.camera(vec3(0, 0, 5), vec3(0, 0, 0));
  auto add = unshaded(Color(0, 1, 0, 0.5f));
  add->blend_mode = BlendMode::Add;
  auto blend = unshaded(Color(0, 0, 1, 0.5f));
  blend->transparency = Transparency::AlphaBlend;
  // Added nearest first: the renderer must sort them.
  f.mesh(make_quad_mesh(vec2(2.0f)), add, vec3(0, 0, 1.0f));
  f.mesh(make_quad_mesh(vec2(2.0f)), blend, vec3(0, 0, 0.5f));
  f.mesh(make_quad_mesh(vec2(2.0f)), unshaded(Color(1, 0, 0, 1)), vec3(0, 0, 0));
  f.draw();
  // red, then half blue over it, then half green added: linear (0.5, 0.5, 0.5).
  Rgb c = f.at(48, 48);
  CHECK_MESSAGE(std::abs(c.r - to8(0.5f)) <= 2, rgb_text(c));
  // Green tells the order apart. Drawn nearest first, green would be added before the blue blend
  // and then halved by it, ending at 0.25 instead of 0.5.
  CHECK(std::abs(c.g - to8(0.5f)) <= 2);
  CHECK(std::abs(c.b - to8(0.5f)) <= 2);
}

TEST_CASE("a sub-viewport shows only its own world, on a transparent background") {
  RenderFixture f;
  f.plain_environment(Color(0, 0, 0, 1));
  f.camera(vec3(0, 0, 5), vec3(0, 0, 0));
  f.mesh(make_box_mesh(vec3(0.5f)), unshaded(Color(1, 0, 0, 1)), vec3(-1.5f, 0, 0));
  auto* sv = f.root()->add<SubViewport>();
  sv->set_size(64, 32);
  sv->transparent_background = true;
  auto* cam = sv->add<Camera3D>();
  cam->set_position(vec3(0, 0, 4));
  cam->make_current();  // made current last, but in its own world
  // Passing sv as the parent puts the quad in the sub-viewport's world; the red box above went
  // into the main one.
  f.mesh(make_quad_mesh(vec2(1.0f)), unshaded(Color(0, 1, 0, 1)), vec3(0, 0, 0), sv);
  f.draw();
  CHECK(f.app.renderer().stats().views == 2);
  // The main view: its own red box, not the view's green quad at the centre.
  CHECK(f.at(48, 48).g == 0);
  CHECK(f.at(48 - 26, 48).r > 200);
  Rgba8Image out;
  REQUIRE(f.app.renderer().read_viewport(*sv, out));
  REQUIRE(out.width == 64);
  // Four bytes a pixel, row after row, with alpha at offset 3. The pointer reaches into out, so
  // out must stay unchanged while it is used.
  auto px = [&](int x, int y) { return &out.pixels[(static_cast<size_t>(y) * out.width + x) * 4]; };
  CHECK(px(32, 16)[1] > 240);
  CHECK(px(32, 16)[3] == 255);
  // The corner lies outside the quad and must keep zero alpha, while the quad's own pixels are
  // fully opaque.
  CHECK(px(1, 1)[3] == 0);
  // Its texture is a real GL texture the 2D layer can draw.
  CHECK(f.app.renderer().gpu_resources().textures().id(*sv->texture()) != 0);
}

TEST_CASE("a two-bone skinned bar bends when the second bone turns") {
  RenderFixture f;
  f.plain_environment();
  f.camera(vec3(0, 1, 6), vec3(0, 1, 0));
  // A bar 0.3 wide from y 0 to 2, in 8 slices; the lower half follows bone 0, the upper bone 1.
  SurfaceArrays a;
  for (int i = 0; i <= 8; ++i) {
    float y = i * 0.25f;
    for (float x : {-0.15f, 0.15f}) {
      a.positions.push_back(vec3(x, y, 0));
      a.normals.push_back(vec3(0, 0, 1));
      // The row at y 1.0 itself stays with the lower bone, so the slice from 1.0 to 1.25 joins the
      // two bones and takes up the bend.
      bool upper = y > 1.0f;
      a.bones.push_back(glm::u16vec4(upper ? 1 : 0, 0, 0, 0));
      a.weights.push_back(vec4(1, 0, 0, 0));
    }
  }
  for (uint32_t i = 0; i < 8; ++i) {
    uint32_t b = i * 2;
    // Row i holds vertices b (left) and b + 1 (right), with b + 2 and b + 3 above them. Both
    // triangles run counter-clockwise seen from +z, the side the camera and the normals are on.
    for (uint32_t k : {b, b + 1, b + 3, b, b + 3, b + 2}) a.indices.push_back(k);
  }
  auto mesh = std::make_shared<Mesh>();
  mesh->add_surface(a, unshaded(Color(1, 1, 1, 1)));
  auto* skel = f.root()->add<Skeleton3D>();
  skel->add_bone("lower", -1);
  // The offset is relative to the lower bone and puts the joint at y 1, halfway up the bar. Bones
  // must be added in this order, because the vertices above already name them by index 0 and 1.
  int upper = skel->add_bone("upper", 0, glm::translate(mat4(1.0f), vec3(0, 1, 0)));
  auto* mi = skel->add<MeshInstance3D>();
  mi->mesh = mesh;
  mi->skeleton = skel;
  f.draw();
  // Straight: the top of the bar is lit above the centre, nothing to its left.
  // 14 pixels a metre; the bar's middle (y 1) is at the image centre.
  int cx = 48, y_top = 48 - 10, x_left = 48 - 10;
  CHECK(f.at(cx, y_top).luma() > 600);
  CHECK(f.at(x_left, 48).luma() == 0);
  // A quarter turn about +z carries up to -x. A point 0.7 above the joint ends 0.7 to its left,
  // about 10 pixels at 14 a metre, which is why y_top and x_left swap between lit and empty.
  skel->set_bone_pose_rotation(upper, glm::angleAxis(deg_to_rad(90.0f), vec3(0, 0, 1)));
  f.draw();
  CHECK(f.at(cx, y_top).luma() == 0);
  CHECK(f.at(x_left, 48).luma() > 600);
}

TEST_CASE("a mirrored mesh keeps its outer faces out, lit as its unmirrored twin") {
  RenderFixture f(64, 64);
  f.plain_environment();
  f.camera(vec3(0, 0, 3), vec3(0));
  auto* sun = f.root()->add<DirectionalLight3D>();
  sun->set_rotation_degrees(vec3(-30, 20, 0));  // from above the camera, onto the quad's front
  auto mat = lit(Color(0.8f, 0.8f, 0.8f, 1));   // back faces culled
  auto* quad = f.mesh(make_quad_mesh(vec2(1.5f, 1.5f)), mat);
  f.draw();
  const Rgb plain = f.at(32, 32);
  // A dark starting picture would make the comparisons below pass for a quad that had vanished.
  REQUIRE(plain.luma() > 150);
  // Scales across the quad's plane keep it facing the camera; the odd ones mirror it.
  for (vec3 scale : {vec3(-1, 1, 1), vec3(1, -1, 1), vec3(-1, -1, 1), vec3(-1.5f, 1, 1)}) {
    CAPTURE(scale.x);
    CAPTURE(scale.y);
    CAPTURE(scale.z);
    // One negative factor reverses the triangles' winding; two cancel out, as in (-1, -1, 1),
    // which is a half turn. With back faces culled, a mirrored quad whose winding is not allowed
    // for disappears, and a wrongly turned normal changes its brightness.
    quad->set_scale(scale);
    f.draw();
    const Rgb c = f.at(32, 32);
    CHECK_MESSAGE(std::abs(c.luma() - plain.luma()) < 30, rgb_text(c), " vs ", rgb_text(plain));
  }
}

TEST_CASE("a shadow holds whatever way the sun falls, beside a caster hundreds of metres long") {
  // The long wall stretches every cascade's depth range as a run's stage does; the depth
  // bias must stay a few texels, not a share of that range.
  for (float yaw : {0.0f, 90.0f, 150.0f, 180.0f}) {
    CAPTURE(yaw);
    RenderFixture f(128, 128);
    auto env = f.plain_environment();
    env->ambient_color = Color(0.5f, 0.5f, 0.5f, 1);
    env->ambient_energy = 0.3f;
    f.camera(vec3(0, 4, 6), vec3(0), 50.0f);
    auto* sun = f.root()->add<DirectionalLight3D>();
    sun->set_rotation_degrees(vec3(-52, yaw, 0));
    sun->shadow = true;
    sun->shadow_max_distance = 110.0f;
    f.mesh(make_plane_mesh(vec2(20, 20)), lit(Color(1, 1, 1, 1)));
    // The wall runs from z -210 to 90, but its near side is at x -28 and the floor ends at x -10.
    // Under a sun 52 degrees high its shadow is about 4 / tan 52 = 3.1 long, so it stays off the
    // floor.
    f.mesh(make_box_mesh(vec3(4.0f, 4.0f, 300.0f)), lit(Color(1, 1, 1, 1)), vec3(-30.0f, 2.0f, -60.0f));
    // The box hangs between y 1 and 2, clear of the floor, so its shadow falls apart from its
    // base.
    auto* box = f.mesh(make_box_mesh(vec3(1.0f)), lit(Color(1, 1, 1, 1)), vec3(0.0f, 1.5f, 0));
    // Counts dark pixels over the whole image, the box's own shaded faces among them. Those appear
    // in both frames and cancel out, so the difference between the two counts is the shadow,
    // wherever the yaw throws it.
    auto dark_ground = [&f] {
      int n = 0;
      for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) n += f.at(x, y).luma() < 400;
      return n;
    };
    f.draw();
    const int with_shadow = dark_ground();
    box->cast_shadow = ShadowCasting::Off;
    f.draw();
    CHECK(with_shadow > dark_ground() + 100);
  }
}
