// libFuzzer target: any bytes as a save file. Loading never crashes, stays within its
// bounds, reads the missions the way a parsed tree reads them, leaves a profile within
// its ranges, and what it would save loads back as the same profile.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/data/game_data.h"
#include "game/data/save_parse.h"

using game::GameData;
using game::MAX_WHOLE;

namespace {

void require(bool ok) {
  if (!ok) std::abort();
}

bool whole_ok(int64_t v) { return v >= -MAX_WHOLE && v <= MAX_WHOLE; }

bool same_profile(const GameData& a, const GameData& b) {
  return a.gold == b.gold && a.diamonds == b.diamonds && a.best_score == b.best_score && a.runs == b.runs &&
         a.owned == b.owned && a.chests == b.chests && a.equipped == b.equipped && a.missions == b.missions;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  GameData streamed;
  const bool is_save = streamed.apply_save_text(text);

  // The tree reader agrees on what is a save and on what it holds; a text it takes that
  // the loader does not is one past the loader's depth or memory bounds.
  auto tree = vr::parse_json(text);
  require(!is_save || (tree && tree->is_object()));
  if (!is_save) {
    std::string why;
    require(!(tree && tree->is_object()) || (!game::parse_save(text, &why) && why != "not JSON"));
    return 0;
  }
  GameData from_tree;
  from_tree.apply_save_object(*tree);
  require(same_profile(streamed, from_tree));

  for (int64_t v : {streamed.gold, streamed.diamonds, streamed.best_score, streamed.runs}) require(whole_ok(v));
  for (const auto& c : streamed.chests) require(whole_ok(c.value));
  for (const auto& m : streamed.missions) require(whole_ok(m.value.progress));

  GameData again;
  require(again.apply_save_text(vr::dump_json(streamed.save_object())));
  require(same_profile(streamed, again));
  return 0;
}
