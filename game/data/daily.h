#pragma once
// The daily track: one seed per UTC calendar day, the same for every player on every
// platform, and the player's record of it — the day's best score and the streak of days
// played in a row. Dates are "YYYY-MM-DD" texts, as the save keeps them.
//
//   const std::string today = daily::today_utc(pinned); // the VZ_TODAY switch, or ""
//   const uint64_t seed = daily::seed_of(today);
//   const daily::Booking b = daily::book(state, today, score);  // b.first_today pays the reward

#include <cstdint>
#include <optional>
#include <string>

namespace game::daily {

// Days since 1970-01-01 of a valid "YYYY-MM-DD" (years 1970-9999); nullopt otherwise.
std::optional<int64_t> day_number(const std::string& date);
// The "YYYY-MM-DD" of a day number (the inverse of day_number).
std::string date_of(int64_t day);

// Today's UTC date, or `pinned` when it is a valid date (captures and tests pin the day
// with the developer switch VZ_TODAY; the caller says on stderr when it is not valid).
std::string today_utc(const std::string& pinned = "");
// The date `override_date` names when valid, else the UTC date of `unix_seconds`.
std::string today_from(int64_t unix_seconds, const std::string& override_date);

// The day's track seed: a fixed hash of the date text, so every build agrees on it.
uint64_t seed_of(const std::string& date);

// What the profile keeps of the daily track.
struct State {
  std::string last_day;  // the last day a daily run was booked ("" never)
  int64_t streak = 0;    // days in a row up to last_day
  int64_t best = 0;      // the best score of last_day
  int64_t days = 0;      // days ever played
  bool operator==(const State&) const = default;
};

struct Booking {
  bool first_today = false;  // the day's first daily run: it pays the reward
  bool new_best = false;     // beat the day's best so far
};

// Books a daily run's score on `today`: a new day restarts the day's best, the streak
// grows by one when the last day was yesterday and restarts at one after a gap (or when
// the clock went back). An invalid date books nothing.
Booking book(State& state, const std::string& today, int64_t score);
// The streak as the hall shows it on `today`: 0 once a whole day was missed.
int64_t live_streak(const State& state, const std::string& today);

// The reward of the day's first daily run.
inline constexpr int64_t FIRST_RUN_GOLD = 250;

}  // namespace game::daily
