// The interface's wording rules: number format, kiosk routes, hero plate lines, mission
// progress and the chest panel's lines.

#include <doctest/doctest.h>

#include "game/ui/lobby_text.h"

using namespace game;

TEST_CASE("numbers are grouped by three with commas") {
  // 999 and 1,000 mark where the first comma appears, and -1,234 shows that the sign takes no part
  // in the grouping. INT64_MIN is there because its magnitude is one more than an int64_t can
  // hold, so simply negating it would overflow.
  const struct {
    int64_t v;
    const char* text;
  } cases[] = {{0, "0"},           {100, "100"},           {999, "999"},
               {1000, "1,000"},    {15000, "15,000"},      {1234567, "1,234,567"},
               {1000000, "1,000,000"}, {-1234, "-1,234"},
               {INT64_MIN, "-9,223,372,036,854,775,808"}};
  for (const auto& c : cases) CHECK(format_number(c.v) == c.text);
}

TEST_CASE("a kiosk's prompt opens what the kiosk's id names") {
  GameData data;
  // Several ids lead to a shop tab and \"missions\" has an answer of its own. An empty id and an
  // unknown one both open nothing.
  const struct {
    const char* id;
    KioskOpens opens;
  } cases[] = {
      {"outfits", KioskOpens::ShopTab},   {"characters", KioskOpens::ShopTab}, {"trains", KioskOpens::ShopTab},
      {"dances", KioskOpens::ShopTab},    {"missions", KioskOpens::Missions},  {"", KioskOpens::Nothing},
      {"snacks", KioskOpens::Nothing},
  };
  for (const auto& c : cases) {
    CAPTURE(c.id);
    CHECK(kiosk_opens(data, c.id) == c.opens);
  }
}

TEST_CASE("hero plate: name and the description's first clause") {
  GameData data;
  // The clause ends at the Arabic comma, which is dropped along with the rest. Text without one
  // comes back whole, and empty text stays empty.
  CHECK(first_clause("أسرع عدّاءة، خفيفة على القضبان") == "أسرع عدّاءة");
  CHECK(first_clause("شخصية من عالم الفيسكو") == "شخصية من عالم الفيسكو");
  CHECK(first_clause("") == "");

  // The key is the singular \"character\", though the table is CHARACTERS.
  data.equipped.set("character", "lina");
  HeroPlateLines lina = hero_plate_lines(data);
  CHECK(lina.name == "لينا");
  CHECK(lina.sub == "أسرع عدّاءة");

  // An unknown id shows the table's first character.
  data.equipped.set("character", "nobody");
  CHECK(hero_plate_lines(data).name == data.CHARACTERS.front().value.text("name"));

  // Cast members have no comma in their description.
  const std::string cast = data.cast_ids().back();
  data.equipped.set("character", cast);
  // With no comma to cut at, the whole description becomes the second line.
  CHECK(hero_plate_lines(data).sub == "شخصية من عالم الفيسكو");
}

TEST_CASE("mission progress is cut at the goal and the bar stays within 0..1") {
  // The text is capped from above only: 730 of 500 reads 500 / 500, yet -5 stays as it is. The
  // fraction is held at both ends, so -5 of 10 gives 0. A goal of 0 gives \"0 / 0\" and fraction 0
  // in place of a division by zero.
  const struct {
    int64_t progress, goal;
    const char* text;
    float fraction;
  } cases[] = {{730, 500, "500 / 500", 1.0f}, {0, 500, "0 / 500", 0.0f}, {250, 500, "250 / 500", 0.5f},
               {3, 0, "0 / 0", 0.0f},         {-5, 10, "-5 / 10", 0.0f}};
  for (const auto& c : cases) {
    MissionProgress m = mission_progress(c.progress, c.goal);
    CHECK(m.text == c.text);
    CHECK(m.fraction == doctest::Approx(c.fraction));
  }
}

