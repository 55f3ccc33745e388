/*
 * Covers how settings, touches and files enter the engine: parsing of arguments and environment
 * variables, the window-to-canvas mapping, the atomic writer, the user data folder and the JSON
 * helpers. The user arguments are state shared through static methods, and each test that reads
 * them first replaces them with init or set_user_args. File tests work in temporary folders of
 * their own, which they remove at the end.
 */
#include <doctest/doctest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/core/canvas.h"
#include "engine/core/files.h"
#include "engine/core/json.h"
#include "engine/core/switches.h"
#include "tests/support/test_support.h"

using namespace vr;

TEST_CASE("user arguments are those after the separator") {
  const char* argv[] = {"vesko_run", "--verbose", "--", "--autorun", "--shotdir=/tmp/x", "--frames=12", "--odd=a"};
  Switches::init(7, const_cast<char**>(argv));
  CHECK(Switches::has("--autorun"));
  CHECK_FALSE(Switches::has("--verbose"));
  CHECK(Switches::value("--shotdir").value_or("") == "/tmp/x");
  // The name may be given with or without its equals sign.
  CHECK(Switches::value("--shotdir=").value_or("") == "/tmp/x");
  CHECK(Switches::value_number("--frames", 3) == 12);
  CHECK(Switches::value_number("--odd", 3) == 3);     // not a number: fallback
  CHECK(Switches::value_number("--absent", 4) == 4);
  CHECK_FALSE(Switches::value("--auto").has_value());  // no prefix matches

  // With no separator in the line, the argument still counts as the user's.
  const char* plain[] = {"vesko_run", "--shot"};
  Switches::init(2, const_cast<char**>(plain));
  CHECK(Switches::has("--shot"));
}

TEST_CASE("switch numbers are range-checked: a bad value gets the default") {
  // Both readers get the same text but have different ranges and rules. "1e3" is over 100, so
  // value_number falls back to 7, while value_int takes it as exactly its upper bound of 1000.
  // "-2.5" is a valid number but no whole one, whereas "12.0" counts as whole. A number followed
  // by other characters, or led by a space, is refused entirely rather than read in part.
  struct Case {
    const char* text;
    double number;  // value_number("--n", 7, -100, 100)
    int whole;      // value_int("--n", 3, 0, 1000)
  } cases[] = {
      {"12", 12, 12},        {"-2.5", -2.5, 3},     {"1e3", 7, 1000},   {"12.0", 12, 12},
      {"1e30", 7, 3},        {"-1e30", 7, 3},       {"nan", 7, 3},      {"-nan", 7, 3},
      {"inf", 7, 3},         {"1e400", 7, 3},       {"abc", 7, 3},      {"", 7, 3},
      {"12abc", 7, 3},       {" 12", 7, 3},         {"0x10", 16, 16},   {"2147483648", 7, 3},
      {"-1", -1, 3},         {"100", 100, 100},
  };
  for (const auto& c : cases) {
    CAPTURE(c.text);
    Switches::set_user_args({std::string("--n=") + c.text});
    CHECK(Switches::value_number("--n", 7, -100, 100) == c.number);
    CHECK(Switches::value_int("--n", 3, 0, 1000) == c.whole);
    setenv("VZ_TEST_RANGE", c.text, 1);
    if (*c.text) CHECK(Switches::env_int("VZ_TEST_RANGE", 3, 0, 1000) == c.whole);
  }
  unsetenv("VZ_TEST_RANGE");
  Switches::set_user_args({});
}

TEST_CASE("a bad switch value is reported once, however often it is read") {
  Switches::set_user_args({"--once=1e30"});
  const std::string said = vr_test::stderr_of([] {
    for (int i = 0; i < 3; ++i) CHECK(Switches::value_int("--once", 5, 0, 100) == 5);
  });
  // Each warning ends in one newline, so the count of newlines is the count of warnings for the
  // three reads.
  CHECK(std::count(said.begin(), said.end(), '\n') == 1);
  CHECK(said.find("--once='1e30'") != std::string::npos);
  Switches::set_user_args({});
}

