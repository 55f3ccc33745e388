/*
 * Turns profile and catalogue data into the words, numbers and button states that the lobby's
 * widgets show. The functions keep no state and change nothing they are given: each reads its
 * arguments and returns a fresh string, enum or struct, so they can be called in any order.
 * Amounts that need grouping go through format_number(), while mission and chest counts are
 * printed plainly.
 */
#include "game/ui/lobby_text.h"

#include <algorithm>
#include <cstdio>

namespace game {

std::string format_number(int64_t v) {
  // Work on the magnitude as unsigned so the most negative value cannot overflow.
  const bool negative = v < 0;
  // Unsigned subtraction wraps by definition, so even -2^63 yields its magnitude 2^63, which
  // int64_t cannot hold.
  uint64_t magnitude = negative ? uint64_t(0) - uint64_t(v) : uint64_t(v);
  std::string digits = std::to_string(magnitude);
  std::string out;
  out.reserve(digits.size() + digits.size() / 3 + 1);
  if (negative) out += '-';
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes wherever the digits still to come are a multiple of three: 1234567 gets one
    // before the 2 and one before the 5. The i > 0 test keeps 123 from becoming ",123".
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

// The mission board is tested before the tabs. An empty id never matches a tab and ends as
// Nothing.
KioskOpens kiosk_opens(const Catalog& catalog, const std::string& kiosk_id) {
  if (kiosk_id == "missions") return KioskOpens::Missions;
  for (const Record& tab : catalog.SHOP_TABS)
    if (!kiosk_id.empty() && tab.text("id") == kiosk_id) return KioskOpens::ShopTab;
  return KioskOpens::Nothing;
}

std::string first_clause(const std::string& desc) {
  // The Arabic comma is two bytes in UTF-8, so it is searched for as a string; the cut falls just
  // before it.
  const size_t comma = desc.find("،");
  return comma == std::string::npos ? desc : desc.substr(0, comma);
}

HeroPlateLines hero_plate_lines(const GameData& data) {
  HeroPlateLines lines{"فيسكو", ""};
  const Table& chars = data.CHARACTERS;
  if (chars.empty()) return lines;
  // An equipped id missing from the table falls back to the first character; an empty table has
  // already returned the default name with no subtitle.
  const Record* entry = chars.find(data.equipped_id("characters"));
  if (!entry) entry = &chars.front().value;
  lines.name = entry->text("name", "فيسكو");
  lines.sub = first_clause(entry->text("desc"));
  return lines;
}

// Ownership decides first and returns early; otherwise the item is either earned through missions
// or sold for gold, with gold assumed when no currency is given.
CardState card_state(const GameData& data, const std::string& cat, const std::string& id, const Record& item) {
  CardState s;
  const bool owned = data.is_owned(cat, id);
  s.equipped = data.equipped_id(cat) == id;
  s.price = data.price_of(cat, id);
  if (owned) {
    s.status = s.equipped ? CardStatus::InUse : CardStatus::Owned;
    s.status_text = s.equipped ? "مستعمل" : "مملوك";
    s.button_text = s.equipped ? "مستعمل" : "استعمال";
    s.button_kind = "ghost";
    s.button_enabled = !s.equipped;
    return s;
  }
  if (item.text("currency", "gold") == "mission") {
    s.status = CardStatus::Mission;
    char buf[64];
    std::snprintf(buf, sizeof buf, "المهام %d/%lld", data.claimed_missions(),
                  static_cast<long long>(item.whole("mission_goal", 0)));
    s.status_text = buf;
    s.button_text = "مهام";
    s.button_kind = "ghost";
    s.button_enabled = false;
  } else {
    s.status = CardStatus::ForSale;
    // With a price of 500 and 320 gold, short_by is 180 and the button turns "ghost" but stays
    // enabled.
    s.affordable = data.gold >= s.price;
    s.short_by = s.affordable ? 0 : s.price - data.gold;
    // Out of reach, the button says by how much instead of offering to buy.
    s.button_text = s.affordable ? "شراء" : "ينقصك " + format_number(s.short_by);
    s.button_kind = s.affordable ? "primary" : "ghost";
    s.button_enabled = true;
  }
  // A profile may name an item it never bought: it reads as in use but cannot be used.
  if (s.equipped) {
    // Only the button's text and enabled flag change; the status stays Mission or ForSale.
    s.button_text = "مستعمل";
    s.button_enabled = false;
  }
  return s;
}


// Progress 7 of 5 shows as "5 / 5" with a full bar. A goal of 0 is divided as 1, giving an empty
// bar, though the text still prints 0.
MissionProgress mission_progress(int64_t progress, int64_t goal) {
  MissionProgress m;
  m.goal = goal;
  m.shown = std::min(progress, goal);
  const double g = double(std::max<int64_t>(goal, 1));
  m.fraction = float(std::clamp(double(m.shown) / g, 0.0, 1.0));
  m.text = std::to_string(m.shown) + " / " + std::to_string(m.goal);
  return m;
}

std::vector<MissionStep> missions_moved(const GameData& data, const OrderedMap<MissionState>& before) {
  std::vector<MissionStep> out;
  for (const Record& def : data.MISSION_POOL) {
    const std::string id = def.text("id");
    const MissionState was = before.get(id);
    const MissionState now = data.missions.get(id);
    // Compares raw progress, before any cut at the goal.
    if (was.done || now.progress <= was.progress) continue;
    MissionStep s;
    s.id = id;
    s.text = def.text("text");
    s.goal = std::max<int64_t>(1, def.whole("goal"));
    s.before = std::min(was.progress, s.goal);
    s.after = std::min(now.progress, s.goal);
    // Either the done flag or reaching the goal counts. With a goal of 10, going from 4 to 12
    // gives before 4, after 10, completed.
    s.completed = now.done || now.progress >= s.goal;
    out.push_back(std::move(s));
  }
  return out;
}

std::string chest_tier_title(const std::string& tier) {
  if (tier == "normal") return "صندوق عادي";
  if (tier == "rare") return "صندوق نادر";
  if (tier == "legendary") return "صندوق أسطوري";
  return "صندوق";
}

// Falls through to "normal" even when the player holds no chest at all.
std::string richest_chest_tier(const GameData& data) {
  if (data.chest_count("legendary") > 0) return "legendary";
  if (data.chest_count("rare") > 0) return "rare";
  return "normal";
}

std::string chest_counts_line(const GameData& data) {
  return "عادي " + std::to_string(data.chest_count("normal")) + "   ·   نادر " +
         std::to_string(data.chest_count("rare")) + "   ·   أسطوري " +
         std::to_string(data.chest_count("legendary"));
}

std::string chest_reward_line(const Record& reward) {
  // An empty record stands for no chest opened; any other record prints its gold, even when that
  // is 0.
  if (reward.empty()) return "ما عندك صناديق";
  std::string line = "+";
  line += std::to_string(reward.whole("gold")) + " ذهب";
  const int64_t diamonds = reward.whole("diamonds");
  if (diamonds > 0) line += "  +" + std::to_string(diamonds) + " جوهرة";
  return line;
}

}  // namespace game
