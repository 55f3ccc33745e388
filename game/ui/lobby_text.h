#pragma once
// The interface layer's wording and number rules, kept apart from the screens so they
// read as plain data: the number format, what a kiosk's prompt opens, the hero plate's
// two lines, a shop card's state, a mission row's progress, the missions a run moved on,
// and the chest panel's lines.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "game/data/game_data.h"

namespace game {

// Digits grouped by three with commas: 0 -> "0", 1000 -> "1,000".
std::string format_number(int64_t v);

// What a kiosk's prompt opens: the shop tab of the same id, the missions for the mission
// board, nothing yet for any other kiosk.
enum class KioskOpens { ShopTab, Missions, Nothing };
KioskOpens kiosk_opens(const Catalog& catalog, const std::string& kiosk_id);

struct HeroPlateLines {
  std::string name;
  std::string sub;
};
// The equipped character's name and the first clause of its description.
HeroPlateLines hero_plate_lines(const GameData& data);
// The description up to its first Arabic comma (the whole text when it has none).
std::string first_clause(const std::string& desc);

// What a shop card shows under its art.
enum class CardStatus { InUse, Owned, Mission, ForSale };
struct CardState {
  CardStatus status = CardStatus::ForSale;
  bool equipped = false;
  std::string button_text;
  std::string button_kind;  // "ghost" or "primary"
  bool button_enabled = true;
  std::string status_text;  // "" for the price row
  int64_t price = 0;
  // For sale: whether the purse pays for it now, and what it lacks when not.
  bool affordable = true;
  int64_t short_by = 0;
};
CardState card_state(const GameData& data, const std::string& cat, const std::string& id, const Record& item);


// A mission row's numbers: progress cut at the goal, and the bar's fill fraction.
struct MissionProgress {
  int64_t shown = 0;
  int64_t goal = 1;
  float fraction = 0.0f;
  std::string text;  // "p / goal"
};
MissionProgress mission_progress(int64_t progress, int64_t goal);

// A mission the last run moved on: its progress before and after (both cut at the
// goal), and whether the run finished it.
struct MissionStep {
  std::string id, text;
  int64_t before = 0, after = 0, goal = 1;
  bool completed = false;
};
// The missions whose progress grew since `before` (the profile's missions as a run
// began), in catalogue order; missions already done before are left out.
std::vector<MissionStep> missions_moved(const GameData& data, const OrderedMap<MissionState>& before);

// Chest panel lines.
std::string chest_tier_title(const std::string& tier);
// The tier the panel names when none is given: the rarest the player holds.
std::string richest_chest_tier(const GameData& data);
std::string chest_counts_line(const GameData& data);
// "+75 ذهب", with "  +4 جوهرة" only when diamonds came too; "ما عندك صناديق" when empty.
std::string chest_reward_line(const Record& reward);

}  // namespace game
