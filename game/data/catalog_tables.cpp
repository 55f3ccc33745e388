/*
 * Writes out the game's content as tables and lists of records: small helpers build the nested
 * parts, and one function per table returns it by value for the catalog's constructor to keep.
 * Order carries meaning, since some look-ups for unknown ids fall back to a table's first entry.
 * Ids and keys are plain strings matched by spelling: a shop tab's id names a category, an
 * outfit's colour keys replace those in a character's cfg, and a cast member has one id in both
 * the cast and the character table.
 */
#include "game/data/catalog_tables.h"

#include <string>

namespace game::tables {

namespace {

vr::Color rgb(float r, float g, float b) { return vr::Color(r, g, b); }

// The arguments are matched by place alone: four colours, then cover and warmth. Swapping two of
// the same type still compiles and quietly gives another sky.
Record sky(vr::Color zenith, vr::Color horizon, vr::Color haze, vr::Color cloud_light, double cloud_cover,
           double sun_warmth) {
  return Record{{"zenith", zenith},
                {"horizon", horizon},
                {"haze", haze},
                {"cloud_light", cloud_light},
                {"cloud_cover", cloud_cover},
                {"sun_warmth", sun_warmth}};
}

Record sun(vr::Color color, double energy, vr::vec3 rot_degrees) {
  return Record{{"color", color}, {"energy", energy}, {"rot", rot_degrees}};
}

// A sun whose shadows also hide this share of the sky's light.
Record sun_with_shade(vr::Color color, double energy, vr::vec3 rot_degrees, double shade) {
  Record r = sun(color, energy, rot_degrees);
  r.set("shade", shade);
  return r;
}

Record fog(vr::Color color, double density) { return Record{{"color", color}, {"density", density}}; }

// Stores no currency, which counts as gold; the dances and boards are made this way.
Record named_item(const char* name, int price) { return Record{{"name", name}, {"price", price}}; }

// The picture's grade: exposure (times the scene's own), contrast, saturation, a tint,
// the glow's strength.
Record grade(double exposure, double contrast, double saturation, vr::Color tint, double bloom) {
  return Record{{"exposure", exposure}, {"contrast", contrast}, {"saturation", saturation}, {"tint", tint},
                {"bloom", bloom}};
}

Record fog_with_far(vr::Color color, double density, double far_begin, double far_end) {
  Record f = fog(color, density);
  f.set("far_begin", far_begin);
  f.set("far_end", far_end);
  return f;
}

Record lamps(vr::Color color, double energy, double range) {
  return Record{{"color", color}, {"energy", energy}, {"range", range}};
}

}  // namespace

// Every map sets the keys from name to grade, but the keys inside stage differ: platform_tint is
// the one that all four share, so a reader of stage must allow for the others being absent.
Table make_maps() {
  Table t;
  // First in the table, so this is the default map; putting another above it changes the default.
  // Its lamps are faint beside the night map's, 0.7 against 5.0, though their range is longer, 14
  // against 11.
  t.set("station_dusk",
        Record{{"name", "محطة الغروب"},
               {"sub", "أرضية المحطة عند الغروب"},
               {"sky", sky(rgb(0.05f, 0.13f, 0.4f), rgb(0.92f, 0.96f, 1.0f), rgb(0.94f, 0.96f, 0.99f),
                           rgb(0.93f, 0.93f, 0.94f), 0.0, 0.35)},
               {"sun", sun_with_shade(rgb(1.0f, 0.9f, 0.76f), 4.4, vr::vec3(-38, 34, 0), 0.6)},
               {"fog", fog_with_far(rgb(0.54f, 0.67f, 0.89f), 0.0014, 150.0, 215.0)},
               {"ambient", 1.0},
               {"tint", rgb(1, 1, 1)},
               {"grade", grade(1.0, 1.1, 1.15, rgb(1.07f, 0.97f, 0.88f), 0.12)},
               {"stage", Record{{"lamps", lamps(rgb(1.0f, 0.8f, 0.55f), 0.7, 14.0)},
                                {"windows", Record{{"color", rgb(1.0f, 0.8f, 0.5f)}, {"energy", 0.7}}},
                                {"platform_tint", rgb(0.3f, 0.28f, 0.26f)}}}});
  // The sun's energy is low here, 1.35 against 4.4 at dusk, while ambient 1.4 and exposure 1.3 are
  // the highest of the four maps. Tune the three together to keep the balance.
  t.set("daylight",
        Record{{"name", "النهار"},
               {"sub", "خط سكة مفتوح تحت شمس الظهيرة"},
               {"sky", sky(rgb(0.16f, 0.42f, 0.82f), rgb(0.99f, 0.99f, 0.98f), rgb(1.0f, 0.99f, 0.96f),
                           rgb(1.0f, 1.0f, 1.0f), 0.24, 0.18)},
               {"sun", sun_with_shade(rgb(1.0f, 0.98f, 0.94f), 1.35, vr::vec3(-74, 20, 0), 0.45)},
               {"fog", fog_with_far(rgb(0.8f, 0.86f, 0.95f), 0.0008, 150.0, 215.0)},
               {"ambient", 1.4},
               {"tint", rgb(1.03f, 1.02f, 0.98f)},
               {"grade", grade(1.3, 1.1, 1.65, rgb(1.0f, 1.0f, 0.97f), 0.05)},
               {"stage", Record{{"verge_tint", rgb(0.5f, 0.56f, 0.34f)}, {"platform_tint", rgb(0.42f, 0.41f, 0.4f)},
                                {"wall_tint", rgb(0.7f, 0.64f, 0.56f)}, {"ballast_tint", rgb(1.15f, 1.04f, 0.88f)}}}});
  // Several values make the dark together: sun energy 0.85 and ambient 0.55 are the lowest of the
  // four maps, and fog density 0.0032 is the highest. Bloom is also at its strongest, 0.2.
  t.set("night",
        Record{{"name", "الليل"},
               {"sub", "المحطة بعد منتصف الليل"},
               {"sky", sky(rgb(0.01f, 0.03f, 0.12f), rgb(0.2f, 0.28f, 0.46f), rgb(0.26f, 0.32f, 0.48f),
                           rgb(0.3f, 0.34f, 0.46f), 0.52, 0.55)},
               {"sun", sun_with_shade(rgb(0.62f, 0.72f, 1.0f), 0.85, vr::vec3(-52, 128, 0), 0.4)},
               {"fog", fog_with_far(rgb(0.1f, 0.14f, 0.26f), 0.0032, 140.0, 210.0)},
               {"ambient", 0.55},
               {"tint", rgb(0.82f, 0.88f, 1.06f)},
               {"grade", grade(0.95, 1.08, 1.2, rgb(0.88f, 0.95f, 1.1f), 0.2)},
               {"stage", Record{{"lamps", lamps(rgb(1.0f, 0.82f, 0.55f), 5.0, 11.0)},
                                {"windows", Record{{"color", rgb(1.0f, 0.78f, 0.45f)}, {"energy", 1.6}}},
                                {"platform_tint", rgb(0.3f, 0.29f, 0.28f)},
                                {"tunnel_glow", rgb(0.16f, 0.2f, 0.32f)}}}});
  // The one map whose stage names surfaces as well as tints: ballast, verge, wall and platform
  // each have a partner ending in _n, so both names must change together. The strongest sun, 5.6,
  // is paired with the lowest exposure, 0.85.
  t.set("desert",
        Record{{"name", "الصحراء"},
               {"sub", "سكة في الرمل تحت شمس حارقة"},
               {"sky", sky(rgb(0.14f, 0.3f, 0.58f), rgb(0.98f, 0.92f, 0.8f), rgb(0.99f, 0.94f, 0.84f),
                           rgb(0.98f, 0.96f, 0.92f), 0.14, 0.7)},
               {"sun", sun_with_shade(rgb(1.0f, 0.94f, 0.8f), 5.6, vr::vec3(-70, 96, 0), 0.55)},
               {"fog", [] {
                  // The sand-coloured haze stays low: the sky above keeps its blue.
                  Record f = fog_with_far(rgb(0.86f, 0.8f, 0.66f), 0.0018, 140.0, 210.0);
                  // Set separately because fog_with_far has no argument for it; the other maps
                  // carry no such key.
                  f.set("sky_affect", 0.12);
                  return f;
                }()},
               {"ambient", 1.1},
               {"tint", rgb(1.08f, 1.0f, 0.88f)},
               {"grade", [] {
                  Record g = grade(0.85, 1.08, 1.15, rgb(1.02f, 1.0f, 0.96f), 0.06);
                  g.set("heat_haze", 1.6);
                  return g;
                }()},
               {"stage", Record{{"ballast", "desert_bed"},
                                {"ballast_normal", "desert_bed_n"},
                                {"ballast_tint", rgb(1.0f, 1.0f, 1.0f)},
                                {"verge", "sand"},
                                {"verge_normal", "sand_n"},
                                {"verge_tint", rgb(1.0f, 1.0f, 1.0f)},
                                {"wall", "sandstone"},
                                {"wall_normal", "sandstone_n"},
                                {"wall_tint", rgb(0.95f, 0.9f, 0.82f)},
                                {"stone_tint", rgb(0.72f, 0.56f, 0.4f)},
                                {"platform", "sandstone_paving"},
                                {"platform_normal", "sandstone_paving_n"},
                                {"platform_tint", rgb(0.9f, 0.85f, 0.78f)},
                                {"canopy_tint", rgb(0.55f, 0.42f, 0.3f)},
                                {"plants", true},
                                {"tunnel_glow", rgb(1.0f, 0.95f, 0.85f)}}}});
  return t;
}

// Row order is the order in which members follow lina and phantom in the character table: 18
// female rows, then 21 male ones, 39 in all.
Table make_rb_cast() {
  struct Member {
    const char* name;
    const char* avatar;
    int gender;
  };
  // The female adults run 01 to 15 and then 17: there is no 16.
  static const Member CAST[] = {
      {"أمينة", "Female_Adult_01", 1},
      {"سلمى", "Female_Adult_02", 1},
      {"نورة", "Female_Adult_03", 1},
      {"مريم", "Female_Adult_04", 1},
      {"هدى", "Female_Adult_05", 1},
      {"ليلى", "Female_Adult_06", 1},
      {"ياسمين", "Female_Adult_07", 1},
      {"سارة", "Female_Adult_08", 1},
      {"ريم", "Female_Adult_09", 1},
      {"إيمان", "Female_Adult_10", 1},
      {"خديجة", "Female_Adult_11", 1},
      {"زينب", "Female_Adult_12", 1},
      {"فاطمة", "Female_Adult_13", 1},
      {"لبنى", "Female_Adult_14", 1},
      {"غادة", "Female_Adult_15", 1},
      {"نادية", "Female_Adult_17", 1},
      {"هند", "Female_Party_01", 1},
      {"أسماء", "Female_Party_02", 1},
      {"أمين", "Male_Adult_01", 0},
      {"يوسف", "Male_Adult_02", 0},
      {"عمر", "Male_Adult_03", 0},
      {"خالد", "Male_Adult_04", 0},
      {"سامي", "Male_Adult_05", 0},
      {"مهدي", "Male_Adult_06", 0},
      {"كريم", "Male_Adult_07", 0},
      {"طارق", "Male_Adult_08", 0},
      {"رشيد", "Male_Adult_09", 0},
      {"أنس", "Male_Adult_10", 0},
      {"بلال", "Male_Adult_11", 0},
      {"حمزة", "Male_Adult_12", 0},
      {"إلياس", "Male_Adult_13", 0},
      {"عادل", "Male_Adult_14", 0},
      {"منير", "Male_Adult_15", 0},
      {"نبيل", "Male_Adult_16", 0},
      {"سفيان", "Male_Adult_17", 0},
      {"جمال", "Male_Adult_18", 0},
      {"زكرياء", "Male_Adult_19", 0},
      {"إدريس", "Male_Adult_20", 0},
      {"مراد", "Male_Adult_21", 0},
  };
  Table t;
  for (const Member& m : CAST) {
    std::string id = "rb_";
    // Lowers A to Z without using the locale: Female_Adult_01 becomes rb_female_adult_01, with 'F'
    // as 70 - 65 + 97 = 102, while digits and underscores pass unchanged. The record keeps the
    // avatar with its capitals, so editing that name changes the id too.
    for (const char* c = m.avatar; *c; ++c) id += static_cast<char>(*c >= 'A' && *c <= 'Z' ? *c - 'A' + 'a' : *c);
    t.set(id, Record{{"name", m.name}, {"avatar", m.avatar}, {"gender", m.gender}});
  }
  return t;
}

// Holds the two procedural figures; Catalog::rig_params answers cast ids from RB_CAST before it
// reads this table. The keys eyes and walk are absent because that method sets both on its copy.
Table make_rig_params() {
  Table t;
  t.set("lina", Record{{"gender", 1}, {"face", 3}, {"hair", 3}, {"outfit", 1}, {"build", 0}, {"height", 1},
                       {"skin", 3}, {"color", 4}});
  t.set("phantom", Record{{"gender", 0}, {"face", 2}, {"hair", 1}, {"outfit", 2}, {"build", 1}, {"height", 1},
                          {"skin", 2}, {"color", 5}});
  return t;
}

// Two figures are written by hand and the rest come from the cast, so a new cast row adds a
// character with no edit here.
Table make_characters(const Table& rb_cast) {
  Table t;
  // As the first entry it also lends its cfg to unknown character ids. Of these keys, outfits
  // replace shirt, shirt2 and shoes; skin, hair and the rest stay the character's own.
  t.set("lina", Record{{"name", "لينا"},
                       {"price", 3500},
                       {"currency", "gold"},
                       {"desc", "أسرع عدّاءة، خفيفة على القضبان"},
                       {"cfg", Record{{"skin", rgb(0.84f, 0.66f, 0.52f)},
                                      {"shirt", rgb(0.16f, 0.62f, 0.78f)},
                                      {"shirt2", rgb(0.1f, 0.16f, 0.26f)},
                                      {"shoes", rgb(0.98f, 0.6f, 0.72f)},
                                      {"hair", "long"},
                                      {"hair_color", rgb(0.14f, 0.09f, 0.06f)},
                                      {"headphones", true},
                                      {"accent", rgb(0.98f, 0.42f, 0.62f)}}}});
  t.set("phantom", Record{{"name", "فانتوم"},
                          {"price", 15000},
                          {"currency", "gold"},
                          {"desc", "أسطورة الليل، مكافأة اللفائف النادرة"},
                          {"cfg", Record{{"skin", rgb(0.55f, 0.45f, 0.62f)},
                                         {"shirt", rgb(0.14f, 0.1f, 0.26f)},
                                         {"shirt2", rgb(0.06f, 0.05f, 0.12f)},
                                         {"shoes", rgb(0.62f, 0.36f, 0.95f)},
                                         {"hair", "cap"},
                                         {"cap_color", rgb(0.22f, 0.12f, 0.42f)},
                                         {"hair_color", rgb(0.06f, 0.05f, 0.09f)},
                                         {"eye_color", rgb(0.55f, 0.75f, 1.0f)}}}});
  for (const auto& member : rb_cast) {
    const std::string avatar = member.value.text("avatar");
    // The cfg holds just the model name, with no colours of its own; an outfit merged over it adds
    // some, as "gold" does with three.
    t.set(member.id, Record{{"name", member.value.text("name")},
                            {"price", 0},
                            {"currency", "gold"},
                            {"desc", "شخصية من عالم الفيسكو"},
                            {"avatar", avatar},
                            {"cfg", Record{{"avatar", avatar}}}});
  }
  return t;
}

Table make_outfits() {
  Table t;
  // Must keep this id: Catalog::character_cfg looks it up when an outfit is unknown. Its empty
  // "over" changes nothing in the merge.
  t.set("default", Record{{"name", "الزي الأساسي"}, {"price", 0}, {"over", Record{}}});
  // Names no shirt2, so the wearer's own is kept: lina in this outfit gets the shirt (0.9, 0.28,
  // 0.3) and keeps shirt2 at (0.1, 0.16, 0.26).
  t.set("street", Record{{"name", "ستريت"},
                         {"price", 800},
                         {"over", Record{{"shirt", rgb(0.9f, 0.28f, 0.3f)}, {"shoes", rgb(0.98f, 0.98f, 0.98f)}}}});
  t.set("neon", Record{{"name", "نيون"},
                       {"price", 1800},
                       {"over", Record{{"shirt", rgb(0.2f, 0.95f, 0.72f)},
                                       {"shirt2", rgb(0.06f, 0.16f, 0.14f)},
                                       {"shoes", rgb(0.55f, 1.0f, 0.85f)}}}});
  // The ids "gold" and "neon" are also boards, and "gold" is a train as well, so an item id means
  // something only together with its category.
  t.set("gold", Record{{"name", "الذهبي"},
                       {"price", 4500},
                       {"over", Record{{"shirt", rgb(0.98f, 0.8f, 0.28f)},
                                       {"shirt2", rgb(0.45f, 0.34f, 0.1f)},
                                       {"shoes", rgb(0.99f, 0.88f, 0.45f)}}}});
  t.set("royal", Record{{"name", "الملكي"},
                        {"price", 6000},
                        {"over", Record{{"shirt", rgb(0.36f, 0.24f, 0.78f)},
                                        {"shirt2", rgb(0.16f, 0.1f, 0.34f)},
                                        {"shoes", rgb(0.98f, 0.84f, 0.35f)}}}});
  return t;
}

Table make_dances() {
  Table t;
  // Costs 0, like the first outfit, train and board: each of these categories starts with an item
  // that is free.
  t.set("victory", named_item("رقصة النصر", 0));
  t.set("hiphop", named_item("هيب هوب", 1200));
  t.set("funny", named_item("الرقصة المضحوكة", 1500));
  t.set("star", named_item("رقصة النجمة", 2600));
  t.set("legendary", named_item("الرقصة الأسطورية", 7000));
  return t;
}

// Written as full records because named_item has no place for the body, roof and stripe colours.
Table make_trains() {
  Table t;
  t.set("blue", Record{{"name", "القطار الأزرق السريع"},
                       {"price", 0},
                       {"body", rgb(0.12f, 0.34f, 0.72f)},
                       {"roof", rgb(0.72f, 0.76f, 0.82f)},
                       {"stripe", rgb(0.95f, 0.82f, 0.25f)}});
  t.set("red", Record{{"name", "القطار الأحمر الطويل"},
                      {"price", 2500},
                      {"body", rgb(0.72f, 0.14f, 0.16f)},
                      {"roof", rgb(0.62f, 0.64f, 0.68f)},
                      {"stripe", rgb(0.95f, 0.95f, 0.92f)}});
  t.set("gold", Record{{"name", "القطار الذهبي النادر"},
                       {"price", 9000},
                       {"body", rgb(0.86f, 0.66f, 0.18f)},
                       {"roof", rgb(0.95f, 0.86f, 0.55f)},
                       {"stripe", rgb(0.42f, 0.28f, 0.08f)}});
  return t;
}

Table make_boards() {
  Table t;
  // Having no board is an entry like the others, so item_name and price_of work on it without a
  // special case.
  t.set("none", named_item("بدون لوح", 0));
  t.set("wood", named_item("لوح خشبي", 900));
  t.set("neon", named_item("لوح نيون", 2200));
  t.set("gold", named_item("لوح ذهبي", 5200));
  return t;
}

// Each id must be one that Catalog::table knows, else it leads to an empty table. A new category
// needs a table, a branch there and a tab here.
std::vector<Record> make_shop_tabs() {
  return {Record{{"id", "characters"}, {"name", "شخصيات"}}, Record{{"id", "outfits"}, {"name", "أزياء"}},
          Record{{"id", "dances"}, {"name", "رقصات"}}, Record{{"id", "trains"}, {"name", "قطارات"}},
          Record{{"id", "boards"}, {"name", "ألواح"}}};
}

std::vector<Record> make_mission_pool() {
  // Goal and reward are neighbouring ints, so swapping them still compiles: run500 asks for 500
  // metres and pays 15 diamonds.
  auto mission = [](const char* id, const char* text, int goal, int reward) {
    return Record{{"id", id}, {"text", text}, {"goal", goal}, {"reward", reward}};
  };
  // Each goal is also spelled out in the player's text, so the two must change together: 500
  // appears in both for run500. The text of chest2 gives its two as a word form, not a digit, so a
  // search for the number misses it.
  return {mission("run500", "اجرِ 500 متر في جولة واحدة", 500, 15),
          mission("coins150", "اجمع 150 عملة ذهبية", 150, 12),
          mission("chest2", "افتح صندوقين أثناء الجري", 2, 18),
          mission("jump20", "اقفز 20 قفزة", 20, 10),
          mission("trainroof", "اجرِ 30 متر فوق سطوح القطارات", 30, 20)};
}

}  // namespace game::tables
