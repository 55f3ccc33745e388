/*
 * Drives the footstep ticker by hand with chosen speeds and frame times, and reads back its
 * counters, streams, player and reported lines. An update looks for files while none are loaded;
 * once they are, time adds up toward the next step, which plays the next file. The sounds are sine
 * tones written to a temporary folder and told apart by length, except in the last test, which
 * runs the asset generator.
 */
#include <doctest/doctest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/audio/ogg_vorbis.h"
#include "engine/core/files.h"
#include "engine/scene/scene_tree.h"
#include "game/sfx/footsteps.h"
#include "tests/support/test_support.h"

using namespace vr;
using namespace game;

namespace {

// Runs during static initialisation, before main. The last argument 0 keeps a driver already named
// in the environment, and setenv returns 0 then too, so the constant is still true.
const bool null_backend = [] { return setenv("ALSOFT_DRIVERS", "null", 0) == 0; }();

std::string step_name(int i) {
  char name[40];
  std::snprintf(name, sizeof name, "footstep_concrete_%03d.ogg", i);
  return name;
}

// Writes step files of 0.1 s, 0.11 s, ... so each one is told apart by its length.
void write_steps(const std::string& dir, std::initializer_list<int> indices) {
  for (int i : indices) {
    std::vector<int16_t> pcm(static_cast<size_t>(22050 * (0.1 + 0.01 * i)));
    for (size_t k = 0; k < pcm.size(); ++k) pcm[k] = static_cast<int16_t>(8000 * std::sin(0.3 * k));
    REQUIRE(write_file_atomic(dir + "/" + step_name(i), encode_ogg_vorbis(pcm, 22050, 0.3f, i + 1)));
  }
}

struct Run {
  // Members are destroyed in reverse order: steps goes first, while the lines its sink writes to
  // and the tree holding its player still exist. dir comes before steps because steps is built
  // from it.
  SceneTree tree;
  Node* host = tree.root()->add<Node>("run");
  std::vector<std::string> lines;
  std::string dir = vr_test::make_temp_dir("steps");
  Footsteps steps{dir};
  Run() {
    steps.set_line_sink([this](const std::string& l) { lines.push_back(l); });
  }
  // Frames until the next step, at most `limit`.
  int frames_to_step(double speed, double dt, int limit = 400) {
    // The result includes the update in which the step falls, so 1 means the very next frame; -1
    // means none came.
    int before = steps.step_count();
    for (int f = 1; f <= limit; ++f) {
      steps.update(*host, speed, dt);
      if (steps.step_count() != before) return f;
    }
    return -1;
  }
};

}  // namespace

TEST_CASE("cadence and pitch tables") {
  REQUIRE(null_backend);
  struct Row {
    double speed, cadence, interval;
  };
  // Cadence is speed / 4.5, held between 1.5 and 4.5 steps a second: 13 gives 2.889, 20.25 just
  // reaches the top, and standing still or a negative speed stays at the bottom.
  const Row rows[] = {{13, 2.889, 0.346}, {31, 4.5, 0.222}, {20.25, 4.5, 0.222}, {0, 1.5, 0.667}, {-5, 1.5, 0.667}};
  for (const Row& r : rows) {
    CAPTURE(r.speed);
    CHECK(Footsteps::cadence(r.speed) == doctest::Approx(r.cadence).epsilon(0.001));
    CHECK(1.0 / Footsteps::cadence(r.speed) == doctest::Approx(r.interval).epsilon(0.002));
  }
  // Pitch climbs by 0.032 per index and starts over after five, so index 5 sounds like index 0.
  const double pitches[] = {0.92, 0.952, 0.984, 1.016, 1.048, 0.92};
  for (int i = 0; i < 6; ++i) CHECK(Footsteps::pitch_for(i) == doctest::Approx(pitches[i]));
}

TEST_CASE("steps keep the cadence and walk through the files") {
  Run run;
  write_steps(run.dir, {0, 1, 2, 3, 4, 5});
  // At speed 13 a step is due every 0.346 s, or 20.8 frames, so it falls in frame 21; at 31 the
  // interval is 0.222 s, or 13.3 frames, so it falls in frame 14.
  const double dt = 1.0 / 60.0;

  // The first frame loads the files and makes the player; it also counts toward the step.
  CHECK(run.frames_to_step(13, dt) == 21);
  REQUIRE(run.steps.player());
  CHECK(run.steps.player()->parent() == run.host);
  CHECK(run.steps.player()->volume_db() == -9.0f);
  REQUIRE(run.steps.streams().size() == 6);
  // Index 0 advances first: the first step is the second file.
  CHECK(run.steps.player()->stream() == run.steps.streams()[1]);
  CHECK(run.steps.player()->pitch_scale() == doctest::Approx(0.952));
  CHECK(run.steps.player()->playing());
  CHECK(run.frames_to_step(13, dt) == 21);
  CHECK(run.frames_to_step(31, dt) == 14);  // 0.222 s
  CHECK(run.steps.step_index() == 3);

  REQUIRE(run.lines.size() == 2);
  CHECK(run.lines[0] == "STEPPROBE streams=6 lengths=[0.10, 0.11, 0.12, 0.13, 0.14, 0.15]");
  CHECK(run.lines[1] == "STEPPROBE played=1 cadence=2.89 playing=true");

  // Index wraps after the sixth file; every 25th step reports.
  while (run.steps.step_count() < 25) run.frames_to_step(31, dt);
  CHECK(run.steps.step_index() == 25 % 6);
  CHECK(run.steps.player()->stream() == run.steps.streams()[25 % 6]);
  CHECK(run.lines.size() == 3);
  CHECK(run.lines.back() == "STEPPROBE played=25 cadence=4.50 playing=true");
  CHECK(run.host->child_count() == 1);  // one player for the whole run
}

