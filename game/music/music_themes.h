#pragma once
// The game's music: a theme for the station hall and one for each map, each about a
// minute long and written to loop, composed as data for the synthesizer (see
// engine/audio/song.h for how the texts read). A theme's id is "hall" or the map's id.

#include <string_view>
#include <vector>

#include "engine/audio/song.h"

namespace game {

// Every theme, the hall's first.
const std::vector<vr::synth::Song>& music_themes();
// The theme with that id; nullptr when there is none.
const vr::synth::Song* find_theme(std::string_view id);
// The theme a run on `map_id` plays: the map's own, or the first map's for an unknown map.
std::string_view theme_for_map(std::string_view map_id);

// The two short pieces played over the music: a crash and a new best score. Written in
// scale degrees, they are moved into the key and mode of the theme they sound over.
const vr::synth::Song& crash_sting();
const vr::synth::Song& best_sting();

}  // namespace game
