/*
 * Checks the renderer's arithmetic against values worked out by hand, without drawing anything. It
 * covers light falloff, tone mapping, the camera's field of view, frustum culling and shadow
 * cascades. For cascades, compute_cascades fills a CascadeSet and cascade_overlaps then tests
 * casters against its slices. The later cases follow shader uniforms from parsed text through
 * ShaderFiles to the parameters a ShaderMaterial binds, and check the bounds of a MultiMesh.
 */
#include <doctest/doctest.h>

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/camera.h"
#include "engine/render/color_math.h"
#include "engine/render/frustum.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/shader_file.h"
#include "engine/render/shadow_cascades.h"
#include "engine/render/visual_instance.h"

using namespace vr;

TEST_CASE("omni attenuation falls to zero at the range") {
  CHECK(omni_attenuation(5.0f, 5.0f) == 0.0f);
  CHECK(omni_attenuation(6.0f, 5.0f) == 0.0f);
  CHECK(omni_attenuation(4.99f, 5.0f) < 1e-3f);
  // The falloff is (1 - (d / r)^4)^2. At distance 1 of 5 that is (1 - 0.0016)^2, about 0.997, so a
  // light stays nearly full until close to its range.
  CHECK(omni_attenuation(1.0f, 5.0f) == doctest::Approx(std::pow(1.0f - std::pow(0.2f, 4.0f), 2.0f)));
  // A light with no range gives zero instead of dividing by it.
  CHECK(omni_attenuation(1.0f, 0.0f) == 0.0f);
}

TEST_CASE("filmic tone mapping divides the curve by its value at the white point") {
  CHECK(filmic_curve(0.0f) == doctest::Approx(0.0f).epsilon(1e-6));
  CHECK(filmic_tonemap(6.0f, 1.0f, 6.0f) == doctest::Approx(1.0f));
  CHECK(filmic_tonemap(1.0f, 1.0f, 6.0f) == doctest::Approx(filmic_curve(1.0f) / filmic_curve(6.0f)));
  // Exposure multiplies the colour before the curve: 0.5 at exposure 2 and 1.0 at exposure 1 both
  // enter it as 1.0.
  CHECK(filmic_tonemap(0.5f, 2.0f, 6.0f) == doctest::Approx(filmic_tonemap(1.0f, 1.0f, 6.0f)));
  // Past the white point the quotient would exceed one, so the result is clamped; the comparison
  // is exact for that reason.
  CHECK(filmic_tonemap(100.0f, 1.0f, 6.0f) == 1.0f);
  for (float v : {0.0f, 0.02f, 0.5f, 1.0f}) CHECK(srgb_to_linear(linear_to_srgb(v)) == doctest::Approx(v));
}

