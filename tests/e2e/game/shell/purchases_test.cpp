// What the player buys shows: the real game, scripted and headless, before and after.

#include <doctest/doctest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/image_io.h"
#include "tests/support/test_support.h"

namespace {

// Plays `script` in the real game with the profile under `profile`; the game's output.
std::string play(const std::string& dir, const std::string& name, const std::string& script,
                 const std::string& profile) {
  const std::string path = dir + "/" + name + ".txt";
  std::ofstream(path) << script;
  std::string out;
  const int rc = vr_test::run_command(vr_test::binary_dir() + "/vesko_run -- --script=" + path +
                                          " --profiledir=" + profile + " 2>/dev/null",
                                      out);
  CHECK(rc == 0);
  CHECK_MESSAGE(out.find("SCRIPT FAILED") == std::string::npos, out.substr(out.find("SCRIPT FAILED") == std::string::npos ? 0 : out.find("SCRIPT FAILED"), 120));
  return out;
}

// Pixels that differ by more than 40 in some channel, inside the hero's part of the frame.
int changed_pixels(const std::string& a_path, const std::string& b_path) {
  vr::Rgba8Image a, b;
  REQUIRE(vr::read_image(a_path, a));
  REQUIRE(vr::read_image(b_path, b));
  REQUIRE(a.width == b.width);
  REQUIRE(a.height == b.height);
  int n = 0;
  for (int y = a.height * 4 / 10; y < a.height * 8 / 10; ++y)
    for (int x = a.width / 4; x < a.width * 3 / 4; ++x) {
      const size_t i = (static_cast<size_t>(y) * a.width + x) * 4;
      int d = 0;
      for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(int(a.pixels[i + c]) - int(b.pixels[i + c])));
      n += d > 40;
    }
  return n;
}

}  // namespace

TEST_CASE("a bought outfit recolours the hero in the hall and in a run") {
  const std::string dir = vr_test::make_temp_dir("outfit_e2e");
  const std::string to_lobby = "frames 5\ntap enter\nuntil LOBBY 300\n";
  auto shots = [&](const std::string& tag) {
    return "frames 30\nshot " + dir + "/lobby_" + tag + ".png\ntap play\nuntil RUN 40\nframes 30\nshot " + dir +
           "/run_" + tag + ".png\n";
  };
  // The same steps twice, the second time wearing the gold outfit: only the clothes differ.
  play(dir, "plain", to_lobby + shots("plain"), dir + "/profile");
  const std::string out = play(dir, "dressed", to_lobby + "gold 5000\nbuy outfits gold\n" + shots("dressed"), dir + "/profile");
  CHECK(out.find("GEAR hero rebuilt as") != std::string::npos);
  CHECK(changed_pixels(dir + "/lobby_plain.png", dir + "/lobby_dressed.png") > 2000);
  CHECK(changed_pixels(dir + "/run_plain.png", dir + "/run_dressed.png") > 2000);
  std::filesystem::remove_all(dir);
}

TEST_CASE("the equipped dance starts after 4 s standing still") {
  const std::string dir = vr_test::make_temp_dir("dance_e2e");
  play(dir, "dance",
       "frames 5\ntap enter\nuntil LOBBY 300\ngold 9000\nbuy dances legendary\n"
       "frames 120\nshot " + dir + "/still_a.png\nframes 7\nshot " + dir + "/still_b.png\n"
       "frames 130\nshot " + dir + "/dance_a.png\nframes 7\nshot " + dir + "/dance_b.png\n",
       dir + "/profile");
  // Standing, the idle barely breathes; dancing, the pose changes frame to frame.
  const int still = changed_pixels(dir + "/still_a.png", dir + "/still_b.png");
  const int dancing = changed_pixels(dir + "/dance_a.png", dir + "/dance_b.png");
  CHECK(dancing > 1500);
  CHECK(dancing > 4 * still);
  std::filesystem::remove_all(dir);
}
