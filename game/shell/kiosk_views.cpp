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

// The open band of a portrait lobby screen: below the header and above the prompt and
// the play button, with a little room. The header and the buttons keep their pixels,
// so a taller screen (its canvas taller than 1280) leaves more of the frame open.
constexpr float HEADER_PIXELS = 230.0f, BUTTONS_PIXELS = 350.0f, OPEN_SIDE = 0.96f;
struct OpenBand {
  float top, bottom;  // frame units: -1 bottom, 1 top
};
OpenBand open_band(float aspect) {
  // The canvas is 720 wide for portrait screens narrower than the design's.
  const float height = aspect < 720.0f / 1280.0f ? 720.0f / aspect : 1280.0f;
  return {1.0f - 2.0f * HEADER_PIXELS / height, -1.0f + 2.0f * BUTTONS_PIXELS / height};
}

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

bool in_open_band(vec2 q, const OpenBand& band) {
  return std::abs(q.x) <= OPEN_SIDE && q.y <= band.top && q.y >= band.bottom;
}

}  // namespace

namespace {

struct KioskFrame {
  vec3 base, front, side;
};

KioskFrame frame_of(const LobbyRoam::Kiosk& k) {
  vec3 front = k.front;
  front.y = 0.0f;
  front = glm::length(front) > 1e-3f ? glm::normalize(front) : vec3(0, 0, 1);
  return {k.position, front, glm::normalize(glm::cross(vec3(0, 1, 0), front))};
}

// The camera stays in the hall, on the hero's side of its walls.
constexpr float CAMERA_MIN_X = -5.0f, CAMERA_MAX_X = 19.5f, CAMERA_MIN_Z = -34.5f, CAMERA_MAX_Z = 30.5f;

}  // namespace

vec3 kiosk_spot(const LobbyRoam& hall, size_t index) {
  if (index >= hall.kiosks().size()) return vec3(0.0f);
  const KioskFrame f = frame_of(hall.kiosks()[index]);
  // A step before the counter's front edge, at the hero's height.
  vec3 spot = f.base + f.front * 2.15f;
  spot.y = LobbyRoam::HERO_START.y;
  return hall.off_furniture(spot);
}

bool kiosk_framing(const LobbyRoam& hall, size_t index, vec3 hero, vec3& pos, vec3& look, float aspect) {
  if (index >= hall.kiosks().size()) return false;
  const KioskFrame f = frame_of(hall.kiosks()[index]);
  // Between the shelves above the counter and the hero's chest.
  const vec3 counter = f.base + f.front * 0.6f + vec3(0, 1.7f, 0);
  look = glm::mix(counter, hero + vec3(0, 1.1f, 0), 0.4f);
  // The pose must see the counter's two ends, the sign's two ends, and the hero whole.
  const vec3 marks[] = {f.base + f.front * 1.4f + f.side * 1.7f + vec3(0, 1.0f, 0),
                        f.base + f.front * 1.4f - f.side * 1.7f + vec3(0, 1.0f, 0),
                        f.base + f.side * 2.0f + vec3(0, 3.6f, 0),
                        f.base - f.side * 2.0f + vec3(0, 3.6f, 0),
                        hero + vec3(0, 1.75f, 0),
                        hero + vec3(0, 0.08f, 0)};
  constexpr size_t HERO_MARKS = 2;  // the last ones: nothing of the hall may hide the hero
  // Lowest first (the counter seen from the front, not the roof from above), then nearest
  // (a narrow screen needs the farther ones for the whole sign), square on first.
  constexpr float DISTANCES[] = {6.0f, 7.5f, 9.0f, 10.5f, 12.0f, 13.5f, 15.0f};
  constexpr float HEIGHTS[] = {2.2f, 3.2f, 4.4f, 5.6f};
  constexpr float SHIFTS[] = {0.0f, 1.2f, -1.2f, 2.4f, -2.4f, 3.6f, -3.6f, 4.8f, -4.8f};
  const OpenBand band = open_band(aspect);
  int best_seen = -1;
  bool found = false;
  for (float h : HEIGHTS)
    for (float d : DISTANCES)
      for (float s : SHIFTS) {
        const vec3 p = f.base + f.front * d + f.side * s + vec3(0, h, 0);
        if (p.x < CAMERA_MIN_X || p.x > CAMERA_MAX_X || p.z < CAMERA_MIN_Z || p.z > CAMERA_MAX_Z) continue;
        int seen = 0;
        for (size_t i = 0; i < std::size(marks); ++i) {
          const bool hero_mark = i + HERO_MARKS >= std::size(marks);
          bool clear = Station::clear_fraction(marks[i], p, hall.sight_blockers(), 0.1f) >= 1.0f;
          // Benches and planters hide a hero as well as a column does.
          if (hero_mark) clear = clear && Station::clear_fraction(marks[i], p, hall.furniture(), 0.05f) >= 1.0f;
          seen += in_open_band(frame_point(p, look, marks[i], aspect), band) && clear;
        }
        if (seen > best_seen) {
          best_seen = seen;
          pos = p;
          found = true;
        }
        if (seen == static_cast<int>(std::size(marks))) return true;
      }
  if (!found) pos = f.base + f.front * 9.0f + vec3(0, 3.2f, 0);
  return false;
}

bool kiosk_view(const LobbyRoam& hall, size_t index, vec3& pos, vec3& look, float aspect) {
  return kiosk_framing(hall, index, kiosk_spot(hall, index), pos, look, aspect);
}

}  // namespace game
