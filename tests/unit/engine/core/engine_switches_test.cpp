// The engine's switches: read from the environment once, then put in force.

#include "engine/core/engine_switches.h"

#include <doctest/doctest.h>

#include <cstdlib>
#include <string>

#include "engine/core/files.h"
#include "engine/core/random.h"
#include "tests/support/test_support.h"

using vr::EngineSwitches;

namespace {

// Sets (or, for nullptr, unsets) an environment variable for the life of the object.
struct EnvVar {
  std::string name;
  std::string old;
  bool had;
  // The old value is copied into a string before the variable changes, because the pointer from
  // getenv may not outlive a setenv. `had` keeps a variable that was set but empty apart from one
  // that was not set at all.
  EnvVar(const char* n, const char* value) : name(n), had(std::getenv(n) != nullptr) {
    if (had) old = std::getenv(n);
    if (value)
      setenv(n, value, 1);
    else
      unsetenv(n);
  }
  ~EnvVar() {
    if (had)
      setenv(name.c_str(), old.c_str(), 1);
    else
      unsetenv(name.c_str());
  }
};

}  // namespace

TEST_CASE("the cache folder: VZ_CACHE_DIR, else under XDG_CACHE_HOME, else under HOME") {
  struct Case {
    const char *own, *xdg, *home;
    const char* want;
  } cases[] = {
      {"/c/own", "/c/xdg", "/c/home", "/c/own"},
      {nullptr, "/c/xdg", "/c/home", "/c/xdg/vesko"},
      {nullptr, "/c/xdg/", "/c/home", "/c/xdg/vesko"},
      {"", "", "/c/home", "/c/home/.cache/vesko"},  // empty counts as unset
      {nullptr, nullptr, nullptr, ""},
  };
  for (const Case& c : cases) {
    CAPTURE(c.want);
    // All three variables are replaced for each row, so the developer's own environment cannot
    // decide the result; they are restored at the end of each turn.
    EnvVar own("VZ_CACHE_DIR", c.own), xdg("XDG_CACHE_HOME", c.xdg), home("HOME", c.home);
    CHECK(EngineSwitches::read().cache_dir == c.want);
  }
}

TEST_CASE("the seed and the data folder; apply puts them in force") {
  {
    EnvVar seed("VZ_SEED", nullptr), data("VZ_DATA_DIR", nullptr);
    const EngineSwitches plain = EngineSwitches::read();
    CHECK_FALSE(plain.seed);
    CHECK(plain.data_dir.empty());
  }
  {
    EnvVar seed("VZ_SEED", "abc");  // not a number: seed 0, with a warning
    // An optional without a value is unequal to 0u, so this also shows that a bad seed still
    // counts as a given one.
    CHECK(EngineSwitches::read().seed == 0u);
  }
  // apply changes roots that outlive this test. Both are noted before the variables below are set,
  // and put back at the end.
  const std::string root_before = vr::data_root();
  const std::string cache_before = EngineSwitches::read().cache_dir;
  const std::string dir = vr_test::make_temp_dir("engine_switches");
  EnvVar seed("VZ_SEED", "41"), data("VZ_DATA_DIR", dir.c_str()), cache("VZ_CACHE_DIR", (dir + "/cache").c_str());
  const EngineSwitches s = EngineSwitches::read();
  CHECK(s.seed == 41u);
  s.apply();
  const double first = vr::randf();
  // Applying again seeds the generator again, so the next draw is the first of the sequence once
  // more.
  s.apply();
  CHECK(vr::randf() == first);  // the same seed draws the same
  CHECK(vr::data_root() == dir + "/");
  CHECK(vr::user_cache_dir() == dir + "/cache/");
  vr::set_data_root(root_before);
  vr::set_user_cache_dir(cache_before);
}
