#pragma once
// The four shared avatar clips: a breathing idle and walking, running and sprinting
// cycles made from the game's own swing formulas, on the "Bip01" bones.

#include <string>

#include "engine/assets/clip.h"

namespace assetgen {

// "idle", "walk", "run" or "run_fast"; nullptr for any other name.
vr::ClipPtr make_avatar_clip(const std::string& name);

}  // namespace assetgen
