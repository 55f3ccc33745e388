// The capture modes' developer switches, read from the environment.

#include <doctest/doctest.h>

#include <cstdlib>
#include <functional>

#include "game/diag/diag_switches.h"

using namespace game;

TEST_CASE("capture switches: each variable lands in its field, and bad or unset ones keep the mode's own") {
  const DiagSwitches plain = DiagSwitches::read();
  CHECK(plain.video_frames == 0);
  CHECK(plain.orbit_shots == 8);
  CHECK(plain.sheet.cell_w == 150);
  CHECK_FALSE(plain.sheet.figures_only);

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
    unsetenv(c.var);
    CHECK(c.holds(s));
  }
}
