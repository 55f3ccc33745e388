#pragma once
// glTF materials and textures as the engine's StandardMaterials, each made once per
// file and shared by every primitive that names it. Internal to the importer.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/render/material.h"

namespace tinygltf {
class Model;
}

namespace vr::gltf {

class MaterialReader {
 public:
  // `base` is the model's folder ("" for a file in memory); what cannot be used goes
  // to `warnings`, one line each.
  MaterialReader(const tinygltf::Model& model, const std::string& base, std::vector<std::string>& warnings)
      : m_(model), base_(base), warnings_(warnings) {}

  // The material of a primitive (-1: the default material); vertex colours multiply
  // its base colour when the primitive has them.
  MaterialPtr material(int index, bool vertex_colors);
  // How a material's textures read the primitive's coordinates: which of the two sets
  // are used, which one the normal map reads (its tangents come from that set), and each
  // set's texture transform, applied to the coordinates themselves.
  struct UvSets {
    bool uses_set1 = false;
    int normal_set = 0;
    bool transformed[2] = {false, false};
    mat3 transform[2] = {mat3(1.0f), mat3(1.0f)};
  };
  // Valid once material(index, ...) has been asked for; defaults for any other index.
  const UvSets& uv_sets(int index) const;

 private:
  TexturePtr _texture(int index);

  const tinygltf::Model& m_;
  const std::string& base_;
  std::vector<std::string>& warnings_;
  std::set<int> reported_images_;
  std::map<int, TexturePtr> textures_;
  std::map<std::pair<int, bool>, MaterialPtr> materials_;
  std::map<int, UvSets> uv_sets_;
  bool warned_uv_set_ = false;
};

}  // namespace vr::gltf
