/*
 * Words the ghost gap, the daily line and the share button from the values passed in, keeping no
 * state.
 */
#include "game/ui/challenge_text.h"

#include <cstdlib>

#include "game/ui/lobby_text.h"

namespace game {

std::string ghost_gap_text(int metres) {
  // Widened before abs, since the lowest int has no positive counterpart in int; the sign is added
  // by hand below.
  const std::string n = std::to_string(std::abs(static_cast<int64_t>(metres)));
  // The sign stays before the digits inside the Arabic line (a left-to-right isolate).
  if (metres > 0) return "\u2066+" + n + "\u2069 م";
  if (metres < 0) return "\u2066\u2212" + n + "\u2069 م";
  return "0 م";
}

std::string daily_status_line(const daily::State& state, const std::string& today) {
  // With another last_day the stored best is not today's, so the reward is shown instead.
  if (state.last_day != today) return "جائزة أول جولة اليوم  " + std::to_string(daily::FIRST_RUN_GOLD);
  std::string line = "أفضل اليوم  " + format_number(state.best);
  const int64_t streak = daily::live_streak(state, today);
  if (streak > 1) line += "  ·  " + std::to_string(streak) + " أيام متتالية";
  return line;
}

std::string shared_button_text(bool is_link) {
  return is_link ? "نُسخ الرابط: أرسله لصديق" : "نُسخ الرمز: يلصقه صديقك في الردهة";
}

}  // namespace game
