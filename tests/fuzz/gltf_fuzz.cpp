// libFuzzer target: any bytes as a glTF model (binary or JSON). The importer refuses
// or loads; under the sanitizers nothing it does reads out of bounds, overflows or
// allocates past its budget.

#include <cstdint>
#include <cstdlib>

#include "engine/assets/gltf_import.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // No folder: external files are refused, so every input stands alone.
  auto root = vr::import_gltf_memory(data, size, "", "fuzz");
  (void)root;
  return 0;
}
