#pragma once
// The fixed content of the game: map themes, characters (two procedural figures and
// the cast of skeletal avatars), outfits, dances, trains, boards, the shop's tabs and
// the mission pool, with the look-ups the other modules use. Tables are complete after
// construction and never change afterwards; the first entry of a table is its default.
//
// Record fields by table:
//   MAPS          "name", "sub" (texts); "sky" {"zenith", "horizon", "haze",
//                 "cloud_light" (colours), "cloud_cover", "sun_warmth" (reals)};
//                 "sun" {"color", "energy", "rot" (vec3, degrees)};
//                 "fog" {"color", "density"}; "ambient" (real); "tint" (colour)
//   CHARACTERS    "name", "price", "currency", "desc", "cfg" (colour record) and, for
//                 cast members, "avatar" (model base name in assets/rb/)
//   RB_CAST       "name", "avatar", "gender" (0 male, 1 female)
//   RIG_PARAMS    "gender", "face", "hair", "outfit", "build", "height", "skin", "color"
//   OUTFITS       "name", "price", "over" (colours that replace keys of a "cfg")
//   DANCES        "name", "price"
//   TRAINS        "name", "price", "body", "roof", "stripe" (colours)
//   BOARDS        "name", "price"
//   SHOP_TABS     list of {"id", "name"}
//   MISSION_POOL  list of {"id", "text", "goal", "reward" (diamonds)}
// Items may carry "currency" ("gold" when absent; "mission" with "mission_goal" for
// items won by claiming missions; "diamond" for items priced in diamonds).

#include <string>
#include <vector>

#include "game/data/ordered_map.h"
#include "game/data/record.h"

namespace game {

using Table = OrderedMap<Record>;

class Catalog {
 public:
  Catalog();

  const Table MAPS;
  const Table RB_CAST;
  const Table RIG_PARAMS;
  const Table CHARACTERS;  // "lina", "phantom", then the cast in cast order
  const Table OUTFITS;
  const Table DANCES;
  const Table TRAINS;
  const Table BOARDS;
  const std::vector<Record> SHOP_TABS;
  const std::vector<Record> MISSION_POOL;

  // The configuration record a figure is built from. A cast id gives "avatar" and
  // "gender" only; any other id gives its procedural parameters ("lina"'s when it has
  // none) with "eyes" 0 and "walk" 0 added.
  Record rig_params(const std::string& char_id) const;
  // rig_params with the outfit's colours added ("shirt", "shirt2", "shoes", as its
  // "over" names them): what a figure wearing that outfit is built from. The default
  // outfit, or an unknown one, adds nothing.
  Record dressed_params(const std::string& char_id, const std::string& outfit_id) const;
  // A copy of the character's "cfg" (the first character's for an unknown id) with the
  // outfit's "over" written over it ("default"'s for an unknown outfit).
  Record character_cfg(const std::string& char_id, const std::string& outfit_id = "default") const;
  // The characters table's ids in table order.
  std::vector<std::string> cast_ids() const;
  bool is_cast_id(const std::string& char_id) const { return RB_CAST.has(char_id); }

  // The item's "name", or the id itself when the category's table lacks it.
  std::string item_name(const std::string& cat, const std::string& id) const;
  // The item's "price" (0 when absent), or 0 when the table lacks the id.
  int64_t price_of(const std::string& cat, const std::string& id) const;
  // The table of a shop category ("characters", "outfits", "dances", "trains",
  // "boards"); an empty table for any other category id.
  const Table& table(const std::string& cat) const;
  // The mission pool entry with that id, or an empty record.
  const Record& mission_def(const std::string& mid) const;
};

}  // namespace game
