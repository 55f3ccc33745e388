/*
 * Pins down the catalogue's contents and the rules for reading them: table order, names, prices,
 * rig parameters and the colours an outfit lays over a character. Many checks compare whole
 * records or id lists, so an extra, missing or reordered entry fails as well as a wrong value.
 * Unknown ids are tested beside known ones, since lookups answer them with a fallback. The last
 * case uses Record alone and covers the typed reads and the equality that the others rely on.
 */
#include <doctest/doctest.h>

#include "game/data/catalog.h"

using game::Catalog;
using game::Record;
using vr::Color;

// REQUIRE ends the test on a missing id, before the pointer is followed. The result refers into
// the table, so the Catalog has to outlive it.
static const Record& entry(const game::Table& table, const std::string& id) {
  const Record* r = table.find(id);
  REQUIRE(r != nullptr);
  return *r;
}

TEST_CASE("the characters table is the two procedural figures, then the whole cast in order") {
  Catalog cat;
  auto ids = cat.cast_ids();
  // Must be a REQUIRE, because the lines below index up to 40. The 41 are the two procedural
  // figures and 39 cast members.
  REQUIRE(ids.size() == 41);
  CHECK(ids[0] == "lina");
  CHECK(ids[1] == "phantom");
  CHECK(ids[2] == "rb_female_adult_01");
  // Numbers 01 to 17 without 16 make sixteen entries, at indices 2 to 17.
  CHECK(ids[17] == "rb_female_adult_17");  // no number 16
  CHECK(ids[18] == "rb_female_party_01");
  CHECK(ids[40] == "rb_male_adult_21");

  const Record& first = entry(cat.CHARACTERS, "rb_female_adult_01");
  CHECK(first.text("name") == "أمينة");
  CHECK(first.text("avatar") == "Female_Adult_01");
  // The fallback of -1 tells a price that is missing or of the wrong type from a real price of 0.
  CHECK(first.whole("price", -1) == 0);
  CHECK(first.text("desc") == "شخصية من عالم الفيسكو");
  CHECK(first.record("cfg") == Record{{"avatar", "Female_Adult_01"}});

  // Every cast member is free; only the two procedural figures are for sale.
  for (const auto& e : cat.CHARACTERS) {
    if (e.id == "lina" || e.id == "phantom") continue;
    CHECK(e.value.whole("price", -1) == 0);
  }
  CHECK(cat.price_of("characters", "lina") == 3500);
  CHECK(cat.price_of("characters", "phantom") == 15000);
}

TEST_CASE("rig_params: avatar record for the cast, procedural set otherwise") {
  Catalog cat;
  // The avatar's name follows the id without its rb_ prefix. A cast member gets just these two
  // fields and none of the procedural ones.
  CHECK(cat.rig_params("rb_male_adult_03") == Record{{"avatar", "Male_Adult_03"}, {"gender", 0}});
  CHECK(cat.rig_params("rb_female_party_02") == Record{{"avatar", "Female_Party_02"}, {"gender", 1}});

  Record phantom{{"gender", 0}, {"face", 2}, {"hair", 1}, {"outfit", 2}, {"build", 1},
                 {"height", 1}, {"skin", 2}, {"color", 5}, {"eyes", 0},  {"walk", 0}};
  CHECK(cat.rig_params("phantom") == phantom);

  Record lina = cat.rig_params("lina");
  CHECK(lina.size() == 10);
  CHECK(lina.whole("gender") == 1);
  CHECK(lina.whole("color") == 4);
  // Ids no table knows (an old save's character, an empty slot) fall back to lina.
  CHECK(cat.rig_params("retired_hero") == lina);
  // The empty id takes the same path as an unknown one, so a caller gets a usable procedural set
  // either way.
  CHECK(cat.rig_params("") == lina);
  CHECK_FALSE(cat.rig_params("retired_hero").has("avatar"));
}

TEST_CASE("character_cfg writes the outfit's colours over the character's") {
  Catalog cat;
  // Refers to the table's own record, so it also serves as the yardstick for what the outfit must
  // leave alone.
  const Record& own = entry(cat.CHARACTERS, "lina").record("cfg");
  Record royal = cat.character_cfg("lina", "royal");
  CHECK(royal.color("shirt") == Color(0.36f, 0.24f, 0.78f));
  CHECK(royal.color("shirt2") == Color(0.16f, 0.1f, 0.34f));
  CHECK(royal.color("shoes") == Color(0.98f, 0.84f, 0.35f));
  CHECK(royal.color("skin") == own.color("skin"));
  CHECK(royal.text("hair") == "long");
  CHECK(royal.flag("headphones"));
  // An outfit only replaces keys the character already has; the equal size shows that none were
  // added.
  CHECK(royal.size() == own.size());

  // An unknown outfit changes nothing, just like leaving the argument out.
  CHECK(cat.character_cfg("lina", "no_such_outfit") == own);
  CHECK(cat.character_cfg("lina") == own);
  // The fallback to lina comes before the outfit is applied, so the street colours still show.
  CHECK(cat.character_cfg("nobody", "street") == cat.character_cfg("lina", "street"));
  // The copy is independent: the table still holds lina's own shirt.
  CHECK(entry(cat.CHARACTERS, "lina").record("cfg").color("shirt") == Color(0.16f, 0.62f, 0.78f));
}

