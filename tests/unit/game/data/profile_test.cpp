/*
 * Tests GameData, the player's profile, through its public calls: buying, equipping, opening
 * chests, booking runs, claiming missions and choosing the map and quality. Tests that load or
 * save first create a ProfileDir, then load a profile, act on it and look at both the fields in
 * memory and the save file on disk. Several delete the file just before a call, so that its
 * presence afterwards shows whether that very call saved.
 */
#include <doctest/doctest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/random.h"
#include "engine/core/switches.h"
#include "game/data/game_data.h"
#include "tests/unit/game/data/profile_fixture.h"

using game::GameData;
using game::MissionState;
using game::Record;

TEST_CASE("a first start without a save gives a new player and writes nothing") {
  // The directory has to exist before the profile is loaded, because the fixture redirects the
  // user data path that loading reads. It also outlives the profile, being declared first.
  ProfileDir dir;
  GameData gd = loaded_profile();
  CHECK(gd.gold == 0);
  CHECK(gd.diamonds == 0);
  CHECK(gd.best_score == 0);
  CHECK(gd.runs == 0);
  CHECK(gd.owned.empty());
  CHECK(gd.chest_count("normal") == 1);
  CHECK(gd.chest_count("rare") == 0);
  CHECK(gd.chest_count("legendary") == 0);
  CHECK(gd.equipped.ids() == std::vector<std::string>{"character", "outfit", "dance", "train", "board", "map"});
  CHECK(gd.equipped_id("characters") == "rb_female_adult_01");
  CHECK(gd.item_name("characters", gd.equipped_id("characters")) == "أمينة");
  CHECK(gd.equipped_id("trains") == "blue");
  // The map slot is filled, but equipped_id() does not answer for maps; map_id() does.
  CHECK(gd.equipped_id("maps") == "");
  CHECK(gd.map_id() == "station_dusk");
  CHECK(gd.missions.ids() == std::vector<std::string>{"run500", "coins150", "chest2", "jump20", "trainroof"});
  for (const auto& m : gd.missions) CHECK(m.value == MissionState{});
  CHECK(gd.quality == "auto");
  CHECK_FALSE(dir.saved());
}

TEST_CASE("ownership and buying") {
  ProfileDir dir;
  GameData gd = loaded_profile();

  SUBCASE("free items are owned, priced ones are not until bought") {
    CHECK(gd.is_owned("trains", "blue"));
    CHECK(gd.is_owned("characters", "rb_male_adult_07"));
    CHECK_FALSE(gd.is_owned("trains", "red"));
    CHECK_FALSE(gd.is_owned("trains", "purple"));
    gd.owned["trains:purple"] = true;  // ids outside the table answer from `owned`
    CHECK(gd.is_owned("trains", "purple"));
  }

  SUBCASE("799 of 800 gold buys nothing and saves nothing") {
    // The price is 800, so 799 and 800 test both sides of the limit. A refused purchase must leave
    // gold, ownership and disk untouched.
    gd.gold = 799;
    CHECK_FALSE(gd.buy("outfits", "street"));
    CHECK(gd.gold == 799);
    CHECK_FALSE(gd.is_owned("outfits", "street"));
    CHECK_FALSE(dir.saved());

    gd.gold = 800;
    CHECK(gd.buy("outfits", "street"));
    CHECK(gd.gold == 0);
    CHECK(gd.owned.at("outfits:street"));
    CHECK(dir.saved());

    dir.forget_save();
    CHECK(gd.buy("outfits", "street"));  // already owned: nothing spent, nothing saved
    CHECK(gd.gold == 0);
    CHECK_FALSE(dir.saved());
  }

  SUBCASE("unknown ids and categories cannot be bought") {
    gd.gold = 1'000'000;
    CHECK_FALSE(gd.buy("trains", "purple"));
    // The map called night exists, as the map choice test shows, but maps are not sold through
    // buy().
    CHECK_FALSE(gd.buy("maps", "night"));
    CHECK(gd.gold == 1'000'000);
    CHECK_FALSE(dir.saved());
  }
}

