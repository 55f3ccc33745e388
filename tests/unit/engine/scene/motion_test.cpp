// Easing curves and Motion, the interface's animator.

#include <doctest/doctest.h>

#include "engine/scene/motion.h"
#include "engine/scene/scene_tree.h"

using namespace vr;

TEST_CASE("every curve runs from 0 to 1; the springy ones pass 1 on the way") {
  const struct {
    Ease e;
    float mid;  // the value at t = 0.5
    bool overshoots;
  } curves[] = {
      {Ease::Linear, 0.5f, false},    {Ease::InQuad, 0.25f, false},     {Ease::OutQuad, 0.75f, false},
      {Ease::InOutQuad, 0.5f, false}, {Ease::InCubic, 0.125f, false},   {Ease::OutCubic, 0.875f, false},
      {Ease::InOutCubic, 0.5f, false}, {Ease::OutBack, 1.0877f, true},  {Ease::InOutSine, 0.5f, false},
      {Ease::OutElastic, 1.0156f, true},
  };
  for (const auto& c : curves) {
    CAPTURE(static_cast<int>(c.e));
    CHECK(ease(c.e, 0.0f) == doctest::Approx(0.0f));
    CHECK(ease(c.e, 1.0f) == doctest::Approx(1.0f));
    CHECK(ease(c.e, 0.5f) == doctest::Approx(c.mid).epsilon(0.002));
    // Outside 0-1 the progress is held at the ends.
    CHECK(ease(c.e, -1.0f) == doctest::Approx(0.0f));
    CHECK(ease(c.e, 2.0f) == doctest::Approx(1.0f));
    float peak = 0.0f;
    for (int i = 0; i <= 100; ++i) peak = std::max(peak, ease(c.e, static_cast<float>(i) / 100.0f));
    CHECK((peak > 1.001f) == c.overshoots);
  }
}

TEST_CASE("a motion waits out its delay, eases to its end and stays there") {
  Motion m(2.0f);
  CHECK_FALSE(m.moving());
  CHECK(m.value() == 2.0f);
  m.start(4.0f, 0.5f, Ease::Linear, 0.25f);
  CHECK(m.moving());
  CHECK(m.step(0.2f));
  CHECK(m.value() == doctest::Approx(2.0f));  // still waiting
  m.step(0.3f);                               // 0.25 s into the move
  CHECK(m.value() == doctest::Approx(3.0f));
  CHECK(m.progress() == doctest::Approx(0.5f));
  // Frame steps that fall a hair short of the length still land exactly.
  for (int i = 0; i < 15; ++i) m.step(1.0f / 60.0f);
  CHECK_FALSE(m.moving());
  CHECK(m.value() == 4.0f);
  CHECK_FALSE(m.step(0.1f));

  // A new start from where it is now: no jump back to the old start.
  m.start(0.0f, 1.0f, Ease::OutCubic);
  m.step(0.5f);
  const float mid = m.value();
  m.start(10.0f, 1.0f, Ease::Linear);
  CHECK(m.value() == doctest::Approx(mid));
  m.set(-1.0f);
  CHECK_FALSE(m.moving());
  CHECK(m.value() == -1.0f);
}

TEST_CASE("a tween property follows its easing") {
  SceneTree tree;
  float v = 0.0f;
  tree.create_tween().property([&](float x) { v = x; }, 0.0f, 1.0f, 1.0f, Ease::InQuad);
  tree.step(0.5f);
  CHECK(v == doctest::Approx(0.25f));
  tree.step(0.5f);
  CHECK(v == doctest::Approx(1.0f));
}
