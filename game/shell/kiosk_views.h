#pragma once
// The hall's kiosk views: for each kiosk, a fixed camera pose before its counter that
// shows the counter, the shelves and the sign with nothing of the hall in between, for
// the capture tours and the hall's pictures.

#include <cstddef>

#include "engine/core/math.h"
#include "game/shell/lobby_roam.h"

namespace game {

// The lobby camera's field of view, degrees.
inline constexpr float LOBBY_CAMERA_FOV = 46.0f;

// A camera pose before kiosk `index` of the hall (table order) that shows its counter,
// shelves and sign inside the part of a screen of `aspect` (width / height) that the
// lobby's header and buttons leave open; false when there is no such kiosk.
bool kiosk_view(const LobbyRoam& hall, size_t index, vr::vec3& pos, vr::vec3& look, float aspect = 720.0f / 1280.0f);

}  // namespace game
