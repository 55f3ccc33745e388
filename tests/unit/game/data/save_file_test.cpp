/*
 * Tests how a profile is written to disk and read back: the exact text of the file, the round
 * trip, and the rules for odd, partial or damaged saves. Most tests write a save into a
 * ProfileDir, load a fresh profile from it and compare fields. Others break the writing itself,
 * with a leftover temporary file or a limit on file size, to show that the last good save
 * survives. One compares the two ways of reading, from text and from a parsed tree, which must
 * agree.
 */
#include <doctest/doctest.h>

#include <filesystem>
#include <functional>

#include "engine/core/files.h"
#include "game/data/game_data.h"
#include "tests/unit/game/data/profile_fixture.h"

using game::GameData;
using game::MissionState;

namespace {

// Builds a profile in which nearly every saved part differs from a new player's, so that a field
// lost on the way shows up. It starts with a load, so the caller must already hold a ProfileDir.
GameData fixed_profile() {
  GameData gd = loaded_profile();
  gd.gold = 1250;
  gd.diamonds = 7;
  gd.best_score = 9001;
  gd.runs = 3;
  gd.owned["trains:red"] = true;
  gd.chests.set("rare", 2);
  gd.equipped.set("train", "red");
  gd.equipped.set("character", "lina");
  gd.missions.set("run500", MissionState{600, true, true});
  // A negative progress is unusual but has to survive saving and loading unchanged.
  gd.missions.set("jump20", MissionState{-4, false, false});
  gd.quality = "low";  // never saved
  gd.settings.sound = false;
  gd.settings.show_fps = true;
  // This is the stored choice, separate from gd.quality above; the file carries medium, not low.
  gd.settings.quality = "medium";
  return gd;
}

// Compares the saved parts field by field so that a failure names the one that differs. The
// working quality is left out because it is not stored. A newly saved field has to be added here
// as well, or the round trip would pass without looking at it.
void check_same_profile(const GameData& a, const GameData& b) {
  CHECK(a.gold == b.gold);
  CHECK(a.diamonds == b.diamonds);
  CHECK(a.best_score == b.best_score);
  CHECK(a.runs == b.runs);
  CHECK(a.owned == b.owned);
  CHECK(a.chests == b.chests);
  CHECK(a.equipped == b.equipped);
  CHECK(a.missions == b.missions);
  CHECK(a.settings == b.settings);
}

}  // namespace

TEST_CASE("the save file is one sorted line of whole numbers") {
  ProfileDir dir;
  GameData gd = fixed_profile();
  REQUIRE(gd.save_game());
  // The text is compared byte for byte, so a new field, a changed default or a different number
  // format shows up here. Keys are in alphabetical order at every level, even for missions, which
  // are kept in pool order in memory. The volumes are the exception to whole numbers and keep
  // their decimal point, as in 1.0.
  CHECK(dir.read_save() ==
        R"({"best_score":9001,"chests":{"legendary":0,"normal":1,"rare":2},"diamonds":7,)"
        R"("equipped":{"board":"none","character":"lina","dance":"victory","map":"station_dusk","outfit":"default","train":"red"},)"
        R"("gold":1250,"missions":{"chest2":{"claimed":false,"done":false,"progress":0},)"
        R"("coins150":{"claimed":false,"done":false,"progress":0},"jump20":{"claimed":false,"done":false,"progress":-4},)"
        R"("run500":{"claimed":true,"done":true,"progress":600},"trainroof":{"claimed":false,"done":false,"progress":0}},)"
        R"("owned":{"trains:red":true},"runs":3,)"
        R"("settings":{"dynamic_resolution":true,"effects_volume":1.0,"music_volume":0.7,"quality":"medium",)"
        R"("shadows":true,"show_fps":true,"sound":false},)"
        R"("version":1})");
}

TEST_CASE("save then load gives the same profile") {
  ProfileDir dir;
  GameData before = fixed_profile();
  REQUIRE(before.save_game());
  const std::string text = dir.read_save();
  // Loads from the same directory, so this profile comes from the file just written.
  GameData after = loaded_profile();
  check_same_profile(before, after);
  CHECK(after.quality == "auto");
  CHECK(dir.read_save() == text);  // loading never writes
}