TEST_CASE("equipping fills the category's slot and always saves") {
  ProfileDir dir;
  GameData gd = loaded_profile();
  struct Case {
    const char* cat;
    const char* slot;
  } cases[] = {{"characters", "character"}, {"outfits", "outfit"}, {"dances", "dance"},
               {"trains", "train"},         {"boards", "board"},   {"hats", "hat"}};
  for (const auto& c : cases) {
    CAPTURE(c.cat);
    dir.forget_save();
    // The ids are made up: equip() stores what it is given without looking it up in the item table
    // or asking whether it is owned.
    gd.equip(c.cat, "x_" + std::string(c.slot));
    CHECK(gd.equipped.get(c.slot) == "x_" + std::string(c.slot));
    CHECK(dir.saved());
  }
  CHECK(gd.equipped_id("trains") == "x_train");
  CHECK(gd.equipped_id("hats") == "");  // not one of the five categories
  dir.forget_save();
  gd.equip("trains", "x_train");  // the same id again still saves
  CHECK(dir.saved());
}

TEST_CASE("chests pay within their tier's bounds") {
  ProfileDir dir;
  GameData gd = loaded_profile();
  // A fixed seed makes the draws the same on every run, so the checks on the range ends cannot
  // fail by chance.
  vr::seed_random(20240611);
  struct Tier {
    const char* tier;
    int64_t gold_lo, gold_hi, dia_lo, dia_hi;
  } tiers[] = {{"normal", 60, 149, 0, 1}, {"rare", 180, 359, 1, 3}, {"legendary", 400, 799, 3, 7}};
  for (const auto& t : tiers) {
    CAPTURE(t.tier);
    constexpr int DRAWS = 2000;
    gd.chests.set(t.tier, DRAWS);
    // The minimums start above and the maximums below any payout, so the first draw replaces them
    // all.
    int64_t gmin = 1 << 30, gmax = -1, dmin = 1 << 30, dmax = -1, diamond_chests = 0;
    for (int i = 0; i < DRAWS; ++i) {
      const int64_t gold_before = gd.gold, dia_before = gd.diamonds;
      Record r = gd.open_chest(t.tier);
      REQUIRE(r.text("tier") == t.tier);
      // The fallback of -1 makes a missing field fail the balance checks below, since the balance
      // would have to drop by one.
      const int64_t g = r.whole("gold", -1), d = r.whole("diamonds", -1);
      CHECK(gd.gold - gold_before == g);
      CHECK(gd.diamonds - dia_before == d);
      gmin = std::min(gmin, g), gmax = std::max(gmax, g);
      dmin = std::min(dmin, d), dmax = std::max(dmax, d);
      diamond_chests += d > 0;
    }
    // Exactly as many chests were put in as were opened, so reaching zero shows that each opening
    // uses up one.
    CHECK(gd.chest_count(t.tier) == 0);
    // Over 2000 draws every end of each range turns up.
    CHECK(gmin == t.gold_lo);
    CHECK(gmax == t.gold_hi);
    CHECK(dmin == t.dia_lo);
    CHECK(dmax == t.dia_hi);
    if (std::string(t.tier) == "normal") {
      // With 2000 draws the bounds are 600 and 800, around an expected 700.
      CHECK(diamond_chests > DRAWS * 30 / 100);  // about 35 %
      CHECK(diamond_chests < DRAWS * 40 / 100);
    }
  }

  dir.forget_save();
  const int64_t gold = gd.gold;
  // The loop above opened every rare chest. An empty or unknown tier gives an empty record, pays
  // nothing and does not save.
  CHECK(gd.open_chest("rare").empty());  // none left
  CHECK(gd.open_chest("mythic").empty());
  CHECK(gd.gold == gold);
  CHECK(gd.chest_count("mythic") == 0);
  CHECK_FALSE(dir.saved());
}

TEST_CASE("missions progress across runs and are claimed once") {
  ProfileDir dir;
  GameData gd = loaded_profile();

  // The arguments after the score feed coins150, chest2, run500 and jump20 in that order; an
  // optional sixth feeds trainroof.
  gd.record_run(100, 20, 1, 300.9, 4);
  CHECK(gd.missions.get("run500") == MissionState{300, false, false});
  // Metres are cut to whole numbers for each run before they are added: 300.9 and 300.2 give 300 +
  // 300 = 600, not 601.
  gd.record_run(100, 20, 1, 300.2, 4);
  CHECK(gd.missions.get("run500") == MissionState{600, true, false});  // not capped at the goal
  CHECK(gd.missions.get("coins150").progress == 40);
  CHECK(gd.missions.get("chest2") == MissionState{2, true, false});
  CHECK(gd.missions.get("jump20").progress == 8);

  gd.add_progress("run500", 50);  // done missions no longer move
  CHECK(gd.missions.get("run500").progress == 600);
  gd.add_progress("nope", 50);
  CHECK_FALSE(gd.missions.has("nope"));

  dir.forget_save();
  CHECK_FALSE(gd.claim_mission("coins150"));  // not done
  CHECK_FALSE(gd.claim_mission("nope"));
  CHECK_FALSE(dir.saved());
  // Claiming pays the reward and saves at once. The claimed flag then blocks a second payout, so
  // the diamonds stay at 15.
  CHECK(gd.claim_mission("run500"));
  CHECK(gd.diamonds == 15);
  CHECK(dir.saved());
  CHECK_FALSE(gd.claim_mission("run500"));
  CHECK(gd.diamonds == 15);
  CHECK(gd.claim_mission("chest2"));
  CHECK(gd.claimed_missions() == 2);
}

