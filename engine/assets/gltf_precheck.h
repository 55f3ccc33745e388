#pragma once
// Checks made on a glTF file's own JSON before tinygltf reads it, in one pass over the
// text that builds only the few members it checks. It estimates what reading the file
// will cost (tinygltf's JSON tree, its model, data URI copies) and refuses a file past
// GltfLimits before any of that is built; it counts the nodes and stops at a nesting no
// real model has. tinygltf hands an image's buffer view to the image decoder without
// checking it against its buffer, so every buffer view is checked here first. It also
// refuses what tinygltf would read without a word: another major version, extensions
// the file requires and we lack, a buffer outside the model's folder. Internal to the
// importer.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace vr::gltf {

struct Precheck {
  std::string refusal;      // empty when the file may be read
  size_t buffer_bytes = 0;  // the declared bytes of all buffers
  size_t read_cost = 0;     // the estimated cost of reading the file
  size_t nodes = 0;
  // External buffer files (URI as the file gives it, declared bytes).
  std::vector<std::pair<std::string, size_t>> buffer_files;
  std::vector<std::string> warnings;         // one line each, for the log
  std::vector<std::string> extensions_used;  // as the file lists them
};

// The extensions the importer reads.
bool extension_supported(const std::string& name);
// Whether a file URI (relative to the model) leaves the model's folder.
bool leaves_folder(const std::string& uri);
// A relative URI's path as tinygltf decodes it before it looks for the file.
std::string uri_path(const std::string& uri);

// A file too malformed to check (not JSON, a broken header) passes: tinygltf refuses it
// with its own reason.
Precheck precheck(const uint8_t* data, size_t size);

}  // namespace vr::gltf
