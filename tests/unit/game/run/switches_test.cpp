// The developer switches of a run, its stage and its figures, read from the environment.

#include <doctest/doctest.h>

#include <cstdlib>
#include <functional>

#include "game/run/run_switches.h"

using namespace game;

TEST_CASE("run switches: each variable lands in its field, and unset ones leave ordinary play") {
  // This first read needs an environment with none of these variables set; a value exported by the
  // shell that starts the tests would fail the checks on plain.
  const RunSwitches plain = RunSwitches::read();
  CHECK_FALSE(plain.cam_dist);
  CHECK(plain.avatar.empty());
  CHECK_FALSE(plain.no_dog);
  CHECK_FALSE(plain.world.id_colours);
  CHECK(plain.rig.pose_groups.empty());

  // Each row sets one variable and carries the test that its result must pass. A variable may have
  // two rows, one with a value that counts and one with a value that does not, such as VZ_NOSADDLE
  // with 1 and with 0.
  struct Case {
    const char* var;
    const char* value;
    std::function<bool(const RunSwitches&)> holds;
  } cases[] = {
      {"VZ_CAMDIST", "5.5", [](const RunSwitches& s) { return s.cam_dist == 5.5; }},
      {"VZ_CAMFOV", "wide", [](const RunSwitches& s) { return s.cam_fov == 62.0; }},  // the default, warned
      {"VZ_AVATAR", "Male_Adult_02", [](const RunSwitches& s) { return s.avatar == "Male_Adult_02"; }},
      {"VZ_NODOG", "1", [](const RunSwitches& s) { return s.no_dog; }},
      {"VZ_NOMERGE", "1", [](const RunSwitches& s) { return s.no_merge; }},
      {"VZ_IDCOL", "1", [](const RunSwitches& s) { return s.world.id_colours; }},
      {"VZ_IDCOL", "yes", [](const RunSwitches& s) { return !s.world.id_colours; }},  // only "1"
      {"VZ_NOBED", "1", [](const RunSwitches& s) { return s.world.no_bed; }},
      {"VZ_POSE", "ua,fa", [](const RunSwitches& s) { return s.rig.pose_groups == "ua,fa"; }},
      {"VZ_NOSADDLE", "1", [](const RunSwitches& s) { return s.rig.no_saddle; }},
      {"VZ_NOSADDLE", "0", [](const RunSwitches& s) { return !s.rig.no_saddle; }},
      {"VZ_BIND", "off", [](const RunSwitches& s) { return !s.rig.bind_pose; }},
  };
  for (const Case& c : cases) {
    CAPTURE(c.var);
    CAPTURE(c.value);
    setenv(c.var, c.value, 1);
    const RunSwitches s = RunSwitches::read();
    // The values are already in s, so the variable can go before the check. Left set, it would
    // leak into the reads of later rows, which are meant to see one variable at a time.
    unsetenv(c.var);
    CHECK(c.holds(s));
  }
}