TEST_CASE("environment switches") {
  setenv("VZ_TEST_FLAG", "1", 1);
  setenv("VZ_TEST_OFF", "0", 1);
  setenv("VZ_TEST_EMPTY", "", 1);
  setenv("VZ_TEST_NUM", "2.5", 1);
  CHECK(Switches::env_flag("VZ_TEST_FLAG"));
  // A flag needs more than being set: "0" and an empty value both read as off.
  CHECK_FALSE(Switches::env_flag("VZ_TEST_OFF"));
  CHECK_FALSE(Switches::env_flag("VZ_TEST_EMPTY"));
  CHECK_FALSE(Switches::env("VZ_TEST_EMPTY").has_value());
  CHECK(Switches::env_number("VZ_TEST_NUM", 0) == 2.5);
  CHECK(Switches::env_number("VZ_TEST_FLAG_NOPE", 7) == 7);
}

TEST_CASE("a touch maps to the design canvas") {
  // The scale is the smaller of width / 720 and height / 1280, and the canvas grows along the
  // other axis. For 1080 x 2400 the ratios are 1.5 and 1.875, so the scale is 1.5 and the canvas
  // 720 x 1600; a touch at (540, 2400) lands on (360, 1600). For 1440 x 1280 the height decides,
  // and the canvas widens to 1440.
  struct Case {
    int w, h;
    float scale, cw, ch;
    vec2 window, canvas;
  } cases[] = {
      {720, 1280, 1.0f, 720, 1280, {360, 640}, {360, 640}},
      {1080, 2400, 1.5f, 720, 1600, {540, 2400}, {360, 1600}},
      {1440, 1280, 1.0f, 1440, 1280, {100, 50}, {100, 50}},
  };
  for (const auto& c : cases) {
    CanvasMapping m = CanvasMapping::for_window(c.w, c.h);
    CHECK(m.scale == doctest::Approx(c.scale));
    CHECK(m.size.x == doctest::Approx(c.cw));
    CHECK(m.size.y == doctest::Approx(c.ch));
    vec2 p = m.window_to_canvas(c.window);
    CHECK(p.x == doctest::Approx(c.canvas.x));
    CHECK(p.y == doctest::Approx(c.canvas.y));
  }
}

TEST_CASE("an atomic write interrupted before the rename leaves the old file intact") {
  std::string dir = vr_test::make_temp_dir("atomic");
  REQUIRE(!dir.empty());
  std::string path = dir + "/save.json";
  REQUIRE(write_file_atomic(path, "old"));
  {
    // The inner block ends the writer's life without a commit, so its destructor has to drop the
    // staged temporary before the folder is listed.
    AtomicWriter w(path);
    REQUIRE(w.stage("new and longer"));
    // The process "dies" here: no commit.
    CHECK(read_file(path).value_or("") == "old");
  }
  CHECK(read_file(path).value_or("") == "old");
  for (const auto& e : std::filesystem::directory_iterator(dir))  // the abandoned temporary is cleaned up
    CHECK(e.path().filename() == "save.json");
  REQUIRE(write_file_atomic(path, "new"));
  CHECK(read_file(path).value_or("") == "new");
  // A folder that does not exist: failure, reported, no crash.
  CHECK_FALSE(write_file_atomic(dir + "/missing/x.json", "x"));
  std::filesystem::remove_all(dir);
}

TEST_CASE("the user data directory can be redirected for tests") {
  std::string dir = vr_test::make_temp_dir("udata");
  set_user_data_dir_override(dir + "/vesko");
  CHECK(user_data_path("a.json") == dir + "/vesko/a.json");
  // The test made only the parent folder, so the directory itself was created along the way.
  CHECK(std::filesystem::is_directory(dir + "/vesko"));
  set_user_data_dir_override("");
  std::filesystem::remove_all(dir);
}

TEST_CASE("JSON is written on one line with sorted keys") {
  // The keys are given out of order, nested ones too, so the sorting shows. 2.0 keeps its decimal
  // point and so reads back as a floating-point number.
  Json j = {{"zeta", 1}, {"alpha", {{"b", 2.0}, {"a", "x"}}}, {"mid", 3}};
  CHECK(dump_json(j) == R"({"alpha":{"a":"x","b":2.0},"mid":3,"zeta":1})");
  // A parse error comes back as an empty optional, so callers need no exception handler.
  CHECK_FALSE(parse_json("{bad").has_value());
  CHECK(parse_json("[1,2]")->is_array());
}
