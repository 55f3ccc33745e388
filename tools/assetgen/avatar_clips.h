#pragma once
// The shared avatar clips on the "Bip01" bones: a relaxed breathing idle; walking,
// jogging and sprinting cycles whose feet are placed by leg IK, so a planted foot moves
// back at an even pace (the game measures that pace to set the playback rate); and the
// one-shot moves of a run: a tucked forward roll, a jump and a crash that ends lying
// on the back; riding a board, knees bent and arms out; a cheer with both fists up;
// and the guard's grab at a catch, reaching for a shoulder.
//
// The cycles and moves also key the skeleton root's height (crouch, bob, the roll's
// drop); the game keeps that height and drops every other position track.

#include <string>
#include <vector>

#include "engine/assets/clip.h"

namespace assetgen {

// Every clip name make_avatar_clip knows, in the order the files are written.
const std::vector<std::string>& avatar_clip_names();

// "idle", "walk", "run", "run_fast", "roll", "jump", "crash", "ride", "cheer" or "grab";
// nullptr for any other name.
vr::ClipPtr make_avatar_clip(const std::string& name);

}  // namespace assetgen