TEST_CASE("chest panel lines") {
  GameData data;
  data.chests.clear();
  // With no chests at all the answer is still a tier name, \"normal\", and the line still lists
  // all three tiers with zeros.
  CHECK(richest_chest_tier(data) == "normal");
  CHECK(chest_counts_line(data) == "عادي 0   ·   نادر 0   ·   أسطوري 0");
  data.chests.set("normal", 2);
  data.chests.set("legendary", 1);
  // Rank decides, not number: one legendary outweighs two normal chests.
  CHECK(richest_chest_tier(data) == "legendary");
  CHECK(chest_counts_line(data) == "عادي 2   ·   نادر 0   ·   أسطوري 1");

  CHECK(chest_tier_title("rare") == "صندوق نادر");
  // An unknown tier gets the bare word for a chest.
  CHECK(chest_tier_title("mystery") == "صندوق");

  // An empty record means there was nothing to open. In the next line the zero diamonds are left
  // out, so only the gold is named.
  CHECK(chest_reward_line(Record{}) == "ما عندك صناديق");
  CHECK(chest_reward_line(Record{{"gold", 75}, {"diamonds", 0}, {"tier", "normal"}}) == "+75 ذهب");
  CHECK(chest_reward_line(Record{{"gold", 420}, {"diamonds", 4}, {"tier", "rare"}}) == "+420 ذهب  +4 جوهرة");
}

TEST_CASE("card states: owned, in use, for sale, mission items, and in use without owning") {
  GameData data;
  // Clears the defaults, so that the red train below is the only item entered as owned.
  data.owned.clear();
  data.equipped.set("train", "blue");
  data.owned["trains:red"] = true;
  data.gold = 9000;  // the gold train's price: within reach
  // This record is made by hand: card_state takes the item as an argument, so it need not be in a
  // table. Its goal of 3 gives the \"0/3\" below.
  const Record mission_item{{"name", "لوح المهام"}, {"currency", "mission"}, {"mission_goal", 3}};
  const struct {
    const char* cat;
    const char* id;
    Record item;
    CardStatus status;
    const char* status_text;
    const char* button;
    const char* kind;
    bool enabled;
  } cases[] = {
      {"trains", "blue", *data.TRAINS.find("blue"), CardStatus::InUse, "مستعمل", "مستعمل", "ghost", false},
      {"trains", "red", *data.TRAINS.find("red"), CardStatus::Owned, "مملوك", "استعمال", "ghost", true},
      {"trains", "gold", *data.TRAINS.find("gold"), CardStatus::ForSale, "", "شراء", "primary", true},
      {"boards", "quest", mission_item, CardStatus::Mission, "المهام 0/3", "مهام", "ghost", false},
  };
  for (const auto& c : cases) {
    CAPTURE(c.id);
    CardState s = card_state(data, c.cat, c.id, c.item);
    CHECK(s.status == c.status);
    CHECK(s.status_text == c.status_text);
    CHECK(s.button_text == c.button);
    CHECK(s.button_kind == c.kind);
    CHECK(s.button_enabled == c.enabled);
  }
  // A little short: still for sale, the button says by how much, in the plain kind.
  data.gold = 8000;
  const CardState short_of = card_state(data, "trains", "gold", *data.TRAINS.find("gold"));
  CHECK(short_of.status == CardStatus::ForSale);
  CHECK_FALSE(short_of.affordable);
  // 9000 - 8000 = 1000, which the button then shows with its comma.
  CHECK(short_of.short_by == 1000);
  CHECK(short_of.button_text == "ينقصك 1,000");
  CHECK(short_of.button_kind == "ghost");
  // The button stays enabled although the purse is short, so a tap can still be answered.
  CHECK(short_of.button_enabled);
  // Puts the price back within reach, so the shortfall plays no part in the next case.
  data.gold = 9000;
  // Equipped without being bought: the for-sale row, but the button says in use, disabled.
  data.equipped.set("train", "gold");
  CardState s = card_state(data, "trains", "gold", *data.TRAINS.find("gold"));
  // Equipping does not count as owning, so the status and the price stay those of an item for
  // sale. Only the button's text and its disabled state follow the equipped table.
  CHECK(s.status == CardStatus::ForSale);
  CHECK(s.price == 9000);
  CHECK(s.button_text == "مستعمل");
  CHECK(s.button_kind == "primary");
  CHECK_FALSE(s.button_enabled);
}
