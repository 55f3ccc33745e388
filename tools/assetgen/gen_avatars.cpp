// The avatar cast (assets/rb/<Avatar>.glb) and the shared clips
// (assets/rb/anim/rb_<name>.glb).

#include <string>

#include "engine/assets/gltf_export.h"
#include "engine/core/files.h"
#include "engine/render/skeleton.h"
#include "tools/assetgen/avatar_clips.h"
#include "tools/assetgen/avatar_model.h"
#include "tools/assetgen/generator.h"

namespace {

bool generate_avatars(const std::string& out) {
  const std::string dir = out + "rb/";
  if (!vr::make_dirs(dir + "anim")) return false;
  bool ok = true;
  for (const auto& entry : assetgen::avatar_cast()) {
    auto root = assetgen::build_avatar(assetgen::avatar_look(entry.name, entry.gender));
    // The export stands left of && so that it still runs after an earlier failure; with ok first,
    // one bad avatar would skip all the later ones.
    ok = vr::export_glb(*root, {}, dir + entry.name + ".glb") && ok;
  }
  // Each clip file carries the bare skeleton its tracks address.
  for (const std::string& name : assetgen::avatar_clip_names()) {
    vr::Node3D root("rb_" + name);
    // Default proportions are enough for rotation tracks, since a rig's local rotations do not
    // change with height or width factors. A fresh skeleton is built per clip because add_child
    // takes ownership of it.
    root.add_child(assetgen::make_skeleton(assetgen::make_rig(assetgen::Frame{})));
    ok = vr::export_glb(root, {assetgen::make_avatar_clip(name)}, dir + "anim/rb_" + name + ".glb") && ok;
  }
  return ok;
}

}  // namespace

ASSET_GENERATOR(avatars, generate_avatars);
