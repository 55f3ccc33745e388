#pragma once
// The importer's two halves, for the import entry points: reading a file (tinygltf, the
// pictures decoded) and building a node tree from what was read. A file read once can
// build many trees over one set of meshes, materials and textures. Internal to the
// importer.

#include <tiny_gltf.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/gltf_import.h"

namespace vr::gltf {

// A file as tinygltf read it, with what building its trees needs again.
struct ParsedFile {
  tinygltf::Model model;
  std::string base;  // the model's folder, with a trailing slash ("" for a file in memory)
  size_t budget_left = 0;   // the decode budget the pictures left
  size_t buffer_bytes = 0;  // the declared bytes of the file's buffers
  GltfSummary summary;
  std::vector<std::string> warnings;  // what reading found to say, for the first tree
};

// The meshes, materials and textures the trees of one file share.
struct SharedParts;

// Reads a model file whole: a regular file of at most GltfLimits::FILE_BYTES. False
// (with one line on stderr and the summary's error) otherwise.
bool read_model_file(const std::string& path, std::string& data, GltfSummary* summary);
// nullptr (with one line on stderr and sum.error) when the file is refused.
std::unique_ptr<ParsedFile> parse_gltf(const uint8_t* data, size_t size, const std::string& base_dir,
                                       const std::string& label, GltfSummary& sum);
std::shared_ptr<SharedParts> new_shared_parts(const ParsedFile& file);
// A new tree; its meshes and materials come from `shared` when an earlier tree made them.
std::unique_ptr<Node3D> build_gltf_scene(const ParsedFile& file, SharedParts& shared, const std::string& label,
                                         GltfSummary& sum);
// Frees the decoded pictures and the buffers tinygltf holds, once a first tree was built
// from them: later trees take what they need from that tree's shared parts.
void drop_file_data(ParsedFile& file);

}  // namespace vr::gltf
