#include <doctest/doctest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/files.h"
#include "engine/core/image_io.h"
#include "engine/core/json.h"
#include "tests/support/test_support.h"

namespace {

// The game's lines that open with `tag`, in order.
std::vector<std::string> lines_with(const std::string& out, const std::string& tag) {
  std::vector<std::string> found;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(tag, 0) == 0) found.push_back(line);
  return found;
}

}  // namespace

TEST_CASE("one session of the real game: splash, hall, kiosk, shop, two runs, home") {
  namespace fs = std::filesystem;
  const std::string dir = vr_test::make_temp_dir("shell_e2e");
  const std::string script = dir + "/play.txt";
  {
    std::ofstream f(script);
    f << "frames 5\n"
         "shot " << dir << "/splash.png\n"
         "tap enter\n"
         "until LOBBY 200\n"
         "walk_to 8.4 -5.6\n"          // in front of the outfit kiosk
         "frames 2\n"
         "tap prompt\n"                // opens the shop on its tab
         "frames 3\n"
         "tap shop_close\n"            // bought nothing
         "frames 2\n"
         "tap play\n"
         "until RUN 40\n"
         "frames 20\n"
         "swipe 360 900 360 700\n"     // the first swipe opens the gate
         "until_result 4000\n"
         "tap retry\n"               // play again
         "until RUN 40\n"
         "swipe 360 900 360 700\n"
         "until_result 4000\n"
         "tap_text الرئيسية\n"
         "until LOBBY 40\n";
  }
  std::string out;
  const int rc = vr_test::run_command("XDG_DATA_HOME=" + dir + " " + vr_test::binary_dir() +
                                          "/vesko_run -- --script=" + script + " --profiledir=" + dir + "/profile 2>/dev/null",
                                      out);
  CHECK(rc == 0);
  const auto failed = lines_with(out, "SCRIPT FAILED");
  CHECK_MESSAGE(failed.empty(), (failed.empty() ? std::string() : failed[0]));

  // Start-up probes, once each.
  auto env = lines_with(out, "ENVPROBE viewport_env=");
  REQUIRE(env.size() == 1);
  CHECK(env[0].find(" same=true") != std::string::npos);
  auto cast = lines_with(out, "CASTPROBE largest=");
  REQUIRE(cast.size() == 1);
  CHECK(cast[0].find("cast_shadow=0") != std::string::npos);

  // The states in the order the player went through them.
  std::vector<std::string> states;
  for (const auto& l : lines_with(out, "SCRIPT state=")) states.push_back(l.substr(13));
  CHECK(states == std::vector<std::string>{"SPLASH", "ENTERING", "LOBBY", "RUN", "RESULT", "RUN", "RESULT", "LOBBY"});
  // Two runs were set up and each ended at its first hit.
  CHECK(lines_with(out, "R9 done").size() == 2);
  CHECK(lines_with(out, "SCRIPT until_result").size() == 2);

  // The splash is drawn over the hall: the yellow enter button near the bottom.
  vr::Rgba8Image img;
  REQUIRE(vr::read_image(dir + "/splash.png", img));
  const uint8_t* p = &img.pixels[(static_cast<size_t>(1130) * img.width + 360) * 4];
  CHECK(p[0] > 180);
  CHECK(p[0] > p[1]);
  CHECK(p[1] > p[2]);

  // The profile written after the runs.
  auto text = vr::read_file(dir + "/profile/vesko_save.json");
  REQUIRE(text);
  auto save = vr::parse_json(*text);
  REQUIRE(save);
  CHECK((*save)["runs"] == 2);
  CHECK((*save)["best_score"].get<int64_t>() > 0);
  CHECK((*save)["gold"].get<int64_t>() >= 0);
  CHECK((*save)["equipped"]["outfit"] == "default");  // nothing bought in the shop
  // The player's own save (under XDG_DATA_HOME) was never touched.
  CHECK_FALSE(fs::exists(dir + "/vesko/vesko_save.json"));
  fs::remove_all(dir);
}
