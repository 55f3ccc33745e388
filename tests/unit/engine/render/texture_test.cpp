#include <doctest/doctest.h>

#include <algorithm>
#include <fstream>

#include "engine/render/image.h"
#include "engine/render/texture.h"
#include "tests/support/test_support.h"

using namespace vr;

namespace {

// A 3x2 picture of distinct colours, written as a PNG.
std::string small_png(const std::string& dir) {
  Image img(3, 2);
  img.set_pixel(0, 0, Color(1, 0, 0, 1));
  img.set_pixel(1, 0, Color(0, 1, 0, 1));
  img.set_pixel(2, 0, Color(0, 0, 1, 1));
  img.set_pixel(0, 1, Color(1, 1, 1, 1));
  const std::string path = dir + "/small.png";
  REQUIRE(img.save_png(path));
  return path;
}

}  // namespace

TEST_CASE("a file texture holds no pixels until read, and lets them go once uploaded") {
  const std::string path = small_png(vr_test::make_temp_dir("texture"));
  auto t = Texture::load(path);
  REQUIRE(t);
  // The size comes from the header; nothing is decoded yet.
  CHECK(t->pixels_on_file());
  CHECK(t->width() == 3);
  CHECK(t->height() == 2);

  CHECK(t->image().get_pixel(1, 0) == Color(0, 1, 0, 1));
  CHECK_FALSE(t->pixels_on_file());
  t->release_pixels();
  CHECK(t->pixels_on_file());
  CHECK(t->width() == 3);
  // A reader after the upload gets the same pixels back from the file.
  CHECK(t->image().get_pixel(2, 0) == Color(0, 0, 1, 1));
  CHECK(t->image().get_pixel(0, 1) == Color(1, 1, 1, 1));

  // Pixels made in memory have nowhere to come back from: they stay.
  auto made = Texture::from_image(Image(4, 4, Color(1, 0, 0, 1)));
  made->release_pixels();
  CHECK_FALSE(made->pixels_on_file());
  CHECK(made->image().get_pixel(3, 3) == Color(1, 0, 0, 1));
  // Nor do a file texture's pixels once replaced.
  t->set_image(Image(2, 2, Color(0, 0, 0, 1)));
  t->release_pixels();
  CHECK(t->image().width() == 2);
}

TEST_CASE("a missing file or one that is no picture gives no texture and one warning") {
  const std::string dir = vr_test::make_temp_dir("texture_bad");
  std::ofstream(dir + "/junk.png") << "not a picture at all";
  for (const std::string name : {"/none.png", "/junk.png"}) {
    TexturePtr t;
    const std::string said = vr_test::stderr_of([&] { t = Texture::load(dir + name); });
    CHECK(t == nullptr);
    CHECK(said.find(name.substr(1)) != std::string::npos);
  }
}

TEST_CASE("half_size averages each 2x2 block and never goes below one pixel") {
  Rgba8Image grey;
  grey.width = 2;
  grey.height = 2;
  grey.pixels = {0, 0, 0, 255, 255, 255, 255, 255, 255, 255, 255, 255, 0, 0, 0, 255};
  Rgba8Image one = half_size(grey);
  CHECK(one.width == 1);
  CHECK(one.height == 1);
  CHECK(one.pixels == std::vector<uint8_t>{128, 128, 128, 255});
  // A colour picture averages light: half of white's is 188 once encoded; alpha as is.
  grey.pixels[3] = 0;
  CHECK(half_size(grey, true).pixels == std::vector<uint8_t>{188, 188, 188, 191});

  struct Case {
    int w, h, channels, out_w, out_h;
  } cases[] = {{512, 256, 4, 256, 128}, {5, 3, 4, 2, 1}, {1, 8, 4, 1, 4}, {1, 1, 4, 1, 1}, {6, 4, 1, 3, 2}};
  for (const Case& c : cases) {
    Rgba8Image in;
    in.width = c.w;
    in.height = c.h;
    in.channels = c.channels;
    in.pixels.assign(static_cast<size_t>(c.w) * c.h * c.channels, 77);
    const Rgba8Image out = half_size(in, c.channels == 4 && c.w == 5);
    CAPTURE(c.w);
    CAPTURE(c.h);
    CHECK(out.width == c.out_w);
    CHECK(out.height == c.out_h);
    CHECK(out.channels == c.channels);
    REQUIRE(out.pixels.size() == static_cast<size_t>(c.out_w) * c.out_h * c.channels);
    // A flat picture stays flat (no texel read from outside the picture).
    CHECK(std::all_of(out.pixels.begin(), out.pixels.end(), [](uint8_t v) { return v == 77; }));
  }
  CHECK(half_size(Rgba8Image()).empty());
}