TEST_CASE("loading rules") {
  struct Case {
    const char* name;
    const char* save;
    std::function<void(const GameData&)> check;
  };
  // The reference new player is made inside a lambda so that its directory is gone before the
  // cases create theirs. The fixture's destructor resets the data path, so a later end would pull
  // the path away from a directory still in use.
  const GameData fresh = [] {
    ProfileDir d;
    return loaded_profile();
  }();
  auto is_new_player = [&](const GameData& gd) { check_same_profile(gd, fresh); };

  const Case cases[] = {
      {"no object: not JSON", "{\"gold\": 5", is_new_player},
      {"no object: an array", "[1, 2, 3]", is_new_player},
      {"no object: a string", "\"gold\"", is_new_player},
      {"no object: null", "null", is_new_player},
      {"no object: empty file", "", is_new_player},
      {"no object: binary", "\x89PNG\r\n\x1a\n\0\0", is_new_player},
      {"an empty object", "{}", is_new_player},
      {"numbers in any form",
       R"({"runs": 1e3, "diamonds": 12.9, "best_score": -0.5, "gold": 40.0})",
       [](const GameData& gd) {
         // Numbers may be written in any JSON form and are cut toward zero: 1e3 is 1000, 12.9 is
         // 12 and -0.5 is 0.
         CHECK(gd.runs == 1000);
         CHECK(gd.diamonds == 12);
         CHECK(gd.best_score == 0);
         CHECK(gd.gold == 40);
       }},
      {"numbers beyond the range are clamped",
       R"({"gold": 1e300, "diamonds": -1e300, "runs": 18446744073709551615, "best_score": -9223372036854775808})",
       [](const GameData& gd) {
         // The limits are the same on both sides of zero. The inputs for runs and best_score are
         // the largest unsigned and the smallest signed 64-bit values, so neither may wrap around
         // while being converted.
         CHECK(gd.gold == game::MAX_WHOLE);
         CHECK(gd.diamonds == -game::MAX_WHOLE);
         CHECK(gd.runs == game::MAX_WHOLE);
         CHECK(gd.best_score == -game::MAX_WHOLE);
       }},
      {"owned holds only true flags", R"({"owned": {"trains:red": true, "boards:wood": false}})",
       [](const GameData& gd) { CHECK(gd.owned == std::unordered_map<std::string, bool>{{"trains:red", true}}); }},
      {"owned replaces whole", R"({"owned": {"trains:red": true, "hats:top": true, "boards:wood": false}})",
       [](const GameData& gd) {
         // An entry stored as false is dropped instead of being kept as a false flag, so the map
         // holds nothing but owned items.
         CHECK(gd.owned == std::unordered_map<std::string, bool>{{"hats:top", true}, {"trains:red", true}});
         CHECK(gd.is_owned("trains", "red"));
         CHECK_FALSE(gd.is_owned("boards", "wood"));
       }},
      {"chests: known tiers only, absent ones kept", R"({"chests": {"legendary": 2, "epic": 5}})",
       [](const GameData& gd) {
         CHECK(gd.chests.ids() == std::vector<std::string>{"normal", "rare", "legendary"});
         // The new player's single normal chest remains because the save does not mention that
         // tier, while the unknown epic tier is dropped.
         CHECK(gd.chest_count("normal") == 1);
         CHECK(gd.chest_count("legendary") == 2);
         CHECK(gd.chest_count("epic") == 0);
       }},
      {"equipped: partial, extra slots ignored, unknown character kept",
       R"({"equipped": {"board": "wood", "hat": "top", "character": "retired_hero"}})",
       [](const GameData& gd) {
         // The save names no train, so that slot keeps its default.
         CHECK(gd.equipped_id("trains") == "blue");
         CHECK(gd.equipped_id("boards") == "wood");
         CHECK(gd.equipped_id("characters") == "retired_hero");
         CHECK_FALSE(gd.equipped.has("hat"));
       }},
      {"missions: only those stored, no roll", R"({"missions": {"run500": {"progress": 730, "done": true}}})",
       [](const GameData& gd) {
         // A stored mission list replaces the default five instead of being merged into them. The
         // absent claimed flag reads as false.
         CHECK(gd.missions.ids() == std::vector<std::string>{"run500"});
         CHECK(gd.missions.get("run500") == MissionState{730, true, false});
       }},
      {"missions: any id, in pool order first",
       R"({"missions": {"zzz": {"done": true}, "jump20": {"progress": 3}, "run500": {}}})",
       [](const GameData& gd) {
         // The file lists zzz, jump20, run500. Known missions come out in pool order and the
         // unknown id follows them; run500 is stored as an empty object and still counts as
         // present.
         CHECK(gd.missions.ids() == std::vector<std::string>{"run500", "jump20", "zzz"});
         CHECK(gd.missions.get("zzz") == MissionState{0, true, false});
       }},
      {"missions: an empty object rolls", R"({"missions": {}})",
       [&](const GameData& gd) { CHECK(gd.missions == fresh.missions); }},
  };
  for (const auto& c : cases) {
    CAPTURE(c.name);
    // Each case gets its own directory, and the save must be in place before the profile is
    // loaded.
    ProfileDir dir;
    dir.write_save(c.save);
    GameData gd = loaded_profile();
    c.check(gd);
  }
}