TEST_CASE("a camera with a least width keeps it on taller screens and its field elsewhere") {
  vr::Camera3D cam;
  cam.fov = 62.0f;
  const float set = vr::deg_to_rad(62.0f);
  const float design = 9.0f / 16.0f;
  // Across half-width (tan of the horizontal half field) a view shows at each ratio.
  const auto across = [&](float aspect) { return std::tan(cam.fov_y(aspect) * 0.5f) * aspect; };
  CHECK(cam.fov_y(0.45f) == doctest::Approx(set));  // no least width: the field as set
  // On a screen narrower than min_aspect the vertical field widens until the width across matches
  // the design ratio's. Here tan(31°) * 0.5625 is about 0.338; at 0.45 the half field needs a
  // tangent of 0.338 / 0.45, about 0.751, which makes the full field about 73.8 degrees instead of
  // 62.
  cam.min_aspect = design;
  CHECK(cam.fov_y(design) == doctest::Approx(set));
  CHECK(cam.fov_y(0.75f) == doctest::Approx(set));  // wider screens see more at the sides
  for (float tall : {0.5f, 1080.0f / 2400.0f, 0.3f})
    CHECK(across(tall) == doctest::Approx(across(design)).epsilon(1e-4));
  // Keeping the width at this ratio would need a half field with a tangent near 338, almost a flat
  // angle, so the field is capped at 150 degrees.
  CHECK(cam.fov_y(0.001f) <= vr::deg_to_rad(150.0f) + 1e-5f);
  CHECK(cam.fov_y(0.0f) == doctest::Approx(set));  // a window without size: no division
  // The projection follows the widened field.
  const vr::mat4 p = cam.projection(0.45f);
  // glm stores columns first; this element is the vertical scale, the inverse tangent of the half
  // field.
  CHECK(p[1][1] == doctest::Approx(1.0f / std::tan(cam.fov_y(0.45f) * 0.5f)));

  // Putting the gained height below keeps the top edge of the design ratio's view and
  // shows the rest under it; the width across stays.
  cam.tall_below = 1.0f;
  // At 0.45 the top edge stays at 0.601 and the whole span is 2 * 0.751, so the bottom edge falls
  // to about -0.901: the view is no longer symmetric about its axis.
  float top = 0.0f, bottom = 0.0f;
  cam.edge_tangents(0.45f, top, bottom);
  CHECK(top == doctest::Approx(std::tan(set * 0.5f)));
  CHECK(top - bottom == doctest::Approx(2.0f * std::tan(cam.fov_y(0.45f) * 0.5f)));
  const vr::mat4 shifted = cam.projection(0.45f);
  // Projects a view-space point and divides by w. The points below lie 3 ahead of the camera, so
  // an edge tangent times 3 is that edge's height there and must land on plus or minus 1.
  const auto ndc = [&](vr::vec3 p_view) {
    const vr::vec4 c = shifted * vr::vec4(p_view, 1.0f);
    return vr::vec2(c.x / c.w, c.y / c.w);
  };
  CHECK(ndc(vr::vec3(0.0f, top * 3.0f, -3.0f)).y == doctest::Approx(1.0f));
  CHECK(ndc(vr::vec3(0.0f, bottom * 3.0f, -3.0f)).y == doctest::Approx(-1.0f));
  CHECK(ndc(vr::vec3(across(0.45f) * 3.0f, 0.0f, -3.0f)).x == doctest::Approx(1.0f));
  cam.edge_tangents(design, top, bottom);  // a view at the design ratio gains nothing
  CHECK(top == doctest::Approx(-bottom));
}

TEST_CASE("the frustum keeps boxes in view and drops those outside one plane") {
  // The camera stands at z = 5 with a field of one radian, so at z = 0 the view reaches 5 *
  // tan(0.5), about 2.73, to each side. The far plane lies at z = -45.
  mat4 vp = glm::perspective(1.0f, 1.0f, 0.1f, 50.0f) * glm::lookAt(vec3(0, 0, 5), vec3(0), vec3(0, 1, 0));
  Frustum f = Frustum::from_matrix(vp);
  auto box = [](vec3 c) {
    Aabb b;
    b.expand(c - vec3(0.5f));
    b.expand(c + vec3(0.5f));
    return b;
  };
  CHECK(f.intersects(box(vec3(0))));
  CHECK_FALSE(f.intersects(box(vec3(0, 0, 10))));   // behind
  CHECK_FALSE(f.intersects(box(vec3(0, 0, -60))));  // past far
  CHECK_FALSE(f.intersects(box(vec3(20, 0, 0))));
  // The box spans x = 2.1 to 3.1 across the edge at 2.73; a test of its centre alone would pass
  // here as well, but the box must be kept for any part in view.
  CHECK(f.intersects(box(vec3(2.6f, 0, 0))));  // straddles the side plane
  // A box that was never expanded is empty and must count as out of view.
  CHECK_FALSE(f.intersects(Aabb()));
}

