#pragma once
// Checks made on a glTF file's own JSON before tinygltf reads it. tinygltf hands an
// image's buffer view to the image decoder without checking it against its buffer, so
// every buffer view is checked here first. It also refuses what tinygltf would read
// without a word: another major version, extensions the file requires and we lack, a
// buffer outside the model's folder. Internal to the importer.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vr::gltf {

struct Precheck {
  std::string refusal;      // empty when the file may be read
  size_t buffer_bytes = 0;  // the declared bytes of all buffers
  std::vector<std::string> warnings;         // one line each, for the log
  std::vector<std::string> extensions_used;  // as the file lists them
};

// The extensions the importer reads.
bool extension_supported(const std::string& name);
// Whether a file URI (relative to the model) leaves the model's folder.
bool leaves_folder(const std::string& uri);

// A file too malformed to check (not JSON, a broken header) passes: tinygltf refuses it
// with its own reason.
Precheck precheck(const uint8_t* data, size_t size);

}  // namespace vr::gltf