TEST_CASE("booking a run: best score, roof metres and a save") {
  ProfileDir dir;
  GameData gd = loaded_profile();
  gd.best_score = 500;
  gd.record_run(500, 0, 0, 0.0, 0);  // equal to the best: unchanged, still saved
  CHECK(gd.best_score == 500);
  CHECK(dir.saved());
  gd.record_run(501, 0, 0, 0.0, 0);
  CHECK(gd.best_score == 501);
  gd.record_run(10, 0, 0, -5.0, 0, 30.7);  // a nonsense distance counts nothing
  CHECK(gd.missions.get("run500").progress == 0);
  // Each distance is judged by itself: the negative run distance is dropped while 30.7 roof metres
  // from the same call count as 30.
  CHECK(gd.missions.get("trainroof") == MissionState{30, true, false});
  // Converting NaN to an integer is undefined in C++, so it has to be caught before the
  // conversion.
  gd.record_run(10, 0, 0, std::nan(""), 0);
  CHECK(gd.missions.get("run500").progress == 0);
}

TEST_CASE("map choice: the forced map, then the map slot, then the first map") {
  ProfileDir dir;
  GameData gd = loaded_profile();
  struct Case {
    const char* forced;  // nullptr: none
    const char* slot;
    const char* map;
  } cases[] = {
      {nullptr, "station_dusk", "station_dusk"}, {nullptr, "desert", "desert"},
      {nullptr, "atlantis", "station_dusk"},     {"night", "desert", "night"},
      {"atlantis", "desert", "desert"},          {"", "daylight", "daylight"},
  };
  // An unknown name is skipped and the next source is tried: forced atlantis with desert in the
  // slot gives desert, while atlantis in the slot alone gives station_dusk. An empty forced map
  // counts as none.
  for (const auto& c : cases) {
    CAPTURE(c.forced);
    CAPTURE(c.slot);
    gd.forced_map = c.forced ? c.forced : "";
    gd.equipped.set("map", c.slot);
    CHECK(gd.map_id() == c.map);
    CHECK(gd.map_params().text("name") == gd.MAPS.find(c.map)->text("name"));
  }
}

TEST_CASE("quality flags") {
  // Nothing is loaded or saved here, so a plain object without a ProfileDir is enough.
  GameData gd;
  gd.quality = "low";
  CHECK(gd.low_quality());
  CHECK_FALSE(gd.shadows_enabled());
  // At the two fixed levels the soft shadow is on exactly where the full shadows are off.
  CHECK(gd.soft_shadow_enabled());
  gd.quality = "high";
  CHECK_FALSE(gd.low_quality());
  CHECK(gd.shadows_enabled());
  CHECK_FALSE(gd.soft_shadow_enabled());
  gd.quality = "auto";
  // Under auto the device decides, so the expected value is asked from the platform and the test
  // holds on phones and desktops alike.
  CHECK(gd.low_quality() == vr::is_mobile());
  CHECK(gd.shadows_enabled() == !gd.low_quality());
}

TEST_CASE("sums stay within the whole-number range") {
  CHECK(game::add_whole(game::MAX_WHOLE, 1) == game::MAX_WHOLE);
  CHECK(game::add_whole(-game::MAX_WHOLE, -5) == -game::MAX_WHOLE);
  // A plain sum of these two would overflow int64_t, which is undefined, so the limit has to be
  // applied without first adding them.
  CHECK(game::add_whole(INT64_MAX, INT64_MAX) == game::MAX_WHOLE);
  CHECK(game::add_whole(2, 3) == 5);
}