TEST_CASE("four cascades split the max distance at 10, 20 and 50 percent") {
  CascadeInput in;
  in.camera_world = glm::inverse(glm::lookAt(vec3(0, 3, 5), vec3(0, 0, -10), vec3(0, 1, 0)));
  in.fov_y = 1.0f;
  in.far = 1000.0f;
  in.max_distance = 110.0f;
  in.light_dir = light_direction_degrees(vec3(-52, 40, 0));
  CascadeSet set;
  compute_cascades(in, set);
  REQUIRE(set.count == 4);
  CHECK(set.cascades[0].split_far == doctest::Approx(11.0f));
  CHECK(set.cascades[1].split_far == doctest::Approx(22.0f));
  CHECK(set.cascades[2].split_far == doctest::Approx(55.0f));
  CHECK(set.cascades[3].split_far == doctest::Approx(110.0f));
  // Later slices cover more ground, so each shadow texel spans more of the world than in the slice
  // before.
  for (int i = 1; i < 4; ++i) CHECK(set.cascades[i].texel_world > set.cascades[i - 1].texel_world);
  // A point in the first slice lands inside the first cascade's light view.
  vec3 p = transform_point(in.camera_world, vec3(0.5f, -0.5f, -6.0f));
  vec4 c = set.cascades[0].light_view_proj * vec4(p, 1.0f);
  CHECK(std::abs(c.x) <= 1.0f);
  CHECK(std::abs(c.y) <= 1.0f);
  CHECK(std::abs(c.z) <= 1.0f);
  // Casters toward the light extend the depth range so they still cast.
  Aabb tall;
  tall.expand(vec3(-1, 0, -5));
  tall.expand(vec3(1, 80, -3));
  in.casters = tall;
  compute_cascades(in, set);
  CHECK(cascade_overlaps(set.cascades[0], tall));
  in.max_distance = 0.0f;
  // The set still holds four cascades from the previous call, so a count of zero shows that a
  // distance of zero resets it.
  compute_cascades(in, set);
  CHECK(set.count == 0);
}

TEST_CASE("a cascade takes only the casters that can shadow its slice") {
  // Camera at the origin looking down -z, sun straight down: the first slice lies on
  // the ground just ahead of the camera.
  CascadeInput in;
  in.camera_world = glm::inverse(glm::lookAt(vec3(0, 2, 0), vec3(0, 2, -10), vec3(0, 1, 0)));
  in.fov_y = 1.0f;
  in.aspect = 0.5f;
  in.far = 200.0f;
  in.max_distance = 100.0f;
  in.light_dir = vec3(0.0f, -1.0f, 0.0f);
  CascadeSet set;
  compute_cascades(in, set);
  REQUIRE(set.count == 4);
  const ShadowCascade& first = set.cascades[0];
  auto at = [](vec3 lo, vec3 hi) {
    Aabb b;
    b.expand(lo);
    b.expand(hi);
    return b;
  };
  // The light falls straight down, so height above the slice does not matter while anything below
  // it cannot shade it. The first slice ends at 10 and at that depth is about 2.7 wide to each
  // side, which leaves out the crate at x = 6. The crate under the view would fit in a box drawn
  // around the slice; ruling it out takes a closer test against the slice's own shape.
  struct Case {
    const char* what;
    Aabb box;
    bool casts;
  };
  const Case cases[] = {
      {"a crate in the slice", at(vec3(-0.5f, 0, -6), vec3(0.5f, 1, -5)), true},
      {"a beam high above the slice", at(vec3(-1, 30, -6), vec3(1, 31, -5)), true},
      {"a crate behind the camera", at(vec3(-0.5f, 0, 8), vec3(0.5f, 1, 9)), false},
      {"a crate well beside the narrow slice", at(vec3(6, 0, -6), vec3(7, 1, -5)), false},
      {"a slab below the slice", at(vec3(-1, -40, -6), vec3(1, -39, -5)), false},
      {"a crate in the far slice only", at(vec3(-0.5f, 0, -80), vec3(0.5f, 1, -79)), false},
      {"a crate under the view, its shadow out of sight", at(vec3(-0.5f, 0, -1), vec3(0.5f, 0.3f, -0.5f)), false},
      {"a grain smaller than a shadow texel", at(vec3(0, 0, -6), vec3(0.001f, 0.001f, -5.999f)), false},
  };
  for (const Case& c : cases) {
    CAPTURE(c.what);
    CHECK(cascade_overlaps(first, c.box) == c.casts);
  }
  // The far crate, index 5, lies about 80 away, in the last slice from 50 to 100. The index
  // follows the table, so rows added before it would shift it.
  CHECK(cascade_overlaps(set.cascades[3], cases[5].box));
  CHECK_FALSE(cascade_overlaps(first, Aabb()));
}