// A miss gives the id as the name and 0 as the price. Since blue is in its table at 0 and purple
// is in none, the price alone cannot tell a free item from an unknown one.
TEST_CASE("item names and prices, with their misses") {
  Catalog cat;
  struct Case {
    const char* cat;
    const char* id;
    const char* name;
    int64_t price;
  } cases[] = {
      {"trains", "gold", "القطار الذهبي النادر", 9000},
      {"trains", "blue", "القطار الأزرق السريع", 0},
      {"trains", "purple", "purple", 0},  // not in the table: the id itself
      {"outfits", "street", "ستريت", 800},
      {"dances", "funny", "الرقصة المضحوكة", 1500},
      {"boards", "gold", "لوح ذهبي", 5200},
      {"characters", "rb_male_adult_21", "مراد", 0},
      {"maps", "night", "night", 0},  // maps are no shop category
      {"", "", "", 0},
  };
  for (const auto& c : cases) {
    // Both values are captured because the same id occurs in several categories, as gold does
    // here.
    CAPTURE(c.cat);
    CAPTURE(c.id);
    CHECK(cat.item_name(c.cat, c.id) == c.name);
    CHECK(cat.price_of(c.cat, c.id) == c.price);
  }
  // An unknown category yields an empty table, so callers can loop over it without a check.
  CHECK(cat.table("maps").empty());
  CHECK(cat.table("trains").ids() == std::vector<std::string>{"blue", "red", "gold"});
}

TEST_CASE("table order and defaults") {
  Catalog cat;
  // Comparing the lists checks order as well as content.
  CHECK(cat.MAPS.ids() == std::vector<std::string>{"station_dusk", "daylight", "night", "desert"});
  CHECK(cat.OUTFITS.ids() == std::vector<std::string>{"default", "street", "neon", "gold", "royal"});
  CHECK(cat.DANCES.ids() == std::vector<std::string>{"victory", "hiphop", "funny", "star", "legendary"});
  CHECK(cat.BOARDS.ids() == std::vector<std::string>{"none", "wood", "neon", "gold"});
  CHECK(cat.RIG_PARAMS.ids() == std::vector<std::string>{"lina", "phantom"});

  std::vector<std::string> tabs, missions;
  for (const Record& t : cat.SHOP_TABS) tabs.push_back(t.text("id"));
  for (const Record& m : cat.MISSION_POOL) missions.push_back(m.text("id"));
  CHECK(tabs == std::vector<std::string>{"characters", "outfits", "dances", "trains", "boards"});
  CHECK(missions == std::vector<std::string>{"run500", "coins150", "chest2", "jump20", "trainroof"});

  const Record& night = entry(cat.MAPS, "night");
  CHECK(night.text("name") == "الليل");
  CHECK(night.record("sun").vec3("rot") == vr::vec3(-52, 128, 0));
  CHECK(night.record("sun").number("energy") == doctest::Approx(0.85));
  CHECK(night.record("fog").number("density") == doctest::Approx(0.0032));
  CHECK(night.record("sky").color("zenith") == Color(0.01f, 0.03f, 0.12f));

  CHECK(cat.mission_def("chest2") == Record{{"id", "chest2"}, {"text", "افتح صندوقين أثناء الجري"},
                                            {"goal", 2}, {"reward", 18}});
  // A miss gives an empty record and does not fall back to another mission.
  CHECK(cat.mission_def("nope").empty());
}

TEST_CASE("records read with fallbacks and compare by content") {
  Record r{{"n", 3}, {"x", 2.75}, {"t", "text"}, {"c", Color(1, 0, 0)}, {"sub", Record{{"k", true}}}};
  CHECK(r.whole("x") == 2);  // a real read as whole is cut toward zero
  CHECK(r.number("n") == 3.0);
  CHECK(r.whole("t", 7) == 7);  // wrong type: fallback
  CHECK(r.text("n", "fb") == "fb");
  CHECK(r.color("missing", Color(0, 1, 0)) == Color(0, 1, 0));
  CHECK(r.record("sub").flag("k"));
  // Reading a number as a record gives an empty one, so nested reads can be chained and end in
  // their own fallbacks.
  CHECK(r.record("n").empty());

  // The same fields in reverse order: equality ignores order, although keys() keeps it.
  Record same{{"sub", Record{{"k", true}}}, {"c", Color(1, 0, 0)}, {"t", "text"}, {"x", 2.75}, {"n", 3}};
  CHECK(r == same);
  same.set("n", int64_t{4});
  CHECK_FALSE(r == same);
  CHECK(same.keys().front() == "sub");  // set() replaces in place
  // Equality also compares the stored type, so 3 and 3.0 differ even though number() reads both as
  // 3.0.
  CHECK_FALSE(Record{{"n", 3}} == Record{{"n", 3.0}});
}
