#pragma once
// Checks made on a glTF file's own JSON before tinygltf reads it. tinygltf hands an
// image's buffer view to the image decoder without checking it against its buffer, so
// every buffer view is checked here first. Internal to the importer.

#include <cstddef>
#include <cstdint>
#include <string>

namespace vr::gltf {

struct Precheck {
  std::string refusal;      // empty when the file may be read
  size_t buffer_bytes = 0;  // the declared bytes of all buffers
};

// A file too malformed to check (not JSON, a broken header) passes: tinygltf refuses it
// with its own reason.
Precheck precheck(const uint8_t* data, size_t size);

}  // namespace vr::gltf
