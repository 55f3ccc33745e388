/*
 * Generates avatar and clip files in a temporary folder and points the engine's data root there,
 * so the code under test loads them by their usual paths. Construction makes the folders, sets the
 * root and exports one file for each clip name; a test then adds the avatars it needs. Destruction
 * deletes the whole folder, so the object must outlive any loading from it.
 */
#pragma once
// A private data folder with generated avatars and clips for the avatar actor tests.

#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/gltf_export.h"
#include "engine/core/files.h"
#include "engine/render/skeleton.h"
#include "tests/support/test_support.h"
#include "tools/assetgen/avatar_clips.h"
#include "tools/assetgen/avatar_model.h"

struct RbDataFolder {
  std::string root;
  explicit RbDataFolder(const std::vector<std::string>& clips = {"idle", "walk", "run", "run_fast"}) {
    root = vr_test::make_temp_dir("rb") + "/";
    vr::make_dirs(root + "assets/rb/anim");
    vr::set_data_root(root);
    for (const std::string& c : clips) add_clip(c);
  }
  // The error_code overload reports a failed delete through ec instead of throwing out of the
  // destructor.
  ~RbDataFolder() {
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
  std::unique_ptr<vr::Node3D> avatar_tree(const std::string& name, int gender = 1) const {
    return assetgen::build_avatar(assetgen::avatar_look(name, gender));
  }
  void add_avatar(const std::string& name, int gender = 1) const { save(*avatar_tree(name, gender), name); }
  void save(const vr::Node& tree, const std::string& name) const {
    vr::export_glb(tree, {}, root + "assets/rb/" + name + ".glb");
  }
  void add_clip(const std::string& name) const {
    vr::Node3D holder("rb_" + name);
    holder.add_child(assetgen::make_skeleton(assetgen::make_rig(assetgen::Frame{})));
    vr::export_glb(holder, {assetgen::make_avatar_clip(name)}, root + "assets/rb/anim/rb_" + name + ".glb");
  }
};
