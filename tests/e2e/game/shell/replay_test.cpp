// Replays of the real game: twenty runs of one scripted session are recorded, and each
// replay, played in a fresh process with no window, ends on the same result and the
// same events as the run it was made from.

#include <doctest/doctest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace {

std::vector<std::string> lines_with(const std::string& out, const std::string& tag) {
  std::vector<std::string> found;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(tag, 0) == 0) found.push_back(line);
  return found;
}

}  // namespace

TEST_CASE("twenty recorded runs play back in a fresh process to the same result and events") {
  namespace fs = std::filesystem;
  constexpr int RUNS = 20;
  const std::string dir = vr_test::make_temp_dir("replay_e2e");
  const std::string script = dir + "/play.txt";
  {
    std::ofstream f(script);
    f << "frames 5\ntap enter\nuntil LOBBY 200\ntap play\nuntil RUN 40\n";
    // Each run is steered a little differently: a lane, a jump, a roll at its own times.
    const char* keys[] = {"Left", "Right", "Up", "Down"};
    for (int i = 0; i < RUNS; ++i) {
      f << "frames " << 2 + i % 5 << "\n"
        << "swipe 360 900 360 700\n"
        << "frames " << 10 + 7 * i << "\n"
        << "key " << keys[i % 4] << " down\nkey " << keys[i % 4] << " up\n"
        << "frames " << 20 + 3 * i << "\n"
        << "key " << keys[(i / 4) % 4] << " down\nkey " << keys[(i / 4) % 4] << " up\n"
        << "until_result 6000\n";
      if (i + 1 < RUNS) f << "tap retry\nuntil RUN 40\n";
    }
  }
  const std::string game = vr_test::binary_dir() + "/vesko_run";
  std::string out;
  const int rc = vr_test::run_command(game + " -- --script=" + script + " --profiledir=" + dir + "/profile --record=" +
                                          dir + "/replays 2>/dev/null",
                                      out);
  REQUIRE(rc == 0);
  CHECK(lines_with(out, "SCRIPT FAILED").empty());
  const auto results = lines_with(out, "RESULT ");
  const auto events = lines_with(out, "EVENTS ");
  const auto recorded = lines_with(out, "RECORD ");
  REQUIRE(results.size() == RUNS);
  REQUIRE(events.size() == RUNS);
  REQUIRE(recorded.size() == RUNS);

  int differ = 0;
  for (int i = 0; i < RUNS; ++i) {
    CAPTURE(i);
    const std::string file = recorded[static_cast<size_t>(i)].substr(7);
    CHECK(fs::file_size(file) < 4096);
    std::string played;
    REQUIRE(vr_test::run_command(game + " -- --playback=" + file + " --events 2>&1", played) == 0);
    const auto result = lines_with(played, "RESULT "), digest = lines_with(played, "EVENTS ");
    REQUIRE(result.size() == 1);
    REQUIRE(digest.size() == 1);
    CHECK(result[0] == results[static_cast<size_t>(i)]);
    CHECK(digest[0] == events[static_cast<size_t>(i)]);
    // The log itself, line by line, counted as the digest counts it.
    CHECK("EVENTS n=" + std::to_string(lines_with(played, "EV ").size()) == digest[0].substr(0, digest[0].find(' ', 7)));
    if (i > 0 && results[static_cast<size_t>(i)] != results[static_cast<size_t>(i - 1)]) ++differ;
  }
  CHECK(differ > RUNS / 2);  // the runs were not all one run

  // A replay of another game version is refused with one line.
  std::string text;
  {
    std::ifstream in(recorded[0].substr(7));
    std::stringstream ss;
    ss << in.rdbuf();
    text = ss.str();
  }
  const size_t at = text.find("rules ");
  REQUIRE(at != std::string::npos);
  text.replace(at, 7, "rules 9");
  {
    std::ofstream f(dir + "/other.vrp");
    f << text;
  }
  std::string refused;
  CHECK(vr_test::run_command(game + " -- --playback=" + dir + "/other.vrp 2>&1", refused) == 2);
  CHECK(lines_with(refused, "RESULT ").empty());
  CHECK(lines_with(refused, "WARNING: replay: made by game").size() == 1);
  fs::remove_all(dir);
}
