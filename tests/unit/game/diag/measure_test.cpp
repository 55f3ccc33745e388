#include <doctest/doctest.h>

#include <numeric>
#include <vector>

#include "game/diag/measure.h"

TEST_CASE("frame statistics use nearest ranks") {
  struct Case {
    std::vector<double> samples;
    double min, median, p99, max;
  };
  std::vector<double> hundred(100);
  std::iota(hundred.begin(), hundred.end(), 1.0);  // 1..100
  // Two long frames in two hundred are the slowest 1 %: the 99th percentile stays at
  // the ordinary frame, the maximum shows the worst.
  std::vector<double> spike(200, 16.0);
  spike[57] = 250.0;
  spike[120] = 90.0;
  std::vector<double> three_slow = spike;
  three_slow[3] = 40.0;  // a third one reaches into the percentile
  const Case cases[] = {
      {{}, 0, 0, 0, 0},
      {{7.0}, 7, 7, 7, 7},
      {{3.0, 1.0, 2.0}, 1, 2, 3, 3},
      {{4.0, 1.0, 3.0, 2.0}, 1, 2, 4, 4},
      {hundred, 1, 50, 99, 100},
      {spike, 16, 16, 16, 250},
      {three_slow, 16, 16, 40, 250},
  };
  for (const Case& c : cases) {
    CAPTURE(c.samples.size());
    const game::SampleStats s = game::summarize(c.samples);
    CHECK(s.count == static_cast<int>(c.samples.size()));
    CHECK(s.min == c.min);
    CHECK(s.median == c.median);
    CHECK(s.p99 == c.p99);
    CHECK(s.max == c.max);
  }
}

TEST_CASE("the statistics line is one tagged line a script can split") {
  const game::SampleStats s = game::summarize({2.0, 4.0});
  CHECK(game::stats_line("BENCH run frame_ms", s) ==
        "BENCH run frame_ms n=2 min=2.00 median=2.00 p99=4.00 max=4.00 mean=3.00");
}

TEST_CASE("resident memory is read and grows with touched memory") {
  const int64_t before = game::resident_kb();
  REQUIRE(before > 0);
  std::vector<char> block(64 << 20, 1);  // 64 MiB, every page touched
  CHECK(game::resident_kb() > before + 32 * 1024);
  CHECK(block[12345] == 1);
}
