#pragma once
// The engine's own switches: where a program's data and cache live and the random
// generator's first seed. A program reads them once as it starts, with the rest of its
// switches, and puts them in force before it loads or draws anything:
//
//   vr::Switches::init(argc, argv);
//   const vr::EngineSwitches engine = vr::EngineSwitches::read();
//   engine.apply();
//
//   VZ_SEED=<n>       the program-wide generator starts from this seed (0 .. 2^31 - 1)
//   VZ_DATA_DIR=DIR   the folder holding assets/, fonts/ and shaders/ (for programs that
//                     do not sit beside their data: benchmarks, tools)
//   VZ_CACHE_DIR=DIR  the cache folder; otherwise "vesko" under $XDG_CACHE_HOME or
//                     ~/.cache

#include <cstdint>
#include <optional>
#include <string>

namespace vr {

struct EngineSwitches {
  std::optional<uint64_t> seed;
  std::string data_dir;   // "" for the folder found beside the executable
  std::string cache_dir;  // "" when there is no cache folder to be had

  static EngineSwitches read();
  // Seeds the generator, and sets the data root and the cache folder when given.
  void apply() const;
};

}  // namespace vr
