/*
 * Runs the built program as a separate process and judges it from outside, by its exit code, its
 * printed text and the picture it leaves in a temporary folder.
 */
#include <doctest/doctest.h>

#include <filesystem>

#include "engine/core/image_io.h"
#include "tests/support/test_support.h"

TEST_CASE("vesko_run in shot mode writes a 720 x 1280 frame of the splash over the hall") {
  std::string dir = vr_test::make_temp_dir("shot");
  std::string out;
  int rc = vr_test::run_command("XDG_DATA_HOME=" + dir + " " + vr_test::binary_dir() + "/vesko_run -- --shot --shotdir=" +
                                    dir + " --frames=5",
                                out);
  REQUIRE(rc == 0);
  CHECK(out.find("SHOT frame 720 1280") != std::string::npos);
  vr::Rgba8Image img;
  // A failed read has to stop the test here, since the pixel lookup below would index an empty
  // buffer.
  REQUIRE(vr::read_image(dir + "/frame.png", img));
  CHECK(img.width == 720);
  CHECK(img.height == 1280);
  // The window is no longer the bare clear colour (0.08, 0.09, 0.12): the hall is drawn,
  // and the yellow enter button sits near the bottom.
  const uint8_t* p = &img.pixels[(static_cast<size_t>(1130) * img.width + 360) * 4];
  // Red above green above blue, with red over 180, fits a yellow; the clear colour's red is only
  // about 20 of 255.
  CHECK(p[0] > 180);
  CHECK(p[0] > p[1]);
  CHECK(p[1] > p[2]);
  std::filesystem::remove_all(dir);
}

TEST_CASE("--help and --version answer without opening a window") {
  std::string out;
  CHECK(vr_test::run_command(vr_test::binary_dir() + "/vesko_run --version", out) == 0);
  CHECK(out.find("vesko_run ") == 0);
  CHECK(vr_test::run_command(vr_test::binary_dir() + "/vesko_run --help", out) == 0);
  CHECK(out.find("--autorun") != std::string::npos);
}
