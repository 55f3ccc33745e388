// Saves the game will not take as they are: a field of the wrong type, a newer version's
// file, files built to cost far more than their size, and things that are not files at
// all. None of them is destroyed, none costs more than a few times its size, and each
// is said in one line.

#include <doctest/doctest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <fstream>
#include <vector>

#include "engine/core/files.h"
#include "game/data/game_data.h"
#include "tests/support/test_support.h"
#include "tests/unit/game/data/profile_fixture.h"

using game::GameData;
namespace fs = std::filesystem;

namespace {

size_t lines_in(const std::string& text) { return static_cast<size_t>(std::count(text.begin(), text.end(), '\n')); }

// A profile saved twice, so that the backup holds 10 gold and the save 20.
void two_saves(const ProfileDir&) {
  GameData gd = loaded_profile();
  gd.gold = 10;
  REQUIRE(gd.save_game());
  gd.gold = 20;
  REQUIRE(gd.save_game());
}

}  // namespace

TEST_CASE("a save with a field of the wrong type is kept aside byte for byte, and the backup loaded") {
  const char* saves[][2] = {
      {R"({"gold":"100","runs":12})", "gold"},
      {R"({"runs":null})", "runs"},
      {R"({"owned":["trains:red"]})", "owned"},
      {R"({"owned":{"trains:red":"yes"}})", "owned.trains:red"},
      {R"({"chests":{"rare":[1]}})", "chests.rare"},
      {R"({"equipped":{"train":5}})", "equipped.train"},
      {R"({"missions":{"run500":5}})", "missions.run500"},
      {R"({"missions":{"run500":{"progress":"7"}}})", "missions.run500.progress"},
      {R"({"missions":{"run500":{"done":1,"progress":3}}})", "missions.run500.done"},
      {R"({"missions":[1]})", "missions"},
      {R"({"settings":"loud"})", "settings"},
      {R"({"settings":{"sound":"off"}})", "settings.sound"},
      {R"({"settings":{"music_volume":"loud"}})", "settings.music_volume"},
      {R"({"version":"2"})", "version"},
      {R"({"daily":{"streak":"3"}})", "daily.streak"},
      {R"({"ghosts":{"best":1}})", "ghosts"},
      {R"({"ghosts":[{"run":7,"score":5,"track":"best"}]})", "ghosts.0.run"},
  };
  for (const auto& [text, field] : saves) {
    const std::string save = text;
    CAPTURE(save);
    ProfileDir dir;
    two_saves(dir);
    write_raw(dir.save_path(), text);
    GameData gd;
    const std::string said = vr_test::stderr_of([&] { gd.load_game(); });
    CHECK(gd.gold == 10);  // the backup
    CHECK(lines_in(said) == 1);
    CHECK_MESSAGE(said.find(std::string("\"") + field + "\" has the wrong type") != std::string::npos, said);
    const auto bad = files_starting(dir.dir, std::string(GameData::SAVE_FILE) + ".bad-");
    REQUIRE(bad.size() == 1);
    gd.record_run(5, 0, 0, 10.0, 0);
    gd.record_run(6, 0, 0, 10.0, 0);
    CHECK(vr::read_file(bad[0]).value_or("") == text);
  }
  // Unknown keys, a later version's additions, may hold anything.
  ProfileDir dir;
  dir.write_save(R"({"gold":4,"trophies":"many","chests":{"epic":"x"},"equipped":{"hat":[1]}})");
  CHECK(loaded_profile().gold == 4);
  CHECK(files_starting(dir.dir, std::string(GameData::SAVE_FILE) + ".bad-").empty());
}

