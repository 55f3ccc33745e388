/*
 * Gathers start-up settings from the environment in read() and puts them in force in apply(), so
 * the two steps can happen at different times.
 */
#include "engine/core/engine_switches.h"

#include "engine/core/files.h"
#include "engine/core/random.h"
#include "engine/core/switches.h"

namespace vr {

namespace {

std::string under(const std::string& dir, const char* sub) {
  return dir.back() == '/' ? dir + sub : dir + "/" + sub;
}

}  // namespace

EngineSwitches EngineSwitches::read() {
  EngineSwitches s;
  // Tested for presence first, so that 0 counts as a seed and an unset variable leaves seed empty.
  if (Switches::env("VZ_SEED")) s.seed = static_cast<uint64_t>(Switches::env_int("VZ_SEED", 0, 0, 2147483647));
  s.data_dir = Switches::env("VZ_DATA_DIR").value_or("");
  // The first variable found wins; this one is used as it stands, without a subfolder.
  if (auto own = Switches::env("VZ_CACHE_DIR"))
    s.cache_dir = *own;
  else if (auto xdg = Switches::env("XDG_CACHE_HOME"))
    s.cache_dir = under(*xdg, "vesko");
  else if (auto home = Switches::env("HOME"))
    s.cache_dir = under(*home, ".cache/vesko");
  return s;
}

void EngineSwitches::apply() const {
  if (seed) seed_random(*seed);
  if (!data_dir.empty()) set_data_root(data_dir);
  set_user_cache_dir(cache_dir);
}

}  // namespace vr
