// The daily line under the hall's button and the HUD's gap to the ghost.

#include <doctest/doctest.h>

#include "game/ui/challenge_text.h"

using namespace game;

TEST_CASE("the daily line offers the reward until today is played, then the day's best and a streak past one day") {
  daily::State s;
  CHECK(daily_status_line(s, "2027-01-03") == "جائزة أول جولة اليوم  250");
  daily::book(s, "2027-01-02", 900);
  CHECK(daily_status_line(s, "2027-01-03") == "جائزة أول جولة اليوم  250");
  // Booked for the day after the first entry, so the streak reaches 2 and is named. The state
  // below holds a single day and leaves the streak out.
  daily::book(s, "2027-01-03", 1234);
  CHECK(daily_status_line(s, "2027-01-03") == "أفضل اليوم  1,234  ·  2 أيام متتالية");
  daily::State one;
  daily::book(one, "2027-01-03", 40);
  CHECK(daily_status_line(one, "2027-01-03") == "أفضل اليوم  40");
}

TEST_CASE("the gap keeps its sign before the digits") {
  CHECK(ghost_gap_text(0) == "0 م");
  // U+2066 and U+2069 isolate the signed number from the right-to-left text around it. The minus
  // is U+2212, not a hyphen.
  CHECK(ghost_gap_text(12) == "\u2066+12\u2069 م");
  CHECK(ghost_gap_text(-30) == "\u2066\u221230\u2069 م");
}
