#pragma once
// The generated avatar cast: each avatar's look (proportions, colours, hair, clothes)
// and the skinned humanoid built from it.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/scene/node3d.h"
#include "tools/assetgen/avatar_rig.h"

namespace assetgen {

enum class HairStyle { Short, Long, Bun, Buzz, Bob };

struct AvatarLook {
  std::string name;
  int gender = 0;  // 0 male, 1 female
  Frame frame;
  float build = 1.0f;  // girth factor
  vr::Color skin, hair, shirt, trim, trousers, shoes;
  HairStyle hair_style = HairStyle::Short;
  bool skirt = false;
  bool long_sleeves = false;
  bool cap = false;
};

struct CastEntry {
  const char* name;
  int gender;
};
// The 39 avatars in cast order.
const std::vector<CastEntry>& avatar_cast();

// Deterministic: the same name always gives the same look.
AvatarLook avatar_look(const std::string& name, int gender);

// Root node (named after the avatar) -> Skeleton3D -> skinned meshes "Body", "Head",
// "Clothes" and "Hair", bound in the T-pose, soles at the origin, facing +z.
std::unique_ptr<vr::Node3D> build_avatar(const AvatarLook& look);

}  // namespace assetgen
