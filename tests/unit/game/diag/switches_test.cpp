// The capture modes' developer switches, read from the environment and the arguments.

#include <doctest/doctest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/switches.h"
#include "game/diag/diag.h"
#include "game/diag/diag_switches.h"

using namespace game;

// Takes a baseline with nothing set, then sets one variable at a time and reads everything again,
// so a value landing in the wrong field fails its own row.
TEST_CASE("capture switches: each variable lands in its field, and bad or unset ones keep the mode's own") {
  // The baseline holds only if the environment the tests start in sets none of these variables.
  const DiagSwitches plain = DiagSwitches::read();
  CHECK(plain.video_frames == 0);
  CHECK(plain.orbit_shots == 8);
  CHECK(plain.sheet.cell_w == 150);
  CHECK_FALSE(plain.sheet.figures_only);

  // A refused value must give the baseline back, not zero or the nearest limit: VZ_ORBIT at "nan"
  // still reads 8, and VZ_SHEET_CELLW at 4096 still reads 150.
  struct Case {
    const char* var;
    const char* value;
    std::function<bool(const DiagSwitches&)> holds;
  } cases[] = {
      {"VZ_VIDEO", "90", [](const DiagSwitches& s) { return s.video_frames == 90; }},
      {"VZ_VIDEO", "1e30", [](const DiagSwitches& s) { return s.video_frames == 0; }},  // out of range, warned
      {"VZ_NOHUD", "1", [](const DiagSwitches& s) { return s.no_hud; }},
      {"VZ_COUNTS", "1", [](const DiagSwitches& s) { return s.counts; }},
      {"VZ_HIDEALL", "1", [](const DiagSwitches& s) { return s.hide_all; }},
      {"VZ_ORBIT", "12", [](const DiagSwitches& s) { return s.orbit_shots == 12; }},
      {"VZ_ORBIT", "nan", [](const DiagSwitches& s) { return s.orbit_shots == 8; }},
      {"VZ_WIDE", "1", [](const DiagSwitches& s) { return s.orbit_wide; }},
      {"VZ_SHEET_FIGURES", "1", [](const DiagSwitches& s) { return s.sheet.figures_only; }},
      {"VZ_SHEET_CELLW", "4096", [](const DiagSwitches& s) { return s.sheet.cell_w == 150; }},
      {"VZ_SHEET_DIST", "4.5", [](const DiagSwitches& s) { return s.sheet.dist == 4.5; }},
      {"VZ_SHEET_FROM", "39", [](const DiagSwitches& s) { return s.sheet.from == 39; }},
      {"VZ_SHEET_COUNT", "2", [](const DiagSwitches& s) { return s.sheet.count == 2; }},
  };
  for (const Case& c : cases) {
    CAPTURE(c.var);
    CAPTURE(c.value);
    setenv(c.var, c.value, 1);
    const DiagSwitches s = DiagSwitches::read();
    // Unset before the check, so the next row starts from a clean environment; s was filled by the
    // read above and keeps its values.
    unsetenv(c.var);
    CHECK(c.holds(s));
  }
}

TEST_CASE("capture arguments: values land in their fields, and the mode is chosen in its order") {
  // The order of the arguments does not decide: --shot comes first in four rows and wins only when
  // alone. --autorun chooses no mode by itself, yet beats --shot when both are given.
  struct Case {
    std::vector<std::string> args;
    const char* mode;  // "" for ordinary play
  } cases[] = {
      {{}, ""},
      {{"--autorun"}, ""},  // alone it is ordinary play
      {{"--shot"}, "--shot"},
      {{"--shot", "--frames=5"}, "--frames="},
      {{"--shot", "--autorun"}, "--autorun"},
      {{"--shot", "--e2e", "--e2e1"}, "--e2e1"},       // the tours' own order
      {{"--shot", "--e2e", "--lightcheck"}, "--lightcheck"},  // checked first
      {{"--screens", "--strip"}, "--strip"},           // probes before tours
      {{"--shotdir=/tmp/x"}, ""},
  };
  for (const Case& c : cases) {
    CAPTURE(c.mode);
    // Each call has to replace the previous row's arguments, or the last row would still find
    // --strip and not expect an empty mode.
    vr::Switches::set_user_args(c.args);
    CHECK(std::string(diag::chosen_mode(DiagSwitches::read())) == c.mode);
  }

  vr::Switches::set_user_args({"--shot", "--shotdir=", "--benchsecs=abc", "--soakhome=3", "--quality=low",
                               "--nolights", "--thumbdir=/tmp/t"});
  const DiagSwitches s = DiagSwitches::read();
  // Cleared here so that no argument is left to choose a mode when VZ_VIDEO is tried alone below.
  vr::Switches::set_user_args({});
  CHECK(s.shot);
  CHECK(s.shot_dir == "/tmp/shots");  // empty: the default
  CHECK_FALSE(s.bench_secs);          // not a number: each mode keeps its own
  CHECK(s.soak_home_every == 3);
  CHECK(s.quality == "low");
  CHECK(s.no_lights);
  CHECK_FALSE(s.no_ui);
  CHECK(s.thumb_dir == "/tmp/t");

  setenv("VZ_VIDEO", "30", 1);
  CHECK(std::string(diag::chosen_mode(DiagSwitches::read())) == "VZ_VIDEO");
  setenv("VZ_FREEZE", "1", 1);
  CHECK(DiagSwitches::read().probes.freeze);
  // The environment belongs to the whole process: left set, VZ_VIDEO would break the zero baseline
  // of the test above if that ran later.
  unsetenv("VZ_VIDEO");
  unsetenv("VZ_FREEZE");
}
