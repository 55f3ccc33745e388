// The soak: minutes of game time, runs back to back through crash, result and retry (and
// now and then home), stepped headless at 1/60 s without drawing, then drawn frames.
// Memory must settle after the first ten runs and the save must hold every run.
//
// VR_SOAK_MIN sets the game minutes and switches the soak on; in the ordinary entry it
// is skipped; VR_SOAK_DRAW sets the drawn frames (600 unless set). Two CTest entries run
// it: e2e_game_diag_soak (3 minutes and 120 drawn frames, part of every test run) and
// e2e_game_diag_soak_long (20 minutes, label "soak", `make soak`).

#include <doctest/doctest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "engine/core/json.h"
#include "engine/core/files.h"
#include "tests/support/test_support.h"

namespace {

// The number after "key=" in a line, or -1.
double field(const std::string& line, const std::string& key) {
  const size_t at = line.find(" " + key + "=");
  if (at == std::string::npos) return -1.0;
  return std::atof(line.c_str() + at + key.size() + 2);
}

}  // namespace

TEST_CASE("soak: minutes of runs keep memory and the save") {
  const char* on = std::getenv("VR_SOAK_MIN");
  if (!on) return;  // the soak's own CTest entries run it
  const double minutes = std::atof(on);
  REQUIRE(minutes > 0.0);
  // The drawn frames at the end (VR_SOAK_DRAW, 600 unless set).
  const char* draw_env = std::getenv("VR_SOAK_DRAW");
  const int drawn = draw_env ? std::atoi(draw_env) : 600;
  char minutes_switch[32];
  std::snprintf(minutes_switch, sizeof minutes_switch, "%g", minutes);
  const std::string dir = vr_test::make_temp_dir("soak");
  const std::string cmd = "XDG_DATA_HOME=" + dir + " HOME=" + dir + " " + vr_test::binary_dir() +
                          "/vesko_run -- --soak --soakmin=" + minutes_switch +
                          " --soakdraw=" + std::to_string(drawn) + " --shotdir=" + dir + " 2>&1";
  std::string out;
  const int rc = vr_test::run_command(cmd, out);
  INFO(out.substr(out.size() > 6000 ? out.size() - 6000 : 0));
  std::string summary, verdict;
  std::istringstream in(out);
  for (std::string l; std::getline(in, l);) {
    if (l.rfind("SOAK runs=", 0) == 0) summary = l;
    if (l.rfind("SOAK done", 0) == 0) verdict = l;
  }
  MESSAGE(summary);
  REQUIRE_FALSE(summary.empty());
  CHECK(field(summary, "game_s") >= minutes * 60.0);
  // A run lasts well under a minute of game time, so even the short soak books several.
  CHECK(field(summary, "runs") >= std::max(3.0, minutes / 2.0));
  CHECK(field(summary, "drawn") == drawn);
  // Memory settles: the last runs against runs 10-14, and the drawn frames after their
  // first quarter, grow at most 2 % (the game's own verdict; the figures say which part
  // grew).
  CHECK(field(summary, "rss_steady_kb") > 0.0);
  CHECK(field(summary, "growth_pct") <= 2.0);
  CHECK(field(summary, "drawn_growth_pct") <= 2.0);
  CHECK(verdict == "SOAK done ok=1 memory_ok=1 save_ok=1");
  CHECK(rc == 0);

  // The save on disk holds every booked run, read back independently of the game.
  const auto text = vr::read_file(dir + "/profile/vesko_save.json");
  REQUIRE(text);
  const auto save = vr::parse_json(*text);
  REQUIRE(save);
  CHECK(save->value("runs", int64_t{-1}) == static_cast<int64_t>(field(summary, "runs")));
  CHECK(save->value("gold", int64_t{-1}) == static_cast<int64_t>(field(summary, "saved_gold")));
  std::filesystem::remove_all(dir);
}
