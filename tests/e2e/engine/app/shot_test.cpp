#include <doctest/doctest.h>

#include <filesystem>

#include "engine/core/image_io.h"
#include "tests/support/test_support.h"

TEST_CASE("vesko_run in shot mode writes a cleared 720 x 1280 frame") {
  std::string dir = vr_test::make_temp_dir("shot");
  std::string out;
  int rc = vr_test::run_command(vr_test::binary_dir() + "/vesko_run -- --shot --shotdir=" + dir + " --frames=5", out);
  REQUIRE(rc == 0);
  CHECK(out.find("SHOT frame 720 1280") != std::string::npos);
  vr::Rgba8Image img;
  REQUIRE(vr::read_image(dir + "/frame.png", img));
  CHECK(img.width == 720);
  CHECK(img.height == 1280);
  // The clear colour (0.08, 0.09, 0.12) in 8 bits, anywhere on the frame.
  for (auto [x, y] : {std::pair{0, 0}, {360, 640}, {719, 1279}}) {
    const uint8_t* p = &img.pixels[(static_cast<size_t>(y) * img.width + x) * 4];
    CHECK(std::abs(p[0] - 20) <= 1);
    CHECK(std::abs(p[1] - 23) <= 1);
    CHECK(std::abs(p[2] - 31) <= 1);
  }
  std::filesystem::remove_all(dir);
}

TEST_CASE("--help and --version answer without opening a window") {
  std::string out;
  CHECK(vr_test::run_command(vr_test::binary_dir() + "/vesko_run --version", out) == 0);
  CHECK(out.find("vesko_run ") == 0);
  CHECK(vr_test::run_command(vr_test::binary_dir() + "/vesko_run --help", out) == 0);
  CHECK(out.find("--autorun") != std::string::npos);
}
