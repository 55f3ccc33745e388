// Nothing of the player's is lost: unreadable saves are kept, the backup restores the
// last good profile, and two game instances never write one profile together: the first
// to take it owns it, and the second never writes it while it runs, unless it takes it
// over, reading it again first.

#include <doctest/doctest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <vector>

#include "engine/core/files.h"
#include "game/data/game_data.h"
#include "tests/unit/game/data/profile_fixture.h"

using game::GameData;
namespace fs = std::filesystem;

namespace {

// A game in a process of its own, loaded at start, then told what to do through a pipe:
// book a run, take the profile over or quit. It answers each order once done.
class Instance {
 public:
  Instance() {
    int to[2], from[2];
    REQUIRE(pipe(to) == 0);
    REQUIRE(pipe(from) == 0);
    pid_ = fork();
    REQUIRE(pid_ >= 0);
    if (pid_ == 0) {
      close(to[1]);
      close(from[0]);
      serve(to[0], from[1]);
    }
    close(to[0]);
    close(from[1]);
    orders_ = to[1];
    answers_ = from[0];
    wait_answer();  // loaded
  }
  Instance(const Instance&) = delete;
  Instance& operator=(const Instance&) = delete;

  void book_runs(int n) {
    for (int i = 0; i < n; ++i) order('r');
  }
  void take_over() { order('t'); }
  ~Instance() {
    if (pid_ > 0) quit();
  }
  // The exit code: 1 when the player was told progress is not saved.
  int quit() {
    order('q');
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    close(orders_);
    close(answers_);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  [[noreturn]] static void serve(int orders, int answers) {
    GameData gd;
    gd.load_game();
    char c = 'k';
    (void)!write(answers, &c, 1);
    while (read(orders, &c, 1) == 1) {
      if (c == 'r') {
        gd.runs += 1;  // the shell counts the run, then books it
        gd.record_run(gd.runs, 3, 0, 120.0, 2);
      } else if (c == 't') {
        gd.take_over_profile();
      } else {
        _exit(gd.take_save_failed_notice() ? 1 : 0);
      }
      (void)!write(answers, &c, 1);
    }
    _exit(2);
  }
  void order(char c) {
    REQUIRE(write(orders_, &c, 1) == 1);
    if (c != 'q') wait_answer();
  }
  void wait_answer() {
    char c = 0;
    REQUIRE(read(answers_, &c, 1) == 1);
  }

  pid_t pid_ = -1;
  int orders_ = -1, answers_ = -1;
};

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

TEST_CASE("a second game started after the first has booked runs never loses them, whichever quits first") {
  // Both have the first's five runs; the second has booked three of its own, unsaved.
  struct Order {
    const char* name;
    std::function<void(Instance& first, Instance& second)> rest;
    int64_t runs;  // in the file at the end
  } orders[] = {
      {"the first quits, then the second plays on and quits",
       [](Instance& first, Instance& second) {
         CHECK(first.quit() == 0);
         second.book_runs(4);
         CHECK(second.quit() == 1);
       },
       5},
      {"the second quits, then the first plays on and quits",
       [](Instance& first, Instance& second) {
         CHECK(second.quit() == 1);
         first.book_runs(4);
         CHECK(first.quit() == 0);
       },
       9},
      // Its three runs on top of the five it loaded never go down; two more follow.
      {"the first quits, the second takes the profile over",
       [](Instance& first, Instance& second) {
         CHECK(first.quit() == 0);
         second.take_over();
         second.book_runs(2);
         CHECK(second.quit() == 1);  // told once, before it took over
       },
       10},
  };
  for (const Order& o : orders) {
    CAPTURE(o.name);
    for (int trial = 0; trial < 3; ++trial) {
      ProfileDir dir;
      Instance first;
      first.book_runs(5);
      Instance second;
      second.book_runs(3);
      o.rest(first, second);
      CHECK(loaded_profile().runs == o.runs);
    }
  }
}
