/*
 * Applies the rules that change a profile: buying, equipping, chests, missions and booked runs.
 * Buying, opening and claiming look up their entry, refuse before anything changes, then update
 * the fields and call save_game last, so that the finished state is what gets saved. add_progress
 * leaves saving to its caller, which lets record_run make several updates and save once. The map
 * and the quality are worked out afresh at each call.
 */
#include "game/data/game_data.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"
#include "engine/core/switches.h"

namespace game {

int64_t clamp_whole(int64_t v) { return std::clamp(v, -MAX_WHOLE, MAX_WHOLE); }

int64_t add_whole(int64_t a, int64_t b) {
  // Both within int64 after clamping, so the sum cannot overflow.
  return clamp_whole(clamp_whole(a) + clamp_whole(b));
}

namespace {

// Distances arrive in metres as reals; missions count whole metres.
int64_t whole_metres(double metres) {
  if (!(metres > 0.0)) return 0;  // also NaN
  // Tested before the cast, because a double too large for int64 has no defined conversion.
  if (metres >= static_cast<double>(MAX_WHOLE)) return MAX_WHOLE;
  return static_cast<int64_t>(metres);
}

}  // namespace

// The Catalog base is constructed first, so _new_player can already read its tables.
GameData::GameData() { _new_player(); }

void GameData::_new_player() {
  gold = diamonds = best_score = runs = 0;
  owned.clear();
  chests.clear();
  equipped.clear();
  missions.clear();
  settings = Settings{};
  chests.set("normal", 1);
  chests.set("rare", 0);
  chests.set("legendary", 0);
  equipped.set("character", "");
  equipped.set("outfit", "default");
  equipped.set("dance", "victory");
  equipped.set("train", "blue");
  equipped.set("board", "none");
  equipped.set("map", "station_dusk");
  if (!CHARACTERS.has(equipped.get("character")) && !RB_CAST.empty()) {
    equipped.set("character", RB_CAST.front().id);
  }
}

bool GameData::is_owned(const std::string& cat, const std::string& id) const {
  if (const Record* item = table(cat).find(id)) {
    if (item->text("currency", "gold") == "mission") {
      // Mission items are decided here alone, so an entry in owned cannot unlock them. With a
      // mission_goal of 5, the fifth claim does.
      return claimed_missions() >= item->whole("mission_goal", 99);
    }
    if (item->whole("price", 0) == 0) return true;
  }
  // Also reached for an id the table lacks, so a stored purchase still counts.
  auto it = owned.find(cat + ":" + id);
  return it != owned.end() && it->second;
}

bool GameData::buy(const std::string& cat, const std::string& id) {
  const Record* item = table(cat).find(id);
  if (!item) return false;
  // Comes before the price, so buying an owned or free item again costs nothing.
  if (is_owned(cat, id)) return true;
  const std::string currency = item->text("currency", "gold");
  if (currency == "mission") return false;
  const int64_t price = item->whole("price", 0);
  // A reference, so the subtraction below changes the profile's own field. Any currency but
  // "diamond" and "mission" is paid in gold.
  int64_t& purse = currency == "diamond" ? diamonds : gold;
  if (purse < price) return false;
  purse = add_whole(purse, -price);
  owned[cat + ":" + id] = true;
  save_game();
  return true;
}

std::string GameData::slot_of(const std::string& cat) {
  if (!cat.empty() && cat.back() == 's') return cat.substr(0, cat.size() - 1);
  return cat;
}

void GameData::equip(const std::string& cat, const std::string& id) {
  equipped.set(slot_of(cat), id);
  save_game();
}

std::string GameData::equipped_id(const std::string& cat) const {
  if (cat != "characters" && cat != "outfits" && cat != "dances" && cat != "trains" && cat != "boards") return "";
  return equipped.get(slot_of(cat));
}

int64_t GameData::chest_count(const std::string& tier) const { return chests.get(tier, 0); }

Record GameData::open_chest(const std::string& tier) {
  // The pointer leads to the stored count, which the decrement below changes. An unknown tier is
  // refused without gaining an entry.
  int64_t* count = chests.find(tier);
  if (!count || *count <= 0) return Record();
  *count -= 1;
  int64_t gold_won = 0;
  int64_t diamonds_won = 0;
  // Gold is drawn before diamonds.
  if (tier == "legendary") {
    gold_won = 400 + vr::randi(400);
    diamonds_won = 3 + vr::randi(5);
  } else if (tier == "rare") {
    gold_won = 180 + vr::randi(180);
    diamonds_won = 1 + vr::randi(3);
  } else {
    gold_won = 60 + vr::randi(90);
    diamonds_won = vr::randi(100) < 35 ? 1 : 0;
  }
  gold = add_whole(gold, gold_won);
  diamonds = add_whole(diamonds, diamonds_won);
  save_game();
  return Record{{"gold", gold_won}, {"diamonds", diamonds_won}, {"tier", tier}};
}

// Counted from the mission states at each call, so a claim changes what is_owned answers without
// further bookkeeping.
int GameData::claimed_missions() const {
  int n = 0;
  for (const auto& m : missions) n += m.value.claimed ? 1 : 0;
  return n;
}

void GameData::add_progress(const std::string& mid, int64_t amount) {
  MissionState* m = missions.find(mid);
  // Progress freezes once done: with a goal of 150, adding 30 to 140 leaves 170, and later runs
  // add nothing.
  if (!m || m->done) return;
  m->progress = add_whole(m->progress, amount);
  // A mission the pool no longer knows has no goal and never completes.
  const Value* goal = mission_def(mid).find("goal");
  if (goal && goal->is_number() && m->progress >= goal->whole()) m->done = true;
}

bool GameData::claim_mission(const std::string& mid) {
  MissionState* m = missions.find(mid);
  if (!m || !m->done || m->claimed) return false;
  // The flag blocks a second payment, and claimed_missions counts it.
  m->claimed = true;
  diamonds = add_whole(diamonds, mission_def(mid).whole("reward", 0));
  save_game();
  return true;
}

void GameData::record_run(int64_t score, int64_t coins_got, int64_t chests_got, double distance, int64_t jumps,
                          double roof_distance) {
  // An id without a stored state is skipped by add_progress, so these ids must match those in
  // MISSION_POOL for progress to count.
  add_progress("run500", whole_metres(distance));
  add_progress("coins150", coins_got);
  add_progress("chest2", chests_got);
  add_progress("jump20", jumps);
  add_progress("trainroof", whole_metres(roof_distance));
  if (score > best_score) best_score = clamp_whole(score);
  save_game();
}

// Replaces every state with a fresh one in pool order, so earlier progress and claims are lost.
void GameData::_roll_missions() {
  missions.clear();
  for (const Record& def : MISSION_POOL) missions.set(def.text("id"), MissionState{});
}

std::string GameData::map_id() const {
  // Each candidate must exist in MAPS, so an unknown id falls through to the next choice.
  if (!forced_map.empty() && MAPS.has(forced_map)) return forced_map;
  if (!track_map.empty() && MAPS.has(track_map)) return track_map;
  const std::string slot = equipped.get("map");
  if (MAPS.has(slot)) return slot;
  return MAPS.empty() ? std::string("station_dusk") : MAPS.front().id;
}

const Record& GameData::map_params() const {
  // The result refers into MAPS, not to a copy, so it must not be held across changes to that
  // table.
  const Record* theme = MAPS.find(map_id());
  return theme ? *theme : Record::empty_record();
}

bool GameData::low_quality() const {
  // Any text other than "low" and "high" acts as "auto".
  if (quality == "low") return true;
  if (quality == "high") return false;
  return vr::is_mobile();
}

void GameData::change_settings(const Settings& changed) {
  // Replaces all settings at once, so a caller changing one must pass the others along.
  settings = changed;
  save_game();
}

}  // namespace game
