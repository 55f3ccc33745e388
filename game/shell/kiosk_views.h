#pragma once
// The hall's kiosk views: for each kiosk, where the hero stands to use it, and a camera
// pose before its counter that shows the counter, the shelves, the sign and the hero
// with nothing of the hall in between: the lobby camera swings to it when the hero
// stops at a kiosk, and the capture tours take their kiosk pictures from it.

#include <cstddef>

#include "engine/core/math.h"
#include "game/shell/lobby_roam.h"

namespace game {

// The lobby camera's field of view, degrees.
inline constexpr float LOBBY_CAMERA_FOV = 46.0f;

// Where a hero stands to use kiosk `index` (table order): before the middle of its
// counter, clear of the hall's furniture; the kiosk's own place when there is none.
vr::vec3 kiosk_spot(const LobbyRoam& hall, size_t index);

// A camera pose that frames kiosk `index` with the hero standing at `hero`: the
// counter's and the sign's ends, the hero's head and feet, all inside the part of a
// screen of `aspect` (width / height) that the lobby's header and buttons leave open,
// and nothing of the hall between the camera and any of them. Of the poses that manage
// it the lowest, then nearest, and true; else the one that sees the most, and false
// (false too, with nothing set, when there is no such kiosk).
bool kiosk_framing(const LobbyRoam& hall, size_t index, vr::vec3 hero, vr::vec3& pos, vr::vec3& look,
                   float aspect = 720.0f / 1280.0f);

// The framing of kiosk `index` with the hero at its spot (the capture tours' kiosk views).
bool kiosk_view(const LobbyRoam& hall, size_t index, vr::vec3& pos, vr::vec3& look, float aspect = 720.0f / 1280.0f);

}  // namespace game
