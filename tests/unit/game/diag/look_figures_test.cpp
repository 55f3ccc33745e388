#include <doctest/doctest.h>

#include "game/diag/look_figures.h"

using game::lower_third_median_luma;
using game::mean_abs_difference;
using game::mean_saturation;
using game::shadow_ratio;

namespace {

vr::Rgba8Image flat(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
  vr::Rgba8Image img;
  img.width = w;
  img.height = h;
  img.pixels.resize(static_cast<size_t>(w) * h * 4);
  for (size_t i = 0; i < img.pixels.size(); i += 4) {
    img.pixels[i] = r;
    img.pixels[i + 1] = g;
    img.pixels[i + 2] = b;
    img.pixels[i + 3] = 255;
  }
  return img;
}

void paint(vr::Rgba8Image& img, int x0, int y0, int x1, int y1, uint8_t v) {
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      for (int c = 0; c < 3; ++c) img.pixels[(static_cast<size_t>(y) * img.width + x) * 4 + c] = v;
}

}  // namespace

TEST_CASE("the look figures: the lower third's median, saturation and the difference of two maps") {
  // A bright sky over dark ground: only the ground's third counts.
  vr::Rgba8Image img = flat(30, 30, 250, 250, 250);
  paint(img, 0, 20, 30, 30, 40);
  CHECK(lower_third_median_luma(img) == doctest::Approx(40.0));
  paint(img, 0, 20, 10, 30, 200);  // a third of the band brighter: the median holds
  CHECK(lower_third_median_luma(img) == doctest::Approx(40.0));

  CHECK(mean_saturation(flat(4, 4, 120, 120, 120)) == 0.0);
  CHECK(mean_saturation(flat(4, 4, 200, 100, 50)) == doctest::Approx(0.75));
  CHECK(mean_saturation(flat(4, 4, 0, 0, 0)) == 0.0);

  CHECK(mean_abs_difference(flat(4, 4, 10, 20, 30), flat(4, 4, 40, 20, 0)) == doctest::Approx(20.0));
  CHECK(mean_abs_difference(flat(4, 4, 1, 1, 1), flat(5, 4, 1, 1, 1)) < 0.0);
}

TEST_CASE("a shadow's ratio compares its core with the same ground unshadowed") {
  const vr::Rgba8Image lit = flat(40, 40, 180, 180, 180);
  vr::Rgba8Image shaded = lit;
  paint(shaded, 10, 10, 20, 20, 90);   // the core, at half the light
  paint(shaded, 8, 10, 10, 20, 170);   // a soft edge that must not water it down
  CHECK(shadow_ratio(shaded, lit) == doctest::Approx(0.5).epsilon(0.01));
  CHECK(shadow_ratio(lit, lit) == 1.0);  // no shadow at all
  vr::Rgba8Image faint = lit;
  paint(faint, 10, 10, 20, 20, 178);  // a difference of noise
  CHECK(shadow_ratio(faint, lit) == 1.0);
}
