// Linked into every benchmark program: the engine's switches (VZ_DATA_DIR, VZ_CACHE_DIR,
// VZ_SEED) hold for the benchmarks as for the game, read once before main.

#include "engine/core/engine_switches.h"

namespace {

const bool applied = [] {
  vr::EngineSwitches::read().apply();
  return true;
}();

}  // namespace
