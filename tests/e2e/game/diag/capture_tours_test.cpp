// The capture modes on the real binary, headless: the default tour, the end-to-end
// path, the launch test and the button sweep, with their printed lines and pictures.

#include <doctest/doctest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/image_io.h"
#include "tests/support/test_support.h"

namespace {

// The result of one finished run. The two folders outlive the process so that tests can look into
// them, and remain on disk until clean() is called.
struct GameRun {
  int rc = -1;
  std::string out;
  std::string shot_dir;
  std::string home;  // the player's own data folder (XDG_DATA_HOME)

  bool has(const std::string& line_start) const {
    // Looks at line starts only, so a tag in the middle of another message does not count.
    std::istringstream in(out);
    for (std::string l; std::getline(in, l);)
      if (l.rfind(line_start, 0) == 0) return true;
    return false;
  }
  std::vector<std::string> lines(const std::string& tag) const {
    std::vector<std::string> found;
    std::istringstream in(out);
    for (std::string l; std::getline(in, l);)
      if (l.rfind(tag, 0) == 0) found.push_back(l);
    return found;
  }
};

// Each run gets new, empty folders, so no saved profile carries over from one test to another. The
// arguments go through a shell unquoted, so spaces split them. Error output is merged into out,
// which lets the INFO in each test show everything if a check fails.
GameRun run_game(const std::string& args, const std::string& env = "") {
  GameRun r;
  r.shot_dir = vr_test::make_temp_dir("shots");
  r.home = vr_test::make_temp_dir("home");
  const std::string cmd = "XDG_DATA_HOME=" + r.home + " HOME=" + r.home + " " + env + " " + vr_test::binary_dir() +
                          "/vesko_run -- --shot --shotdir=" + r.shot_dir + " " + args + " 2>&1";
  r.rc = vr_test::run_command(cmd, r.out);
  return r;
}

// A picture of the game: the window's size and more than a flat fill.
void check_picture(const std::string& path, int width, int height) {
  INFO(path);
  vr::Rgba8Image img;
  REQUIRE(vr::read_image(path, img));
  CHECK(img.width == width);
  CHECK(img.height == height);
  std::set<uint32_t> colours;
  double sum = 0.0, sum_sq = 0.0;
  const size_t n = static_cast<size_t>(img.width) * img.height;
  // Looks at every 97th pixel to stay quick. As 97 does not divide a width of 720 or 1080, the
  // samples drift across the columns instead of staying in a few. A 720 x 1280 frame has 921600
  // pixels and gives 9502 samples, which is 921600 / 97 rounded down, plus one for pixel 0.
  for (size_t i = 0; i < n; i += 97) {
    const uint8_t* p = &img.pixels[i * 4];
    colours.insert(static_cast<uint32_t>(p[0]) << 16 | p[1] << 8 | p[2]);
    const double lum = 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
    sum += lum;
    sum_sq += lum * lum;
  }
  const double samples = static_cast<double>(n / 97 + 1);
  const double mean = sum / samples;
  CHECK(colours.size() > 50);
  // The mean of the squares minus the square of the mean is the variance; 40 corresponds to a
  // standard deviation of about 6.3 brightness levels.
  CHECK(sum_sq / samples - mean * mean > 40.0);  // luminance spread: not one flat colour
}

// Every "SHOT <name> <w> <h>" line names a picture of the window's size that exists and
// looks like the game.
std::vector<std::string> check_shots(const GameRun& r, int width = 720, int height = 1280) {
  // Names are returned in the order they were printed, so a caller can compare the sequence as
  // well as the number. A line that does not parse leaves the sizes at 0 and fails the checks.
  std::vector<std::string> names;
  for (const std::string& l : r.lines("SHOT ")) {
    std::istringstream in(l);
    std::string tag, name;
    int w = 0, h = 0;
    in >> tag >> name >> w >> h;
    CHECK(w == width);
    CHECK(h == height);
    check_picture(r.shot_dir + "/" + name + ".png", width, height);
    names.push_back(name);
  }
  return names;
}

// Tests call this last, so a failed REQUIRE leaves the folders behind with their pictures.
void clean(const GameRun& r) {
  std::filesystem::remove_all(r.shot_dir);
  std::filesystem::remove_all(r.home);
}

}  // namespace

