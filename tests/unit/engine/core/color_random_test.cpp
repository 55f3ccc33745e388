/*
 * Checks the colour helpers against hand-computed components and hex texts, and the random
 * generator for its bounds, its coverage and its repeatability after seeding.
 */
#include <doctest/doctest.h>

#include <set>

#include "engine/core/color.h"
#include "engine/core/random.h"

using namespace vr;

TEST_CASE("lightened moves toward white, darkened scales toward black") {
  Color c(0.2f, 0.5f, 1.0f, 0.4f);
  // Each colour channel goes the given part of the way to 1 (0.2 + 0.8 * 0.5 = 0.6) and alpha
  // stays as it was.
  Color l = c.lightened(0.5f);
  CHECK(l.r == doctest::Approx(0.6f));
  CHECK(l.g == doctest::Approx(0.75f));
  CHECK(l.b == doctest::Approx(1.0f));
  CHECK(l.a == doctest::Approx(0.4f));
  Color d = c.darkened(0.25f);
  CHECK(d.r == doctest::Approx(0.15f));
  CHECK(d.g == doctest::Approx(0.375f));
  CHECK(d.b == doctest::Approx(0.75f));
  CHECK(d.a == doctest::Approx(0.4f));
}

TEST_CASE("hex form rounds to 8 bits and clamps") {
  // 0.5 * 255 is 127.5, which rounds up to 128, hex 80.
  CHECK(Color(1, 0, 0.5f, 1).to_hex8() == "ff0080ff");
  CHECK(Color(1.7f, -0.2f, 0.0f, 0.0f).to_hex8() == "ff000000");
  Color c;
  REQUIRE(Color::from_hex("#336699", c));
  CHECK(c.to_hex8() == "336699ff");
  CHECK_FALSE(Color::from_hex("12345", c));
  CHECK_FALSE(Color::from_hex("zz0000", c));
}

TEST_CASE("the generator stays in range and repeats when seeded") {
  seed_random(7);
  std::set<int64_t> seen;
  for (int i = 0; i < 2000; ++i) {
    int64_t v = randi(5);
    CHECK(v >= 0);
    CHECK(v < 5);
    seen.insert(v);
    double f = randf();
    CHECK(f >= 0.0);
    CHECK(f <= 1.0);
  }
  CHECK(seen.size() == 5);
  // An empty range has no valid draw, so the answer is 0.
  CHECK(randi(0) == 0);
  seed_random(99);
  int64_t a = randi(1000000);
  seed_random(99);
  CHECK(randi(1000000) == a);
}