TEST_CASE("missions a save left out never progress and cannot be claimed") {
  ProfileDir dir;
  dir.write_save(R"({"missions":{"run500":{"progress":0}}})");
  GameData gd = loaded_profile();
  // The coins, chests and jumps here are well past what the missing missions ask for, so any that
  // were quietly added back would show up as progress.
  gd.record_run(0, 500, 5, 200.0, 50);
  CHECK(gd.missions.size() == 1);
  CHECK(gd.missions.get("run500").progress == 200);
  CHECK_FALSE(gd.claim_mission("coins150"));
  CHECK(gd.diamonds == 0);
}

TEST_CASE("an interrupted save leaves the previous one loadable") {
  ProfileDir dir;
  GameData gd = loaded_profile();
  gd.gold = 10;
  REQUIRE(gd.save_game());

  // A crash between writing and renaming leaves a partial temporary file behind.
  const std::string leftover = vr::AtomicWriter::temp_prefix(dir.save_path()) + "1234-0-0";
  // The leftover holds a different amount of gold and stops in the middle of a word, so loading 10
  // shows that it was not mistaken for the save.
  vr::write_file_atomic(leftover, R"({"gold":99,"chests":{"nor)");
  CHECK(loaded_profile().gold == 10);
  CHECK_FALSE(vr::file_exists(leftover));  // the next start clears it

  // The first profile is still in memory and can go on saving after another was loaded from the
  // same directory.
  gd.gold = 20;
  REQUIRE(gd.save_game());
  CHECK(loaded_profile().gold == 20);
}

TEST_CASE("a save that cannot be written keeps the old file, tells the player once and retries") {
  ProfileDir dir;
  GameData gd = loaded_profile();
  gd.gold = 10;
  REQUIRE(gd.save_game());
  CHECK_FALSE(gd.take_save_failed_notice());
  {
    // A file-size limit makes every write fail, even as root (a full disk, in effect).
    FileSizeLimit limit(8);
    // A save is far longer than eight bytes, so each write fails. The limit ends with this block,
    // before the saves further down that have to succeed.
    gd.gold = 20;
    CHECK_FALSE(gd.save_game());
    gd.equip("trains", "red");  // fails again: the game goes on
    CHECK(gd.equipped_id("trains") == "red");
    // Two saves have failed by now, yet there is one notice to take; taking it clears it.
    CHECK(gd.take_save_failed_notice());
    CHECK_FALSE(gd.take_save_failed_notice());  // once, not at every change
    // Failed saves leave no file of theirs behind.
    for (const auto& e : std::filesystem::directory_iterator(dir.dir))
      CHECK_MESSAGE(e.path().filename().string().find(".tmp-") == std::string::npos, e.path().string());
  }
  // Memory says 20 gold and a red train, but the file still holds the last save that worked.
  CHECK(loaded_profile().gold == 10);
  gd.gold = 30;  // the next change saves again
  REQUIRE(gd.save_game());
  // A save that succeeds raises no new notice.
  CHECK_FALSE(gd.take_save_failed_notice());
  CHECK(loaded_profile().gold == 30);
}

