#include <doctest/doctest.h>

#include <algorithm>
#include <cmath>

#include "engine/render/resolution_governor.h"

using vr::ResolutionGovernor;

namespace {

// A renderer whose frame time is fill-bound: `full_ms` at scale 1, by pixel count below.
float settle(ResolutionGovernor& g, double full_ms, int frames) {
  for (int i = 0; i < frames; ++i) g.frame(full_ms * g.scale() * g.scale());
  return g.scale();
}

}  // namespace

TEST_CASE("the resolution scale comes down to hold the target and back up when there is room") {
  ResolutionGovernor g(16.0);
  // Twice the budget at full size: about 1/sqrt(2) holds it.
  const float s = settle(g, 32.0, 400);
  CHECK(s < 0.8f);
  CHECK(s >= 0.65f);
  CHECK(32.0 * s * s <= 16.0 * 1.15);
  // A much lighter scene: back to full size, never above.
  CHECK(settle(g, 4.0, 2000) == ResolutionGovernor::MAX_SCALE);
  // Vsync: frames report the display's period however light they are; the scale still
  // returns to full once frames keep it.
  settle(g, 32.0, 400);
  for (int i = 0; i < 2000; ++i) g.frame(std::max(16.0, 12.0 * g.scale() * g.scale()));
  CHECK(g.scale() == ResolutionGovernor::MAX_SCALE);
  // Hopeless (a software renderer): held at the floor.
  CHECK(settle(g, 900.0, 400) == ResolutionGovernor::MIN_SCALE);
}

TEST_CASE("the scale holds still between changes and ignores broken frame times") {
  ResolutionGovernor g(16.0);
  for (int i = 0; i < ResolutionGovernor::SETTLE_FRAMES - 1; ++i) CHECK(g.frame(100.0) == 1.0f);
  CHECK(g.frame(100.0) < 1.0f);
  const float after = g.scale();
  for (double bad : {0.0, -5.0, std::nan(""), static_cast<double>(INFINITY)}) CHECK(g.frame(bad) == after);
  // Steps are sixteenths, so targets are rebuilt at few distinct sizes.
  CHECK(std::fmod(after * 16.0f, 1.0f) == doctest::Approx(0.0f));
}
