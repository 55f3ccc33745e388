#pragma once
// Outfits on avatars: an avatar's clothing lives in two small 2 x 2 swatch textures,
// "<name>_Clothes" (shirt, trim, two shirt shades) and "<name>_Body" (skin, trousers,
// shoes, trim). Wearing an outfit repaints the shirt, trim and shoe swatches with its
// colours, keeping each swatch's grain; skin, trousers, face and hair stay the avatar's.

#include "engine/core/color.h"
#include "engine/scene/node.h"
#include "game/data/record.h"

namespace game {

// The outfit colours a record carries ("shirt", "shirt2", "shoes"); a key that is
// absent leaves its swatches alone.
struct OutfitColors {
  bool has_shirt = false, has_shirt2 = false, has_shoes = false;
  vr::Color shirt, shirt2, shoes;
  bool any() const { return has_shirt || has_shirt2 || has_shoes; }
};
OutfitColors outfit_colors(const Record& record);

// Repaints the clothing swatches of every avatar surface below `model`, each surface
// on a private copy of its material and texture. Returns how many surfaces changed.
int rb_apply_outfit(vr::Node* model, const OutfitColors& colors);

}  // namespace game
