/*
 * Turns date texts into day numbers and back, so that gaps between days become integer arithmetic,
 * and books daily runs on top of that. today_utc only reads the clock; today_from does the rest
 * from its arguments. book and live_streak parse both the given day and the stored one with
 * day_number, then compare the numbers.
 */
#include "game/data/daily.h"

#include <cstdio>
#include <ctime>


namespace game::daily {

namespace {

// Days from 1970-01-01 to a civil date and back (the proleptic Gregorian calendar).
int64_t days_from_civil(int64_t y, int64_t m, int64_t d) {
  // Years are counted from March, which puts the leap day last; January and February belong to the
  // year before.
  y -= m <= 2 ? 1 : 0;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  // Days before a month counted from March: 0 for March, 31 for April, 61 for May.
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era of 400 years has 146097 days; the last term shifts the count so that 1970-01-01 gives
  // 0.
  return era * 146097 + doe - 719468;
}

bool leap(int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int64_t month_days(int64_t y, int64_t m) {
  static const int DAYS[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && leap(y) ? 29 : DAYS[m - 1];
}

}  // namespace

std::optional<int64_t> day_number(const std::string& date) {
  if (date.size() != 10 || date[4] != '-' || date[7] != '-') return std::nullopt;
  for (size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u})
    if (date[i] < '0' || date[i] > '9') return std::nullopt;
  const auto num = [&](size_t at, size_t n) {
    int64_t v = 0;
    for (size_t i = at; i < at + n; ++i) v = v * 10 + (date[i] - '0');
    return v;
  };
  const int64_t y = num(0, 4), m = num(5, 2), d = num(8, 2);
  // The month is tested before month_days, which indexes its table by m - 1. 2023-02-29 is
  // refused, 2024-02-29 passes.
  if (y < 1970 || m < 1 || m > 12 || d < 1 || d > month_days(y, m)) return std::nullopt;
  return days_from_civil(y, m, d);
}

std::string date_of(int64_t day) {
  // The inverse of days_from_civil.
  const int64_t z = day + 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // Takes out the leap days already passed before dividing. The last term keeps the era's final
  // day, 146096, in year 399 instead of 400.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int64_t d = doy - (153 * mp + 2) / 5 + 1;
  const int64_t m = mp < 10 ? mp + 3 : mp - 9;
  const int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04lld-%02lld-%02lld", static_cast<long long>(y), static_cast<long long>(m),
                static_cast<long long>(d));
  return buf;
}

std::string today_from(int64_t unix_seconds, const std::string& override_date) {
  if (!override_date.empty() && day_number(override_date)) return override_date;
  // Rounds down before 1970: second -1 gives -86400 / 86400 = -1, where plain division would give
  // 0.
  const int64_t day = unix_seconds >= 0 ? unix_seconds / 86400 : (unix_seconds - 86399) / 86400;
  return date_of(day);
}

std::string today_utc(const std::string& pinned) {
  return today_from(static_cast<int64_t>(std::time(nullptr)), pinned);
}

uint64_t seed_of(const std::string& date) {
  // FNV-1a over a tagged text, then a final mix so that neighbouring days differ in
  // every bit.
  uint64_t h = 0xcbf29ce484222325ull;
  for (char c : std::string("vesko-daily:") + date) {
    h ^= static_cast<unsigned char>(c);
    h *= 0x100000001b3ull;
  }
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  return h;
}

Booking book(State& state, const std::string& today, int64_t score) {
  Booking b;
  const std::optional<int64_t> now = day_number(today);
  if (!now) return b;
  const std::optional<int64_t> last = day_number(state.last_day);
  if (!last || *now != *last) {
    b.first_today = true;
    // After a run on day 100, day 101 lengthens the streak, while day 103 or 99 restarts it at 1.
    state.streak = last && *now == *last + 1 ? state.streak + 1 : 1;
    state.best = 0;
    ++state.days;
    state.last_day = today;
  }
  if (score > state.best) {
    b.new_best = true;
    state.best = score;
  }
  return b;
}

int64_t live_streak(const State& state, const std::string& today) {
  const std::optional<int64_t> now = day_number(today), last = day_number(state.last_day);
  if (!now || !last) return 0;
  // The day after last_day still shows the streak, since a run then would extend it.
  return *now - *last <= 1 && *now >= *last ? state.streak : 0;
}

}  // namespace game::daily
