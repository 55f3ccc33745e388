/*
 * One table pairs each change with its name, and both lookups scan it, one from name to change and
 * one back.
 */
#include "game/data/profile_change.h"

namespace game {

namespace {

struct Named {
  ProfileChange change;
  const char* name;
  // True for the five shop categories; gear_change skips the other rows, so "missions" gives
  // nullopt although its name matches.
  bool gear;
};
constexpr Named NAMES[] = {
    {ProfileChange::CHARACTERS, "characters", true}, {ProfileChange::OUTFITS, "outfits", true},
    {ProfileChange::DANCES, "dances", true},         {ProfileChange::TRAINS, "trains", true},
    {ProfileChange::BOARDS, "boards", true},         {ProfileChange::MISSIONS, "missions", false},
    {ProfileChange::CHESTS, "chests", false},        {ProfileChange::SETTINGS, "settings", false},
};

}  // namespace

std::optional<ProfileChange> gear_change(const std::string& category) {
  for (const Named& n : NAMES)
    if (n.gear && category == n.name) return n.change;
  return std::nullopt;
}

const char* profile_change_name(ProfileChange c) {
  for (const Named& n : NAMES)
    if (n.change == c) return n.name;
  return "?";
}

}  // namespace game