TEST_CASE("shader files declare their uniforms one a line, with optional defaults") {
  auto u = parse_shader_uniforms(
      "uniform vec3 zenith_color;   // default: 0.1 0.2 0.3\n"
      "uniform float cloud_cover; // default: 0.25\n"
      "uniform highp sampler2D noise;\n"
      "uniform mat4 not_ours;\n"
      "uniform vec2 broken\n"
      "  uniform int steps; // default: 4\n"
      "float f(); // uniform vec3 fake;\n");
  // The four are zenith_color, cloud_cover, noise and steps. Left out are the mat4, whose type is
  // not supported, the line without a semicolon and the declaration inside a comment; a precision
  // word or leading spaces do no harm.
  REQUIRE(u.size() == 4);
  CHECK(u[0].name == "zenith_color");
  CHECK(u[0].type == UniformType::Vec3);
  CHECK(u[0].has_default);
  CHECK(u[0].value[2] == doctest::Approx(0.3f));
  CHECK(u[1].value[0] == doctest::Approx(0.25f));
  CHECK(u[2].type == UniformType::Sampler2D);
  CHECK_FALSE(u[2].has_default);
  CHECK(u[3].name == "steps");
  CHECK(u[3].value[0] == 4.0f);
  ShaderFiles files;
  // A file that cannot be read still yields an entry, marked as not ok, so callers get a reference
  // either way.
  CHECK_FALSE(files.load("/nonexistent/shader.glsl").ok);
}

TEST_CASE("a shader material resolves its file once and its parameters again after each change") {
  ShaderFiles files;
  ShaderFile file;
  // Each hand-built file takes its own serial, so that params_for can tell this layout from the
  // reordered one further down.
  file.serial = next_cache_serial();
  file.uniforms = parse_shader_uniforms("uniform float a;\nuniform vec3 b;\n");
  ShaderMaterial m("/nonexistent/sky.glsl");
  const ShaderFile& first = files.of(m);
  // The addresses are compared, not the contents: a second lookup, by material or by path, must
  // return the same entry even though the file could not be read.
  CHECK(&files.of(m) == &first);
  CHECK(&files.load("/nonexistent/sky.glsl") == &first);
  // A set elsewhere resolves the path anew instead of trusting the first set's file.
  ShaderFiles other;
  CHECK(&other.of(m) != &first);

  // The result has one slot per uniform, in the file's order, and a null pointer marks a uniform
  // the material has not set.
  CHECK(m.params_for(file) == std::vector<const ShaderParam*>{nullptr, nullptr});
  m.set_param("b", vec3(1, 2, 3));
  const auto& bound = m.params_for(file);
  REQUIRE(bound.size() == 2);
  CHECK(bound[0] == nullptr);
  REQUIRE(bound[1] != nullptr);
  CHECK(std::get<vec3>(*bound[1]) == vec3(1, 2, 3));
  m.set_param("a", 0.5f);
  // The parameters are asked for again after the set, since the earlier result was made before "a"
  // had a value.
  CHECK(m.params_for(file)[0] != nullptr);
  // Another file's order, not the last one's.
  ShaderFile reordered;
  reordered.serial = next_cache_serial();
  reordered.uniforms = parse_shader_uniforms("uniform vec3 b;\n");
  REQUIRE(m.params_for(reordered).size() == 1);
  CHECK(std::get<vec3>(*m.params_for(reordered)[0]) == vec3(1, 2, 3));
}

TEST_CASE("a multimesh's box follows its drawn instances") {
  MultiMesh mm;
  mm.mesh = make_box_mesh(vec3(1.0f));
  mm.set_instance_count(2);
  mm.set_instance_transform(1, glm::translate(mat4(1.0f), vec3(10, 0, 0)));
  // Instance 0 keeps its starting place at the origin and instance 1 sits at x = 10, so the
  // half-unit cube reaches 10.5.
  CHECK(mm.aabb().max.x == doctest::Approx(10.5f));
  mm.visible_instance_count = 1;
  CHECK(mm.aabb().max.x == doctest::Approx(0.5f));
  // A count of -1 draws all instances again. The transform changes after the box has been read, so
  // a box kept from before would miss the new edge at -10.5.
  mm.visible_instance_count = -1;
  mm.set_instance_transform(1, glm::translate(mat4(1.0f), vec3(-10, 0, 0)));
  CHECK(mm.aabb().min.x == doctest::Approx(-10.5f));
}
