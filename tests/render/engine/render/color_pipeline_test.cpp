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
