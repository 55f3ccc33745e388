// Scenery textures drawn at the renderer's texture detail: a reduced detail halves their
// GPU copy, a change of detail uploads them again, and interface pictures keep theirs.

#include "engine/render/image.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "tests/render/engine/render/render_fixture.h"
#include "tests/support/test_support.h"

using namespace vr;
using namespace vr_test;

namespace {

// A 16x16 checker of single black and white texels: at half size every texel is the
// mean of two of each, an even grey.
std::string checker_png() {
  Image img(16, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) img.set_pixel(x, y, (x + y) % 2 ? Color(1, 1, 1, 1) : Color(0, 0, 0, 1));
  const std::string path = make_temp_dir("texture_detail") + "/checker.png";
  REQUIRE(img.save_png(path));
  return path;
}

// The spread of brightness over a square of the frame: the checker's full detail shows
// as black next to white, half detail as one grey.
int spread(const RenderFixture& f, int x0, int y0, int size) {
  int lo = 765, hi = 0;
  for (int y = y0; y < y0 + size; ++y)
    for (int x = x0; x < x0 + size; ++x) {
      lo = std::min(lo, f.at(x, y).luma());
      hi = std::max(hi, f.at(x, y).luma());
    }
  return hi - lo;
}

}  // namespace

TEST_CASE("scenery textures follow the texture detail both ways; others and CPU readers keep full detail") {
  RenderFixture f(128, 64);
  f.plain_environment();
  f.camera(vec3(0, 0, 2.0f), vec3(0, 0, 0), 40.0f);
  const std::string path = checker_png();
  TexturePtr scenery = Texture::load(path), picture = Texture::load(path);
  REQUIRE(scenery);
  REQUIRE(picture);
  scenery->follows_texture_detail = true;
  for (const TexturePtr& t : {scenery, picture}) {
    t->nearest = true;
    auto mat = unshaded(Color(1, 1, 1, 1));
    mat->albedo_texture = t;
    f.mesh(make_quad_mesh(vec2(0.6f)), mat, vec3(t == scenery ? -0.35f : 0.35f, 0, 0));
  }

  struct Step {
    int drop;
    bool scenery_full;
  } steps[] = {{0, true}, {1, false}, {2, false}, {0, true}};
  for (const Step& s : steps) {
    CAPTURE(s.drop);
    RenderQuality q = f.app.renderer().quality();
    q.msaa = 0;
    q.texture_detail_drop = s.drop;
    f.app.renderer().set_quality(q);
    f.draw();
    const int scenery_spread = spread(f, 42, 26, 10), picture_spread = spread(f, 76, 26, 10);
    if (s.scenery_full)
      CHECK(scenery_spread > 600);
    else
      CHECK(scenery_spread < 40);
    CHECK(picture_spread > 600);
    // Both copies made, neither holds decoded pixels.
    CHECK(scenery->pixels_on_file());
    CHECK(picture->pixels_on_file());
  }
  // Whatever the GPU holds, a reader gets the file's own pixels.
  CHECK(scenery->image().width() == 16);
  CHECK(scenery->image().get_pixel(1, 0) == Color(1, 1, 1, 1));
  CHECK(scenery->image().get_pixel(0, 0) == Color(0, 0, 0, 1));
}

// The first frame of new scenery decodes its pictures a few at a time on worker threads:
// each still lands on its own texture, and none keeps its pixels once uploaded.
TEST_CASE("pictures decoded side by side each draw their own colour and keep no pixels") {
  RenderFixture f(192, 32);
  f.plain_environment();
  f.camera(vec3(0, 0, 2.0f), vec3(0, 0, 0), 40.0f);
  const Color colours[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}, {0, 1, 1, 1}, {1, 0, 1, 1}};
  const std::string dir = make_temp_dir("texture_decode");
  std::vector<TexturePtr> textures;
  for (int i = 0; i < 6; ++i) {
    Image img(8, 8);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) img.set_pixel(x, y, colours[i]);
    const std::string path = dir + "/c" + std::to_string(i) + ".png";
    REQUIRE(img.save_png(path));
    textures.push_back(Texture::load(path));
    REQUIRE(textures.back());
    auto mat = unshaded(Color(1, 1, 1, 1));
    mat->albedo_texture = textures.back();
    // 32 pixels apart: the view is 1.456 m tall over its 32 rows.
    f.mesh(make_quad_mesh(vec2(1.2f)), mat, vec3(1.456f * (static_cast<float>(i) - 2.5f), 0, 0));
  }
  f.draw();
  for (int i = 0; i < 6; ++i) {
    CAPTURE(i);
    const Rgb c = f.at(16 + 32 * i, 16);
    CHECK_MESSAGE((c.r > 200) == (colours[i].r > 0.5f), rgb_text(c));
    CHECK_MESSAGE((c.g > 200) == (colours[i].g > 0.5f), rgb_text(c));
    CHECK_MESSAGE((c.b > 200) == (colours[i].b > 0.5f), rgb_text(c));
    CHECK(textures[static_cast<size_t>(i)]->pixels_on_file());
  }
}