TEST_CASE("a newer version's save is read as far as it goes and never written over") {
  const std::string texts[] = {
      R"({"version":2,"gold":50,"owned":{"trains:red":true},"leagues":{"gold":[1,2]}})",
      // A type changed by the later version counts as absent here.
      R"({"version":2,"gold":50,"owned":{"trains:red":{"since":3}},"runs":"many"})",
  };
  for (const std::string& text : texts) {
    CAPTURE(text);
    ProfileDir dir;
    dir.write_save(text);
    GameData gd;
    const std::string said = vr_test::stderr_of([&] { gd.load_game(); });
    CHECK(gd.gold == 50);
    CHECK(lines_in(said) == 1);
    CHECK(said.find("newer version") != std::string::npos);
    CHECK_FALSE(gd.owns_profile());
    gd.record_run(5, 0, 0, 10.0, 0);
    gd.equip("trains", "red");
    CHECK(gd.take_save_failed_notice());  // the player is told at the first change
    CHECK(dir.read_save() == text);
    CHECK(files_starting(dir.dir, std::string(GameData::SAVE_FILE) + ".b").empty());  // no backup, nothing aside
  }
}

TEST_CASE("files built to cost far more than their size are refused within a few times it") {
  const size_t size = GameData::MAX_SAVE_BYTES - 64;
  auto filled = [&](const std::string& head, const std::function<std::string(size_t)>& unit, const std::string& tail) {
    std::string s = head;
    for (size_t i = 0;; ++i) {
      const std::string u = unit(i);
      if (s.size() + u.size() + tail.size() > size) break;
      s += u;
    }
    return s + tail;
  };
  struct Case {
    std::string name;
    std::string text;
    const char* reason;
  } cases[] = {
      {"16 MB of open brackets", std::string(size, '['), "nests deeper than"},
      {"an array of empty arrays", filled("{\"owned\":[[]", [](size_t) { return ",[]"; }, "]}"), "MB to read"},
      {"an owned object of a million keys",
       filled("{\"owned\":{\"k\":true", [](size_t i) { return ",\"k" + std::to_string(i) + "\":true"; }, "}}"),
       "MB to read"},
  };
  for (auto& c : cases) {
    CAPTURE(c.name);
    ProfileDir dir;
    write_raw(dir.save_path(), c.text);
    const size_t file_bytes = c.text.size();
    std::string().swap(c.text);
    vr_test::reset_peak_memory();
    const size_t before = vr_test::peak_memory_bytes();
    const auto t0 = std::chrono::steady_clock::now();
    GameData gd;
    const std::string said = vr_test::stderr_of([&] { gd.load_game(); });
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    const size_t peak = vr_test::peak_memory_bytes() - before;
    MESSAGE(c.name << ": refused in " << ms << " ms, peak " << (peak >> 20) << " MB more for a " << (file_bytes >> 20)
                   << " MB file");
    CHECK(gd.gold == 0);
    CHECK(lines_in(said) == 1);
    CHECK_MESSAGE(said.find(c.reason) != std::string::npos, said);
    CHECK(files_starting(dir.dir, std::string(GameData::SAVE_FILE) + ".bad-").size() == 1);
    if (!vr_test::ADDRESS_SANITIZER) CHECK(peak <= 4 * file_bytes + (size_t{64} << 20));
  }
}

TEST_CASE("anything but a regular file at the profile's paths is refused at once") {
  const std::string outside = vr_test::make_temp_dir("outside");
  write_raw(outside + "/save.json", R"({"gold":77})");
  // A pipe opened for reading would block until a writer came: the alarm ends a hang.
  alarm(20);
  for (const char* suffix : {"", ".bak", ".lock"}) {
    for (const vr_test::SpecialFile& k : vr_test::special_files(outside + "/save.json")) {
      const std::string at = std::string("the save") + suffix;
      CAPTURE(k.name);
      CAPTURE(at);
      ProfileDir dir;
      const std::string path = dir.save_path() + suffix;
      REQUIRE(k.make(path));
      GameData gd;
      const std::string said = vr_test::stderr_of([&] { gd.load_game(); });
      CHECK(gd.gold == 0);  // a new player: nothing was read through it
      CHECK(lines_in(said) == 1);
      const bool saved = gd.save_game();
      if (std::string(suffix) == ".lock") {
        CHECK_FALSE(saved);  // no lock, no owner: the game plays without saving
      } else if (k.name != "a folder" || *suffix) {
        CHECK(saved);  // the save replaces what was there, never writing through it
      }
      CHECK(vr::read_file(outside + "/save.json").value_or("") == R"({"gold":77})");
    }
  }
  alarm(0);
  fs::remove_all(outside);
}
