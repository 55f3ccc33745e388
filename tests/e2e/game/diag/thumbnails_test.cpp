/*
 * Runs the thumbnail tool and the game, each into its own temporary directory, then holds every
 * PNG of the build's thumbnail directory against the file of the same name from both.
 */
#include <doctest/doctest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/test_support.h"

namespace {

// A file that can't be opened gives an empty string, not an error.
std::string bytes_of(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

TEST_CASE("avatar thumbnails come out byte for byte the same from the build, the tool and the game") {
  namespace fs = std::filesystem;
  const std::string bin = vr_test::binary_dir();
  const fs::path built = bin + "/assets/rb/thumb";
  REQUIRE(fs::is_directory(built));
  // Lets both programs run with no display or sound device.
  const std::string env = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null ";
  const std::string tool_dir = vr_test::make_temp_dir("thumbs_tool"), game_dir = vr_test::make_temp_dir("thumbs_game");
  std::string out;
  REQUIRE(vr_test::run_command(env + bin + "/vesko_rbthumbs --thumbdir=" + tool_dir + " 2>&1", out) == 0);
  REQUIRE(vr_test::run_command(env + bin + "/vesko_run -- --rbthumbs --thumbdir=" + game_dir + " 2>&1", out) == 0);
  int pictures = 0;
  for (const auto& e : fs::directory_iterator(built)) {
    if (e.path().extension() != ".png") continue;
    CAPTURE(e.path().filename().string());
    ++pictures;
    const std::string want = bytes_of(e.path());
    // Without this, an empty built picture would match a missing one.
    CHECK(!want.empty());
    CHECK(bytes_of(fs::path(tool_dir) / e.path().filename()) == want);
    CHECK(bytes_of(fs::path(game_dir) / e.path().filename()) == want);
  }
  // An empty directory would pass the loop unchecked; the count catches that.
  CHECK(pictures == 39);
  // With an error code, a failed clean-up doesn't throw and fail the test.
  std::error_code ec;
  fs::remove_all(tool_dir, ec);
  fs::remove_all(game_dir, ec);
}
