#pragma once
// What a screen changed in the profile, as the interface layer tells the rest of the
// game: one of the five shop categories (gear), the missions, the chests or the
// player's settings.

#include <optional>
#include <string>

namespace game {

enum class ProfileChange { CHARACTERS, OUTFITS, DANCES, TRAINS, BOARDS, MISSIONS, CHESTS, SETTINGS };

// The change equipping an item of a shop category makes ("characters", "outfits",
// "dances", "trains", "boards"); nothing for any other id.
std::optional<ProfileChange> gear_change(const std::string& category);
// Its name, as the category ids spell them ("trains"; "missions", "chests", "settings").
const char* profile_change_name(ProfileChange c);

}  // namespace game
