/*
 * Covers the date arithmetic, the track seed and the bookkeeping behind the daily challenge. Dates
 * are text in year-month-day form that become counts of days since 1970-01-01, which lets streaks
 * be judged by comparing neighbouring days. book() changes a State in place and returns what was
 * new about the run, while live_streak() works out what to show for a given day.
 */
#include <doctest/doctest.h>

#include <set>

#include "game/data/daily.h"

using namespace game;

TEST_CASE("dates turn into day numbers and back, and only real dates count") {
  CHECK(daily::day_number("1970-01-01") == 0);
  CHECK(daily::day_number("2027-01-03") == 20821);
  CHECK(daily::day_number("2024-02-29").has_value());
  // The form is strict: fixed widths, dashes and nothing after the day. Dates before 1970 are
  // refused too, so a valid day number is not negative.
  for (const char* bad : {"2023-02-29", "2027-13-01", "2027-00-10", "2027-1-3", "20270103", "", "1969-12-31",
                          "2027-01-3x", "2027/01/03"}) {
    INFO(bad);
    CHECK_FALSE(daily::day_number(bad).has_value());
  }
  // The samples sit on edges: 59 is 1970-03-01, 365 is 1971-01-01, 11016 is the leap day
  // 2000-02-29 and 2932896 is 9999-12-31.
  for (int64_t d : {0, 59, 365, 11016, 20821, 2932896})
    CHECK(daily::day_number(daily::date_of(d)) == d);
  CHECK(daily::date_of(20821) == "2027-01-03");
}

TEST_CASE("today is the UTC date unless a valid date pins it") {
  // 20821 days of 86400 seconds make 1798934400, and 86399 more reach the last second of that day.
  CHECK(daily::today_from(1799020799, "") == "2027-01-03");  // 23:59:59 UTC
  CHECK(daily::today_from(1799020800, "") == "2027-01-04");
  CHECK(daily::today_from(1799020800, "2026-12-25") == "2026-12-25");
  CHECK(daily::today_from(1799020800, "someday") == "2027-01-04");
}

TEST_CASE("every day has its own track seed, the same on every run of the program") {
  // The second string is put together at run time, so the seed must come from the characters and
  // not from where they are stored.
  CHECK(daily::seed_of("2027-01-03") == daily::seed_of(std::string("2027-01-") + "03"));
  std::set<uint64_t> seen;
  for (int64_t d = 20000; d < 20400; ++d) seen.insert(daily::seed_of(daily::date_of(d)));
  CHECK(seen.size() == 400);
  // Pinned so that a change of the hash (which would move every player's track) is seen.
  CHECK(daily::seed_of("2027-01-03") == 0xbf0747ea044552a3ull);
}

TEST_CASE("booking daily runs keeps the day's best and the streak of days in a row") {
  struct Step {
    const char* day;
    int64_t score;
    bool first, best;
    int64_t streak, day_best, days;
  } steps[] = {
      {"2027-01-03", 900, true, true, 1, 900, 1},
      {"2027-01-03", 400, false, false, 1, 900, 1},   // a worse second try
      {"2027-01-03", 1200, false, true, 1, 1200, 1},  // a better one
      {"2027-01-04", 100, true, true, 2, 100, 2},     // the next day: a new best of the day
      {"2027-01-05", 50, true, true, 3, 50, 3},
      {"2027-01-08", 70, true, true, 1, 70, 4},       // days missed: the streak starts again
      {"2027-01-02", 10, true, true, 1, 10, 5},       // the clock went back
  };
  daily::State st;
  // One State runs through all the steps, so each row builds on the one before. On 2027-01-04 a
  // score of 100 is a new best despite the earlier 1200, because the best belongs to the day.
  for (const Step& s : steps) {
    INFO(s.day << " " << s.score);
    const daily::Booking b = daily::book(st, s.day, s.score);
    CHECK(b.first_today == s.first);
    CHECK(b.new_best == s.best);
    CHECK(st.streak == s.streak);
    CHECK(st.best == s.day_best);
    CHECK(st.days == s.days);
  }
  const daily::State before = st;
  daily::book(st, "not a day", 99999);
  CHECK(st == before);
}

TEST_CASE("the hall's streak lapses once a whole day is missed") {
  daily::State st{"2027-01-03", 4, 300, 9};
  CHECK(daily::live_streak(st, "2027-01-03") == 4);
  CHECK(daily::live_streak(st, "2027-01-04") == 4);  // still alive until today is played
  CHECK(daily::live_streak(st, "2027-01-05") == 0);
  // A last played day that lies ahead of today gives no streak either.
  CHECK(daily::live_streak(st, "2027-01-02") == 0);
  CHECK(daily::live_streak(daily::State{}, "2027-01-03") == 0);
}
