// The soak: twenty minutes of game time, runs back to back through crash, result and
// retry (and now and then home), stepped headless at 1/60 s without drawing, then 600
// drawn frames. Memory must settle after the first run and the save must hold every run.
//
// It takes minutes, so it has its own CTest entry (e2e_game_diag_soak, VR_SOAK=1) that
// runs beside the other tests; in the ordinary entry it is skipped.

#include <doctest/doctest.h>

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

TEST_CASE("soak: twenty minutes of runs keep memory and the save") {
  const char* on = std::getenv("VR_SOAK");
  if (!on || std::string(on) != "1") return;  // the soak's own CTest entry runs it
  const std::string dir = vr_test::make_temp_dir("soak");
  const std::string cmd = "XDG_DATA_HOME=" + dir + " HOME=" + dir + " " + vr_test::binary_dir() +
                          "/vesko_run -- --soak --soakmin=20 --soakdraw=600 --shotdir=" + dir + " 2>&1";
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
  CHECK(field(summary, "game_s") >= 1200.0);
  CHECK(field(summary, "runs") >= 10.0);
  CHECK(field(summary, "drawn") == 600.0);
  const double first = field(summary, "rss_first_kb"), end = field(summary, "rss_end_kb");
  REQUIRE(first > 0.0);
  CHECK(end <= first * 1.05);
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
