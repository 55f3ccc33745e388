// Mutated save files fed to the loader: whatever the file holds, loading must not
// crash, must leave a usable profile, and must save something that loads back the same.

#include <doctest/doctest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <vector>

#include "game/data/game_data.h"
#include "tests/unit/game/data/profile_fixture.h"

using game::GameData;
using game::MAX_WHOLE;
using vr::Json;

namespace {

bool whole_ok(int64_t v) { return v >= -MAX_WHOLE && v <= MAX_WHOLE; }

void check_valid(const GameData& gd) {
  REQUIRE(whole_ok(gd.gold));
  REQUIRE(whole_ok(gd.diamonds));
  REQUIRE(whole_ok(gd.best_score));
  REQUIRE(whole_ok(gd.runs));
  for (const char* tier : {"normal", "rare", "legendary"}) REQUIRE(gd.chests.has(tier));
  for (const auto& c : gd.chests) REQUIRE(whole_ok(c.value));
  for (const char* slot : {"character", "outfit", "dance", "train", "board", "map"}) REQUIRE(gd.equipped.has(slot));
  REQUIRE_FALSE(gd.missions.empty());
  for (const auto& m : gd.missions) REQUIRE(whole_ok(m.value.progress));
  REQUIRE(gd.MAPS.has(gd.map_id()));

  // What it would save reads back as the same profile.
  GameData again;
  again.apply_save_object(Json::parse(vr::dump_json(gd.save_object())));
  REQUIRE(again.gold == gd.gold);
  REQUIRE(again.owned == gd.owned);
  REQUIRE(again.chests == gd.chests);
  REQUIRE(again.equipped == gd.equipped);
  REQUIRE(again.missions == gd.missions);
}

// Each refused file is kept aside under a name of its own; thousands in one second would
// make finding the next name slow.
void write_fresh(const ProfileDir& dir, const std::string& data) {
  for (const auto& e : std::filesystem::directory_iterator(dir.dir))
    if (e.path().filename().string().find(".bad-") != std::string::npos) std::filesystem::remove(e.path());
  write_raw(dir.save_path(), data);
}

// A random JSON value of any type, including the awkward ones.
Json awkward_value(std::mt19937_64& rng) {
  switch (rng() % 16) {
    case 0: return 0;
    case 1: return -1;
    case 2: return 1e300;
    case 3: return -1e300;
    case 4: return 2.5;
    case 5: return "abc";
    case 6: return "";
    case 7: return true;
    case 8: return nullptr;
    case 9: return Json::array();
    case 10: return Json::object();
    case 11: return Json{{"progress", 5}, {"done", true}};
    case 12: return std::numeric_limits<uint64_t>::max();
    case 13: return std::numeric_limits<int64_t>::min();
    case 14: {
      Json deep = 1;
      for (int i = 0; i < 200; ++i) deep = Json::array({deep});
      return deep;
    }
    default: return std::string(rng() % 4096, 'x');
  }
}

void collect(Json& v, std::vector<Json*>& out) {
  out.push_back(&v);
  if (v.is_structured()) {
    for (auto& child : v) collect(child, out);
  }
}

// One structural change to the tree: a value replaced, a key dropped or one added.
void mutate_tree(Json& root, std::mt19937_64& rng) {
  std::vector<Json*> nodes;
  collect(root, nodes);
  Json* target = nodes[rng() % nodes.size()];
  const int kind = static_cast<int>(rng() % 3);
  if (kind == 0 && target != &root) {
    *target = awkward_value(rng);
  } else if (kind == 1 && target->is_object() && !target->empty()) {
    auto it = target->begin();
    std::advance(it, static_cast<long>(rng() % target->size()));
    target->erase(it.key());
  } else if (target->is_object()) {
    static const char* KEYS[] = {"gold", "chests", "normal", "owned", "missions", "progress",
                                 "done", "claimed", "equipped", "character", "map", "zzz"};
    (*target)[KEYS[rng() % 12]] = awkward_value(rng);
  }
}

// One change to the text: bytes flipped, inserted or deleted, or the tail cut off.
void mutate_text(std::string& text, std::mt19937_64& rng) {
  static const std::string TOKENS[] = {"{", "}", "[", "]", "\"", ":", ",", "-", "1e999", "true", "null", "\\u0000",
                                       "\xff", "\xc3", "0.5", "99999999999999999999999"};
  const size_t pos = text.empty() ? 0 : rng() % text.size();
  switch (rng() % 4) {
    case 0:
      if (!text.empty()) text[pos] = static_cast<char>(rng() & 0xff);
      break;
    case 1: text.insert(pos, TOKENS[rng() % 16]); break;
    case 2: text.erase(pos, 1 + rng() % 8); break;
    default: text.resize(pos); break;
  }
}

}  // namespace

TEST_CASE("mutated save files always load into a valid profile") {
  ProfileDir dir;
  GameData seed_profile = loaded_profile();
  seed_profile.gold = 4321;
  seed_profile.owned["trains:red"] = true;
  seed_profile.missions.set("run500", game::MissionState{600, true, false});
  const Json valid = seed_profile.save_object();
  const std::string valid_text = vr::dump_json(valid);

  std::mt19937_64 rng(0x5eed5a7e);
  constexpr int TREE_MUTATIONS = 1500, TEXT_MUTATIONS = 1500;
  for (int i = 0; i < TREE_MUTATIONS; ++i) {
    Json tree = valid;
    for (int n = 1 + static_cast<int>(rng() % 4); n > 0; --n) mutate_tree(tree, rng);
    write_fresh(dir, vr::dump_json(tree));
    GameData gd = loaded_profile();
    check_valid(gd);
  }
  for (int i = 0; i < TEXT_MUTATIONS; ++i) {
    std::string text = valid_text;
    for (int n = 1 + static_cast<int>(rng() % 3); n > 0; --n) mutate_text(text, rng);
    write_fresh(dir, text);
    GameData gd = loaded_profile();
    check_valid(gd);
  }
  // Every truncation of a valid file.
  for (size_t cut = 0; cut < valid_text.size(); ++cut) {
    write_fresh(dir, valid_text.substr(0, cut));
    GameData gd = loaded_profile();
    check_valid(gd);
  }
  // Nesting far deeper than any real file.
  write_raw(dir.save_path(), "{\"owned\":" + std::string(100000, '[') + std::string(100000, ']') + "}");
  check_valid(loaded_profile());
}