TEST_CASE("missions read from the file match those read from a parsed tree") {
  // The loader streams the missions; apply_save_object reads a tree. Same rules, down to
  // values of the wrong type (counted as absent, the way a newer version's save is read).
  const char* texts[] = {
      R"({"missions": {"run500": {"progress": 7, "done": true, "claimed": "x"}, "b": 5, "a": {"progress": [1, {"x": 2}]}}})",
      R"({"missions": {"zz": {"done": true, "done": 4}, "zz": {"progress": 2.9}, "jump20": {"claimed": true, "n": {"done": true}}}})",
      R"({"missions": {"x": [ {"progress": 3} ], "y": {}}, "gold": 3})",
      R"({"missions": {"x": {"progress": 1}}, "missions": 5})",
      R"({"missions": 5, "missions": {"x": {"progress": 1e300}}})",
      R"({"missions": {"q": null, "r": "s"}})",
      R"({"missions": {}, "gold": {"missions": {"a": {}}}})",
      R"({"owned": {"missions": true}, "missions": {"coins150": {"progress": -1e300, "done": false}}})",
  };
  // The texts aim at places where a streaming reader could drift from a tree: repeated keys,
  // values of the wrong type, and the word missions nested under gold or owned, where it must not
  // be taken for the top-level list.
  for (const char* text : texts) {
    CAPTURE(text);
    // Both profiles are filled directly from the text, without load_game(), so no directory is
    // needed.
    GameData streamed;
    REQUIRE(streamed.apply_save_text(text));
    GameData tree;
    tree.apply_save_object(*vr::parse_json(text));
    CHECK(streamed.missions == tree.missions);
    CHECK(streamed.gold == tree.gold);
    CHECK(streamed.owned == tree.owned);
  }
}

TEST_CASE("settings: a save without them loads the defaults, and unknown fields and levels are ignored") {
  const game::Settings defaults;
  struct Case {
    const char* save;
    game::Settings want;
  };
  // Each expected value starts from the defaults and changes only what its save sets, so the
  // comparison also shows that the other settings were left alone. Here the unknown volume key
  // must have no effect.
  game::Settings quiet;
  quiet.sound = false;
  game::Settings low;
  low.quality = "low";
  low.dynamic_resolution = false;
  game::Settings soft;
  soft.music_volume = 0.25;
  // The save writes this volume as a plain 0, so a whole number has to be accepted where a
  // fraction is usual.
  soft.effects_volume = 0.0;
  game::Settings loudest;
  // A volume outside the range goes to the nearest end, not back to the default: 7 becomes 1.0,
  // and -2.5 becomes 0.0 below.
  loudest.music_volume = 1.0;
  game::Settings silent_music;
  silent_music.music_volume = 0.0;
  const Case cases[] = {
      // a save written before settings existed
      {R"({"best_score":10,"gold":5,"runs":1,"equipped":{"train":"red"}})", defaults},
      {R"({"settings":{"sound":false,"volume":3}})", quiet},
      // a quality level that was measured, and one this version does not know
      {R"({"settings":{"quality":"low","dynamic_resolution":false}})", low},
      {R"({"settings":{"quality":"ultra"}})", defaults},
      // volumes: kept when they are numbers, brought into 0 ... 1
      {R"({"settings":{"music_volume":0.25,"effects_volume":0}})", soft},
      {R"({"settings":{"music_volume":7}})", loudest},
      {R"({"settings":{"music_volume":-2.5}})", silent_music},
  };
  for (const Case& c : cases) {
    CAPTURE(c.save);
    ProfileDir dir;
    dir.write_save(c.save);
    GameData gd = loaded_profile();
    // Comparing the whole struct includes the quality level, where the unknown name ultra leaves
    // the default in place.
    CHECK(gd.settings == c.want);
  }
}

TEST_CASE("switching shadows off in the settings turns them off whatever the device") {
  ProfileDir dir;
  GameData gd = loaded_profile();
  gd.quality = "high";
  // Checked before the switch is touched, so that the change below can only come from the setting.
  // Shadows need both a quality level that allows them and the player's consent.
  CHECK(gd.shadows_enabled());
  gd.settings.shadows = false;
  CHECK_FALSE(gd.shadows_enabled());
}
