#pragma once
// Reading glTF accessors with every offset checked against its buffer, so a corrupt
// file is refused instead of read out of bounds. Internal to the importer.

#include <string>
#include <vector>

namespace tinygltf {
class Model;
}

namespace vr::gltf {

// Components of the accessor's type (SCALAR 1 ... MAT4 16), 0 when unknown.
int accessor_components(const tinygltf::Model& model, int accessor);
// The accessor's elements as doubles, `components` a row; normalized integers map to
// 0-1 (or -1-1). Applies sparse substitutions. False (with `error` set) when the
// accessor is missing, malformed or reaches past its data.
bool read_accessor(const tinygltf::Model& model, int accessor, std::vector<double>& out, int& components,
                   std::string& error);

}  // namespace vr::gltf
