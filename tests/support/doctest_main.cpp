// The tests' own main: the engine's switches (VZ_SEED, VZ_DATA_DIR, VZ_CACHE_DIR) hold
// for tests as for the game, then doctest runs.
#define DOCTEST_CONFIG_IMPLEMENT
#include <doctest/doctest.h>

#include "engine/core/engine_switches.h"

int main(int argc, char** argv) {
  vr::EngineSwitches::read().apply();
  return doctest::Context(argc, argv).run();
}
