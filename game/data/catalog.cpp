/*
 * Builds the content tables once, in the constructor, and answers look-ups on them with copies or
 * references. An unknown id is not an error: it falls back to a first entry, the default outfit,
 * an empty result, a zero or the id itself, depending on the look-up.
 */
#include "game/data/catalog.h"

#include "game/data/catalog_tables.h"

namespace game {

// Members initialise in the order the class declares them, so RB_CAST must stay declared ahead of
// CHARACTERS, which is built from it.
Catalog::Catalog()
    : MAPS(tables::make_maps()),
      RB_CAST(tables::make_rb_cast()),
      RIG_PARAMS(tables::make_rig_params()),
      CHARACTERS(tables::make_characters(RB_CAST)),
      OUTFITS(tables::make_outfits()),
      DANCES(tables::make_dances()),
      TRAINS(tables::make_trains()),
      BOARDS(tables::make_boards()),
      SHOP_TABS(tables::make_shop_tabs()),
      MISSION_POOL(tables::make_mission_pool()) {}

Record Catalog::rig_params(const std::string& char_id) const {
  if (const Record* member = RB_CAST.find(char_id)) {
    return Record{{"avatar", member->text("avatar")}, {"gender", member->whole("gender")}};
  }
  Record params;
  if (const Record* own = RIG_PARAMS.find(char_id)) {
    params = *own;
  } else if (!RIG_PARAMS.empty()) {
    params = RIG_PARAMS.front().value;
  }
  params.set("eyes", 0);
  params.set("walk", 0);
  return params;
}

Record Catalog::character_cfg(const std::string& char_id, const std::string& outfit_id) const {
  Record cfg;
  if (const Record* character = CHARACTERS.find(char_id)) {
    cfg = character->record("cfg");
  } else if (!CHARACTERS.empty()) {
    cfg = CHARACTERS.front().value.record("cfg");
  }
  const Record* outfit = OUTFITS.find(outfit_id);
  if (!outfit) outfit = OUTFITS.find("default");
  if (outfit) cfg.merge(outfit->record("over"));
  return cfg;
}

Record Catalog::dressed_params(const std::string& char_id, const std::string& outfit_id) const {
  Record rec = rig_params(char_id);
  // For a cast id with the outfit "neon" this gives avatar and gender plus shirt, shirt2 and
  // shoes.
  if (const Record* outfit = OUTFITS.find(outfit_id)) rec.merge(outfit->record("over"));
  return rec;
}

std::vector<std::string> Catalog::cast_ids() const { return CHARACTERS.ids(); }

std::string Catalog::item_name(const std::string& cat, const std::string& id) const {
  const Record* item = table(cat).find(id);
  return item ? item->text("name", id) : id;
}

// Zero can mean a free item or an unknown one, so it does not prove that the id exists.
int64_t Catalog::price_of(const std::string& cat, const std::string& id) const {
  const Record* item = table(cat).find(id);
  return item ? item->whole("price", 0) : 0;
}

const Table& Catalog::table(const std::string& cat) const {
  // Static, so that the reference handed out stays valid after the call.
  static const Table EMPTY;
  if (cat == "characters") return CHARACTERS;
  if (cat == "outfits") return OUTFITS;
  if (cat == "dances") return DANCES;
  if (cat == "trains") return TRAINS;
  if (cat == "boards") return BOARDS;
  return EMPTY;
}

const Record& Catalog::mission_def(const std::string& mid) const {
  for (const Record& def : MISSION_POOL) {
    if (def.text("id") == mid) return def;
  }
  return Record::empty_record();
}

}  // namespace game
