// Textures reading a mesh's second set of coordinates: drawn and shadowed as they would
// be through the first.

#include "engine/render/image.h"
#include "engine/render/texture.h"
#include "tests/render/engine/render/render_fixture.h"

using namespace vr;
using namespace vr_test;

namespace {

// Draws a cut-out floating over a floor, seen from above under a low sun: its picture
// is clear on the left half and opaque on the right, read through the first coordinate
// set or, with `second`, the second (the first then stays on one opaque texel).
Rgba8Image cut_out_scene(bool second) {
  RenderFixture f(96, 96);
  auto env = f.plain_environment();
  env->ambient_color = Color(0.5f, 0.5f, 0.5f, 1);
  env->ambient_energy = 0.3f;
  f.camera(vec3(0, 8, 0.01f), vec3(0, 0, 0), 50.0f);
  auto* sun = f.root()->add<DirectionalLight3D>();
  sun->set_rotation_degrees(vec3(-60, 90, 0));
  sun->shadow = true;
  sun->shadow_max_distance = 40.0f;
  f.mesh(make_plane_mesh(vec2(20, 20)), lit(Color(1, 1, 1, 1)));
  Rgba8Image pic;
  pic.width = 8;
  pic.height = 1;
  for (int x = 0; x < 8; ++x) pic.pixels.insert(pic.pixels.end(), {200, 40, 40, static_cast<uint8_t>(x < 4 ? 0 : 255)});
  auto tex = Texture::from_image(Image(std::move(pic)));
  tex->nearest = true;
  auto mat = lit(Color(1, 1, 1, 1));
  mat->albedo_texture = tex;
  mat->transparency = Transparency::AlphaScissor;
  SurfaceArrays a = plane_arrays(vec2(3, 3));
  if (second) {
    mat->uv1_textures = UV1_ALBEDO;
    a.uvs1 = a.uvs;
    for (vec2& uv : a.uvs) uv = vec2(0.9f, 0.5f);
  }
  auto mesh = std::make_shared<Mesh>();
  mesh->add_surface(std::move(a), mat);
  f.mesh(mesh, mat, vec3(0.5f, 1.5f, 0));
  f.draw();
  return f.frame;
}

}  // namespace

TEST_CASE("a cut-out whose picture reads the second coordinate set draws and casts as through the first") {
  const Rgba8Image first = cut_out_scene(false), second = cut_out_scene(true);
  REQUIRE(first.pixels.size() == second.pixels.size());
  int differ = 0;
  for (size_t i = 0; i < first.pixels.size(); ++i) differ += std::abs(first.pixels[i] - second.pixels[i]) > 8;
  CHECK(differ == 0);
  // The scene does show the cut: the clear half lets the floor through, lit.
  int bright = 0, red = 0;
  for (size_t i = 0; i < first.pixels.size(); i += 4) {
    bright += first.pixels[i] > 150 && first.pixels[i + 1] > 150;
    red += first.pixels[i] > 100 && first.pixels[i + 1] < 60;
  }
  CHECK(red > 50);
  CHECK(bright > 50);
}
