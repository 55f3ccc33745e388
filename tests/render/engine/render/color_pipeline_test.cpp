// Colour in the 3D view: pictures are filtered as light, and shading stays finite where
// its vectors line up exactly.

#include "tests/render/engine/render/render_fixture.h"

using namespace vr;
using namespace vr_test;

namespace {

// Black on the left, full green on the right.
TexturePtr black_green(int w, int h) {
  Image img(w, h, Color(0, 0, 0, 1));
  for (int y = 0; y < h; ++y)
    for (int x = w / 2; x < w; ++x) img.set_pixel(x, y, Color(0, 1, 0, 1));
  auto t = Texture::from_image(std::move(img));
  t->repeat = false;
  return t;
}

}  // namespace

TEST_CASE("a picture blends light between its texels and in its mip levels") {
  RenderFixture f;
  f.plain_environment(Color(0, 0, 0, 1));
  f.camera(vec3(0, 0, 1), vec3(0, 0, 0), 90.0f);
  // Two texels across a quad that fills the view: the middle column samples halfway.
  auto two = unshaded(Color(1, 1, 1, 1));
  two->albedo_texture = black_green(2, 1);
  two->albedo_texture->mipmaps = false;
  two->filter = TextureFilter::Linear;
  auto* quad = f.mesh(make_quad_mesh(vec2(2.0f)), two);
  f.draw();
  // Half the light of full green is 188 once encoded (128 if the encoded values blend).
  const Rgb mid = f.at(48, 48);
  CHECK_MESSAGE(mid.g >= 180, rgb_text(mid));
  CHECK_MESSAGE(mid.g <= 196, rgb_text(mid));

  // Far away a finely striped picture shows its smallest levels: their mean light.
  Image stripes(64, 64, Color(0, 0, 0, 1));
  for (int y = 0; y < 64; ++y)
    for (int x = 1; x < 64; x += 2) stripes.set_pixel(x, y, Color(0, 1, 0, 1));
  auto fine = unshaded(Color(1, 1, 1, 1));
  fine->albedo_texture = Texture::from_image(std::move(stripes));
  fine->filter = TextureFilter::LinearMipmap;
  quad->material_override = fine;
  quad->set_scale(vec3(0.02f));
  f.draw();
  const Rgb far = f.at(48, 48);
  CHECK_MESSAGE(far.g >= 175, rgb_text(far));
  CHECK_MESSAGE(far.g <= 200, rgb_text(far));
}

TEST_CASE("a surface seen along its light is lit everywhere, without dark specks") {
  RenderFixture f;
  auto env = f.plain_environment(Color(0, 0, 0, 1));
  env->ambient_color = Color(0.5f, 0.5f, 0.5f, 1);
  env->ambient_energy = 0.2f;
  // The camera looks down at a floor; the light travels along the camera's own view, so
  // toward the middle the view and the light directions are one and the same.
  const vec3 eye(0.3f, 4.0f, 3.1f);
  auto* cam = f.camera(eye, vec3(0, 0, 0), 60.0f);
  auto shiny = std::make_shared<StandardMaterial>();
  shiny->albedo_color = Color(0.6f, 0.6f, 0.6f, 1);
  shiny->roughness = 0.35f;
  f.mesh(make_plane_mesh(vec2(20, 20)), shiny);
  auto* light = f.root()->add<DirectionalLight3D>();
  light->set_position(eye);
  // The light aimed through the centres of a few pixels: there the view and the light
  // agree to the last bit or two, and rounding lands on either side of exact.
  const mat4 to_world = glm::inverse(cam->projection(1.0f) * cam->view());
  int dark = 0;
  std::string first;
  for (int k = 0; k < 8; ++k) {
    const float px = 30.5f + 5.0f * k, py = 60.5f - 3.0f * k;
    const vec4 far = to_world * vec4(px / 48.0f - 1.0f, py / 48.0f - 1.0f, 1.0f, 1.0f);
    light->look_at(vec3(far) / far.w);
    f.draw();
    for (int y = 4; y < f.height - 4; ++y)
      for (int x = 4; x < f.width - 4; ++x) {
        const Rgb c = f.at(x, y);
        if (c.luma() < 60) {
          if (first.empty()) first = std::to_string(x) + "," + std::to_string(y) + ": " + rgb_text(c).c_str();
          ++dark;
        }
      }
  }
  CHECK_MESSAGE(dark == 0, first);
}