TEST_CASE("the default tour shoots its six screens") {
  GameRun r = run_game("");
  INFO(r.out);
  REQUIRE(r.rc == 0);
  CHECK(r.has("TOUR done ok=1"));
  const std::vector<std::string> want = {"entry", "lobby", "kiosks", "shop", "run", "run_later"};
  // Compares the whole list, so a missing, extra or reordered screen fails.
  CHECK(check_shots(r) == want);
  clean(r);
}

TEST_CASE("--e2e walks from the splash to a chest reward and books the run in a scratch profile") {
  GameRun r = run_game("--e2e");
  INFO(r.out);
  REQUIRE(r.rc == 0);
  CHECK(r.has("E2E done ok=1"));
  for (const char* step : {"enter", "shop", "play", "gate", "result", "booked", "home", "chests", "open"})
    CHECK(r.has(std::string("E2E step=") + step + " ok=1"));
  CHECK(check_shots(r).size() == 8);
  // The run and the chest were saved beside the shots, never into the player's profile.
  CHECK(std::filesystem::exists(r.shot_dir + "/profile/vesko_save.json"));
  // The run's home folder stands in for the player's, so a save that went to the usual place would
  // show up here.
  CHECK_FALSE(std::filesystem::exists(r.home + "/vesko/vesko_save.json"));
  clean(r);
}

TEST_CASE("--screens on a tall phone's window: every screen at its size, every tap landing") {
  GameRun r = run_game("--screens --width=1080 --height=2400");
  INFO(r.out);
  REQUIRE(r.rc == 0);
  CHECK(r.has("SCREENS done ok=1"));
  for (const char* step : {"enter", "walk_trains", "open", "play", "gate", "pause", "resume", "result"})
    CHECK(r.has(std::string("SCREENS step=") + step + " ok=1"));
  // The window size is passed on so that each printed size and each picture is held to 1080 x 2400
  // instead of the default.
  const std::vector<std::string> shots = check_shots(r, 1080, 2400);
  CHECK(shots.size() == 30);
  clean(r);
}

TEST_CASE("--launchtest taps through enter, shop, play, swipe, pause and death") {
  GameRun r = run_game("--launchtest");
  INFO(r.out);
  REQUIRE(r.rc == 0);
  const std::vector<std::string> lt = r.lines("LT ");
  const std::vector<std::string> order = {"start", "enter", "shop",  "shop_close", "play", "swipe",
                                          "pause", "paused_still", "resume", "death", "home"};
  // Guards the indexing below: one line per step plus the closing "LT done" line.
  REQUIRE(lt.size() == order.size() + 1);
  for (size_t i = 0; i < order.size(); ++i) CHECK(lt[i].rfind("LT " + order[i] + " ok=1 ", 0) == 0);
  CHECK(lt.back() == "LT done ok=1 failed=0");
  // The state words say where the game stood after each step.
  CHECK(lt[6].find("paused=1") != std::string::npos);
  CHECK(lt[9].find("result=1") != std::string::npos);
  CHECK(lt[10].find("state=LOBBY") != std::string::npos);
  check_shots(r);
  clean(r);
}

TEST_CASE("--buttonsweep finds no button without an action") {
  GameRun r = run_game("--buttonsweep");
  INFO(r.out);
  CHECK(r.rc == 0);
  CHECK(r.lines("BUTTONSWEEP bare").empty());
  // Requires the sweep's own total as well, because the absence of "bare" lines would also hold
  // for a run that printed nothing.
  CHECK(r.out.find(" without_action=0") != std::string::npos);
  clean(r);
}

TEST_CASE("--lightcheck is checked before the tours and quits at once") {
  // Both switches are given together, so the empty E2E and SHOT lists show that the light check
  // ran in place of the tour.
  GameRun r = run_game("--e2e --lightcheck");
  INFO(r.out);
  CHECK(r.rc == 0);
  CHECK(r.has("LIGHTCHECK omni "));
  CHECK(r.has("LIGHTCHECK done "));
  CHECK(r.lines("E2E ").empty());
  CHECK(r.lines("SHOT ").empty());
  clean(r);
}

TEST_CASE("--looks: each map's run frame is bright and colourful enough, its own, with a clear shadow") {
  GameRun r = run_game("--looks --looksrun", "VZ_SEED=7");
  INFO(r.out);
  CHECK(r.lines("LOOK map=").size() == 4);
  // Four maps compared two at a time make 4 * 3 / 2 = 6 pairs, so a new map changes both counts.
  CHECK(r.lines("LOOKPAIR ").size() == 6);
  CHECK(r.has("LOOKS ok=1"));
  check_shots(r);
  clean(r);
}
