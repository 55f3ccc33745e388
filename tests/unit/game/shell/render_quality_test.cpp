// The first start's choice of picture quality from a measured frame.

#include <doctest/doctest.h>

#include "game/shell/render_quality.h"

using namespace game;

TEST_CASE("the first start judges a frame as if drawn at a phone's size") {
  struct Case {
    double ms;
    int w, h;
    const char* level;
  } cases[] = {
      {5.0, 720, 1280, "high"},
      {12.0, 720, 1280, "medium"},
      {5.0, 1080, 2400, "high"},  // a bigger screen is not scaled down
      {5.0, 360, 640, "low"},     // a quarter of the pixels: 20 ms at a phone's size
      {3.0, 360, 640, "medium"},
      {1.5, 180, 320, "low"},     // a shrunk page does not make a slow device look fast
      {1.0, 0, 0, "low"},         // a window without size
  };
  for (const Case& c : cases) {
    CAPTURE(c.ms);
    CAPTURE(c.w);
    CHECK(level_for_frame_ms(frame_ms_at_phone_size(c.ms, c.w, c.h)) == c.level);
  }
}

TEST_CASE("a frame at low quality settles the level only when it is too slow for medium") {
  struct Case {
    double low_ms;
    bool settles;
  } cases[] = {{3.0, false}, {16.0, false}, {16.5, true}, {400.0, true}, {0.0, true}};
  for (const Case& c : cases) {
    CAPTURE(c.low_ms);
    CHECK(low_frame_settles_level(c.low_ms) == c.settles);
    // Whatever high would take, it is no faster than low: a settled device is low.
    if (c.settles) CHECK(level_for_frame_ms(c.low_ms) == "low");
  }
}
