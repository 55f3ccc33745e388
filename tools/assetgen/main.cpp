// assetgen <out-dir> [generator...]: writes the game's generated assets under <out-dir>.
// Every generator is deterministic, so the same sources give the same files.

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "tools/assetgen/generator.h"

namespace assetgen {

std::vector<Generator>& generators() {
  static std::vector<Generator> list;
  return list;
}

}  // namespace assetgen

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: assetgen <out-dir> [generator...]\n");
    return 2;
  }
  std::string out = argv[1];
  if (out.back() != '/') out += '/';
  if (!vr::make_dirs(out)) {
    vr::log_warn("assetgen: cannot create " + out);
    return 1;
  }
  auto& gens = assetgen::generators();
  std::sort(gens.begin(), gens.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  int failed = 0;
  for (const auto& g : gens) {
    bool wanted = argc <= 2;
    for (int i = 2; i < argc; ++i) wanted = wanted || g.name == argv[i];
    if (!wanted) continue;
    if (!g.fn(out)) {
      vr::log_warn("assetgen: generator " + g.name + " failed");
      ++failed;
    }
  }
  return failed ? 1 : 0;
}