TEST_CASE("bright emission glows onto its surroundings where the quality has glow; the grade reshapes the picture") {
  RenderFixture f;
  auto env = f.plain_environment(Color(0, 0, 0, 1));
  env->tonemap = ToneMapper::Filmic;
  env->white = 2.0f;
  f.camera(vec3(0, 0, 3), vec3(0, 0, 0));
  auto lamp = unshaded(Color(1.0f, 0.6f, 0.2f, 1));
  lamp->emission_enabled = true;
  lamp->emission = Color(1.0f, 0.6f, 0.2f, 1);
  lamp->emission_energy = 12.0f;
  f.mesh(make_quad_mesh(vec2(0.25f)), lamp);
  const int beside = 48 + 14;  // a few pixels off the lamp's edge
  f.draw();
  const Rgb plain = f.at(beside, 48);
  env->bloom_intensity = 0.5f;
  env->bloom_threshold = 1.0f;
  f.draw();
  const Rgb glowing = f.at(beside, 48), corner = f.at(2, 2);
  CHECK_MESSAGE(plain.luma() < 10, rgb_text(plain));
  CHECK_MESSAGE(glowing.luma() > plain.luma() + 30, rgb_text(glowing));
  CHECK_MESSAGE(glowing.r > glowing.b, rgb_text(glowing));  // the lamp's own colour
  CHECK(corner.luma() < glowing.luma());
  RenderQuality q = f.app.renderer().quality();
  q.bloom = false;
  f.app.renderer().set_quality(q);
  f.draw();
  CHECK(f.at(beside, 48).luma() < 10);

  // The grade: no saturation leaves grey; the gain tints.
  const Rgb lit = f.at(48, 48);
  env->grade_saturation = 0.0f;
  f.draw();
  const Rgb grey = f.at(48, 48);
  CHECK_MESSAGE(std::abs(grey.r - grey.b) <= 2, rgb_text(grey), " from ", rgb_text(lit));
  env->grade_saturation = 1.0f;
  env->grade_tint = Color(0.5f, 1.0f, 1.0f, 1);
  f.draw();
  CHECK(f.at(48, 48).r < lit.r - 20);
}

TEST_CASE("an enclosure keeps the sky and sun out, deepening from its open ends without an edge") {
  RenderFixture f(64, 256);
  auto env = f.plain_environment(Color(0, 0, 0, 1));
  env->ambient_color = Color(1, 1, 1, 1);
  env->ambient_energy = 0.4f;
  // Straight down on a long floor; a box 10 m long over its middle, open along z.
  f.camera(vec3(0, 20, 0.01f), vec3(0, 0, 0), 70.0f);
  auto* sun = f.root()->add<DirectionalLight3D>();
  sun->set_rotation_degrees(vec3(-90, 0, 0));
  sun->energy = 0.5f;
  f.mesh(make_plane_mesh(vec2(8, 40)), lit(Color(1, 1, 1, 1)));
  auto* box = f.root()->add<Enclosure3D>();
  box->size = vec3(6, 4, 10);
  box->fade = 3.0f;
  box->ambient_left = 0.1f;
  box->sun_left = 0.0f;
  f.draw();
  const int mid = 128;
  const Rgb inside = f.at(32, mid), outside = f.at(32, 20);
  CHECK_MESSAGE(inside.luma() < outside.luma() / 3, rgb_text(inside), " vs ", rgb_text(outside));
  // From outside to deep inside the floor darkens step by small step.
  int prev = f.at(32, 20).luma(), biggest = 0;
  for (int y = 21; y <= mid; ++y) {
    const int l = f.at(32, y).luma();
    biggest = std::max(biggest, std::abs(l - prev));
    prev = l;
  }
  // (An edge would take the whole step at once.)
  CHECK_MESSAGE(biggest * 8 < outside.luma() - inside.luma(), biggest);
  box->hide();  // hidden, it keeps nothing out
  f.draw();
  CHECK(std::abs(f.at(32, mid).luma() - outside.luma()) <= 6);
}

TEST_CASE("far fog gives what lies beyond its end the sky's colour") {
  RenderFixture f;
  auto env = f.plain_environment(Color(0.2f, 0.5f, 0.9f, 1));
  env->fog_enabled = true;
  env->fog_density = 0.0f;
  env->fog_light_color = Color(0.9f, 0.9f, 0.9f, 1);
  env->fog_aerial_perspective = 1.0f;
  env->fog_sky_affect = 0.0f;
  f.camera(vec3(0, 0, 0), vec3(0, 0, -1));
  auto* near = f.mesh(make_quad_mesh(vec2(40.0f)), unshaded(Color(1, 0, 0, 1)), vec3(0, 0, -30));
  f.draw();
  const Rgb red = f.at(48, 48);
  env->fog_depth_begin = 40.0f;
  env->fog_depth_end = 80.0f;
  f.draw();
  CHECK(std::abs(f.at(48, 48).r - red.r) <= 2);  // nearer than the fog begins
  near->set_position(vec3(0, 0, -100));
  near->set_scale(vec3(4.0f));
  f.draw();
  const Rgb far = f.at(48, 48), sky = f.at(2, 2);
  CHECK_MESSAGE(std::abs(far.r - sky.r) <= 6, rgb_text(far), " sky ", rgb_text(sky));
  CHECK(std::abs(far.b - sky.b) <= 6);
}
