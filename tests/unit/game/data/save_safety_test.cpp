// Nothing of the player's is lost: unreadable saves are kept, the backup restores the
// last good profile, and two game instances never write one profile together.

#include <doctest/doctest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/core/files.h"
#include "game/data/game_data.h"
#include "tests/unit/game/data/profile_fixture.h"

using game::GameData;
namespace fs = std::filesystem;

namespace {

std::vector<std::string> files_starting(const std::string& dir, const std::string& prefix) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (name.rfind(prefix, 0) == 0) out.push_back(e.path().string());
  }
  return out;
}

void write_raw(const std::string& path, const std::string& data) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << data;
}

}  // namespace

TEST_CASE("an unreadable save is kept beside the new profile") {
  const std::string huge = "{\"gold\":5" + std::string(GameData::MAX_SAVE_BYTES, ' ') + "}";
  struct Case {
    const char* name;
    std::string text;
  } cases[] = {{"not JSON", "{\"gold\": 12, \"runs\": 3"}, {"not an object", "[1, 2, 3]"}, {"too large", huge}};
  for (const auto& c : cases) {
    CAPTURE(c.name);
    ProfileDir dir;
    write_raw(dir.save_path(), c.text);
    GameData gd = loaded_profile();
    CHECK(gd.gold == 0);
    CHECK(gd.runs == 0);
    const auto bad = files_starting(dir.dir, std::string(GameData::SAVE_FILE) + ".bad-");
    REQUIRE(bad.size() == 1);
    CHECK(vr::read_file(bad[0]).value_or("") == c.text);
    // The new profile is written beside it, never over it.
    gd.gold = 7;
    REQUIRE(gd.save_game());
    CHECK(loaded_profile().gold == 7);
    CHECK(vr::read_file(bad[0]).value_or("") == c.text);
  }
}

TEST_CASE("the backup restores the last good profile") {
  ProfileDir dir;
  GameData gd = loaded_profile();
  gd.gold = 10;
  REQUIRE(gd.save_game());
  gd.gold = 20;
  REQUIRE(gd.save_game());

  SUBCASE("when the save is damaged") {
    write_raw(dir.save_path(), "{\"gold\":20,\"mis");
    CHECK(loaded_profile().gold == 10);
    CHECK(files_starting(dir.dir, std::string(GameData::SAVE_FILE) + ".bad-").size() == 1);
  }
  SUBCASE("when the save is gone") {
    dir.forget_save();
    CHECK(loaded_profile().gold == 10);
  }
  SUBCASE("a good save wins over the backup") {
    CHECK(loaded_profile().gold == 20);
  }
}

TEST_CASE("two instances saving one profile 200 times each: one writes, every version parses") {
  ProfileDir dir;
  int ready[2], go[2];
  REQUIRE(pipe(ready) == 0);
  REQUIRE(pipe(go) == 0);
  pid_t kids[2];
  for (int k = 0; k < 2; ++k) {
    kids[k] = fork();
    REQUIRE(kids[k] >= 0);
    if (kids[k] == 0) {
      GameData gd;
      gd.load_game();  // takes the profile, or learns another instance has it
      char c = 'r';
      (void)!write(ready[1], &c, 1);
      (void)!read(go[0], &c, 1);
      int saved = 0;
      for (int i = 1; i <= 200; ++i) {
        gd.gold = i * 1000 + k;
        saved += gd.save_game() ? 1 : 0;
      }
      const bool told = gd.take_save_failed_notice();
      // 0: saved every time; 1: saved never and told the player; 2: anything else.
      _exit(saved == 200 && !told ? 0 : saved == 0 && told ? 1 : 2);
    }
  }
  char c = 0;
  for (int k = 0; k < 2; ++k) REQUIRE(read(ready[0], &c, 1) == 1);
  const char go_bytes[2] = {'g', 'g'};
  REQUIRE(write(go[1], go_bytes, 2) == 2);

  int reads = 0, unreadable = 0, codes[2] = {-1, -1};
  bool alive[2] = {true, true};
  while (alive[0] || alive[1]) {
    for (int k = 0; k < 2; ++k) {
      int status = 0;
      if (alive[k] && waitpid(kids[k], &status, WNOHANG) == kids[k]) {
        alive[k] = false;
        codes[k] = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
    }
    if (auto text = vr::read_file(dir.save_path())) {
      ++reads;
      auto j = vr::parse_json(*text);
      if (!j || !j->is_object() || !j->contains("gold")) ++unreadable;
    }
  }
  MESSAGE("versions read while saving: " << reads);
  CHECK(unreadable == 0);
  // The lock held: one instance saved all 200 times, the other none.
  CHECK(std::min(codes[0], codes[1]) == 0);
  CHECK(std::max(codes[0], codes[1]) == 1);
  const int64_t final_gold = loaded_profile().gold;
  CHECK(final_gold % 1000 < 2);
  CHECK(final_gold / 1000 == 200);
  for (int fd : {ready[0], ready[1], go[0], go[1]}) close(fd);
}
