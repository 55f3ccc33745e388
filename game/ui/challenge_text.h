#pragma once
// The wording of the daily track and of races: the hall's daily line, the HUD's gap to
// the ghost, and what the player reads when a run is handed out.

#include <cstdint>
#include <string>

#include "game/data/daily.h"

namespace game {

// "+12 م" ahead of the ghost, "−30 م" behind it, "0 م" level.
std::string ghost_gap_text(int metres);
// Under the hall's daily button: the first run's reward while today is unplayed, else
// the day's best, with the streak once it counts more than one day.
std::string daily_status_line(const daily::State& state, const std::string& today);
// The result's share button once the run was copied: a link (the web) or a code (the
// desktop) a friend races from.
std::string shared_button_text(bool is_link);

}  // namespace game
