// A shot follows the window: after a resize the back buffer has the new size and the
// whole of it is drawn, even when the resize came after the last frame.

#include <doctest/doctest.h>

#include "engine/app/app.h"
#include "tests/support/hidden_window.h"

namespace {

bool all_pixels(const vr::Rgba8Image& img, uint8_t r, uint8_t g, uint8_t b) {
  for (size_t i = 0; i + 3 < img.pixels.size(); i += 4)
    if (img.pixels[i] != r || img.pixels[i + 1] != g || img.pixels[i + 2] != b) return false;
  return true;
}

}  // namespace

TEST_CASE("shots follow a resized window") {
  vr::App app;
  vr::AppConfig cfg = vr_test::hidden_window(120, 200);
  cfg.resizable = true;  // the test resizes it
  REQUIRE(app.init(cfg));
  app.draw = nullptr;  // the app clears to clear_color: every pixel is known
  app.clear_color = vr::Color(1, 0, 0, 1);
  int resizes = 0;
  app.resized.connect([&](int, int) { ++resizes; });
  app.step_frames(1, 1.0f / 60.0f);

  struct Case {
    int w, h;
    bool frame_after;  // a frame is drawn between the resize and the shot
  } cases[] = {{200, 320, true}, {90, 150, false}, {260, 400, false}, {120, 200, true}};
  for (const auto& c : cases) {
    CAPTURE(c.w);
    CAPTURE(c.h);
    app.set_window_size(c.w, c.h);
    if (c.frame_after) app.step_frames(1, 1.0f / 60.0f);
    vr::Rgba8Image img;
    REQUIRE(app.read_pixels(img));
    CHECK(img.width == c.w);
    CHECK(img.height == c.h);
    CHECK(app.width() == c.w);
    CHECK(all_pixels(img, 255, 0, 0));
  }
  CHECK(resizes == 4);
}
