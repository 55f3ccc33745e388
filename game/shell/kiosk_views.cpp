// Fixed camera poses that show one kiosk from before its counter. The pose keeps clear
// of the columns and planters between the camera and the counter, and keeps the kiosk
// in the open middle of the screen, between the lobby's header and its buttons: the
// lowest, then nearest, pose that manages it.

#include "game/shell/kiosk_views.h"

#include <cmath>
#include <iterator>

#include "game/world/station.h"

namespace game {

using vr::vec2;
using vr::vec3;

namespace {

// The open band of a portrait lobby screen in frame units (-1 bottom, 1 top): below the
// header and above the prompt and the play button, with a little room.
constexpr float OPEN_TOP = 0.6f, OPEN_BOTTOM = -0.42f, OPEN_SIDE = 0.96f;

// Where `p` falls in the frame of a camera at `eye` looking at `look`: -1..1 across each
// axis; far outside when it is behind the camera.
vec2 frame_point(vec3 eye, vec3 look, vec3 p, float aspect) {
  const vec3 f = glm::normalize(look - eye);
  const vec3 r = glm::normalize(glm::cross(f, vec3(0, 1, 0)));
  const vec3 u = glm::cross(r, f);
  const vec3 d = p - eye;
  const float depth = glm::dot(d, f);
  if (depth < 0.1f) return vec2(1e3f);
  const float half = std::tan(glm::radians(LOBBY_CAMERA_FOV) * 0.5f);
  return vec2(glm::dot(d, r) / (depth * half * aspect), glm::dot(d, u) / (depth * half));
}

bool in_open_band(vec2 q) { return std::abs(q.x) <= OPEN_SIDE && q.y <= OPEN_TOP && q.y >= OPEN_BOTTOM; }

}  // namespace

bool kiosk_view(const LobbyRoam& hall, size_t index, vec3& pos, vec3& look, float aspect) {
  if (index >= hall.kiosks().size()) return false;
  const LobbyRoam::Kiosk& k = hall.kiosks()[index];
  vec3 front = k.front;
  front.y = 0.0f;
  front = glm::length(front) > 1e-3f ? glm::normalize(front) : vec3(0, 0, 1);
  const vec3 base = k.position;
  // The counter and the shelves behind it, a little above the counter top.
  look = base + front * 0.6f + vec3(0, 1.7f, 0);
  // The pose must see the counter's two ends, the sign's two ends and the shelves.
  const vec3 side = glm::normalize(glm::cross(vec3(0, 1, 0), front));
  const vec3 marks[] = {look,
                        base + front * 1.4f + side * 1.7f + vec3(0, 1.0f, 0),
                        base + front * 1.4f - side * 1.7f + vec3(0, 1.0f, 0),
                        base + side * 2.0f + vec3(0, 3.6f, 0),
                        base - side * 2.0f + vec3(0, 3.6f, 0)};
  // Lowest first (the counter seen from the front, not the roof from above), then nearest
  // (a narrow screen needs the farther ones for the whole sign), square on first; else
  // the pose that sees the most.
  constexpr float DISTANCES[] = {6.0f, 7.5f, 9.0f, 10.5f, 12.0f};
  constexpr float HEIGHTS[] = {2.2f, 3.2f, 4.4f, 5.6f};
  constexpr float SHIFTS[] = {0.0f, 1.2f, -1.2f, 2.4f, -2.4f};
  int best_seen = -1;
  for (float h : HEIGHTS)
    for (float d : DISTANCES)
      for (float s : SHIFTS) {
        const vec3 p = base + front * d + side * s + vec3(0, h, 0);
        int seen = 0;
        for (const vec3& mark : marks)
          seen += in_open_band(frame_point(p, look, mark, aspect)) &&
                  Station::clear_fraction(mark, p, hall.sight_blockers(), 0.1f) >= 1.0f;
        if (seen > best_seen) {
          best_seen = seen;
          pos = p;
        }
        if (seen == static_cast<int>(std::size(marks))) return true;
      }
  return true;
}

}  // namespace game
