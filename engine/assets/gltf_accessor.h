#pragma once
// Reading glTF accessors with every offset checked against its buffer, so a corrupt
// file is refused instead of read out of bounds. Internal to the importer.

#include <cstddef>
#include <string>
#include <vector>

#include "engine/assets/gltf_import.h"

namespace tinygltf {
class Model;
}

namespace vr::gltf {

// What decoding one file may cost in memory. Every accessor read and every image
// decoded draws on it, so no file, however small, makes the importer allocate more.
struct DecodeBudget {
  static constexpr size_t LIMIT = GltfLimits::DECODED_BYTES;
  static constexpr const char* REFUSAL = "the model needs more than 256 MB once decoded";
  size_t left = LIMIT;
  // The declared bytes of all the file's buffers: an accessor without a buffer view
  // (zeros plus sparse changes) may not describe more data than that.
  size_t buffer_bytes = 0;

  bool take(size_t bytes) {
    if (bytes > left) return false;
    left -= bytes;
    return true;
  }
};

// Components of the accessor's type (SCALAR 1 ... MAT4 16), 0 when unknown.
int accessor_components(const tinygltf::Model& model, int accessor);
// The accessor's element count when the data behind it holds them all, else 0: how much
// it will draw, known before anything is read.
size_t backed_count(const tinygltf::Model& model, int accessor, size_t buffer_bytes);
// The accessor's elements as doubles, `components` a row; normalized integers map to
// 0-1 (or -1-1). Applies sparse substitutions. False (with `error` set) when the
// accessor is missing, malformed, reaches past its data or exceeds the budget; the
// sizes are checked before anything is allocated.
bool read_accessor(const tinygltf::Model& model, int accessor, std::vector<double>& out, int& components,
                   std::string& error, DecodeBudget& budget);

}  // namespace vr::gltf