TEST_CASE("missing files are reported once and looked for again once a second") {
  Run run;
  // Half a second passes, longer than the 0.346 s between steps at 13, so a step would show if
  // time were counted without files.
  for (int i = 0; i < 5; ++i) run.steps.update(*run.host, 13, 0.1);
  CHECK(run.lines == std::vector<std::string>{"STEPPROBE no streams found"});
  CHECK_FALSE(run.steps.player());
  CHECK(run.host->child_count() == 0);
  CHECK(run.steps.step_count() == 0);  // no time builds up while there is nothing to play

  // Some files appear, one of them broken: they are not seen before the second is up,
  // then the others load in index order.
  write_steps(run.dir, {1, 4});
  // The broken file lies between the two good ones and leaves no gap: file 1 becomes stream 0 and
  // file 4 becomes stream 1.
  REQUIRE(write_file_atomic(run.dir + "/" + step_name(2), "garbage"));
  run.lines.clear();
  run.steps.update(*run.host, 13, 0.1);
  CHECK_FALSE(run.steps.player());
  // The loop stops at the player instead of after a fixed number of frames, because sums of 0.1 in
  // floating point can fall just short of a whole second.
  for (int i = 0; i < 10 && !run.steps.player(); ++i) run.steps.update(*run.host, 13, 0.1);
  REQUIRE(run.steps.player());
  REQUIRE(run.steps.streams().size() == 2);
  CHECK(run.steps.streams()[0]->length() == doctest::Approx(0.11).epsilon(0.01));
  CHECK(run.lines.front() == "STEPPROBE streams=2 lengths=[0.11, 0.14]");
  CHECK(run.frames_to_step(13, 0.4) == 1);  // one long frame reaches the step; the excess is dropped
  CHECK(run.steps.player()->stream() == run.steps.streams()[1]);
}

TEST_CASE("the ticker and its player can go in either order") {
  SUBCASE("run removed first") {
    Run run;
    write_steps(run.dir, {0});
    run.steps.update(*run.host, 13, 0.5);
    REQUIRE(run.steps.player());
    // queue_free only marks the host; the tree step frees it together with its child, the player,
    // and the ticker's player() must then read null.
    run.host->queue_free();
    run.tree.step(0.016f);
    CHECK_FALSE(run.steps.player());
  }
  SUBCASE("ticker removed first") {
    SceneTree tree;
    std::string dir = vr_test::make_temp_dir("steps");
    write_steps(dir, {0});
    {
      Footsteps steps(dir);
      steps.set_line_sink([](const std::string&) {});
      steps.update(*tree.root(), 13, 0.5);
    }
    CHECK(tree.root()->child_count() == 1);
    tree.root()->child(0)->queue_free();
    tree.step(0.016f);  // the player's farewell reaches no dead ticker
    CHECK(tree.root()->child_count() == 0);
  }
}

TEST_CASE("generated footstep files decode, differ and come out the same every time") {
  std::string assetgen = vr_test::binary_dir() + "/bin/assetgen";
  REQUIRE_MESSAGE(std::filesystem::exists(assetgen), "build the assetgen target first");
  std::string a = vr_test::make_temp_dir("gen_a"), b = vr_test::make_temp_dir("gen_b");
  std::string out;
  REQUIRE(vr_test::run_command("'" + assetgen + "' '" + a + "' footsteps 2>&1", out) == 0);
  REQUIRE(vr_test::run_command("'" + assetgen + "' '" + b + "' footsteps 2>&1", out) == 0);

  const std::string folder = "/packs/audio/audio/impact-sounds/Audio/";
  std::vector<std::string> lines;
  Footsteps steps(a + folder);
  steps.set_line_sink([&](const std::string& l) { lines.push_back(l); });
  SceneTree tree;
  // A frame of zero length still triggers the search, so the files load without a step falling
  // due.
  steps.update(*tree.root(), 13, 0.0);
  REQUIRE(steps.streams().size() == 6);
  for (int i = 0; i < 6; ++i) {
    CAPTURE(i);
    auto first = read_file(a + folder + step_name(i));
    auto second = read_file(b + folder + step_name(i));
    REQUIRE(first);
    CHECK(first == second);
    const AudioStreamPtr& s = steps.streams()[static_cast<size_t>(i)];
    CHECK(s->length() >= 0.1);
    CHECK(s->length() <= 0.4);
    int peak = 0;
    for (size_t k = 0; k < s->frame_count(); ++k) peak = std::max(peak, std::abs(static_cast<int>(s->sample(k))));
    CHECK(peak > 10000);  // clearly audible, not clipped silence
    CHECK(peak < 32767);
  }
  for (size_t i = 0; i < 6; ++i)
    for (size_t j = i + 1; j < 6; ++j) CHECK(steps.streams()[i]->data() != steps.streams()[j]->data());
}
