// Main: fixed camera poses that show one kiosk from before its counter, for the capture
// tours and the hall's pictures. The pose keeps clear of the columns and planters
// between the camera and the counter: it rises, then comes closer, until nothing is in
// the way.

#include <iterator>

#include "game/shell/main_scene.h"
#include "game/world/station.h"

namespace game {

using vr::vec3;

bool Main::kiosk_view(size_t index, vec3& pos, vec3& look) const {
  if (index >= kiosk_nodes.size()) return false;
  const vr::Node3D* k = kiosk_nodes[index];
  vec3 front = vr::transform_dir(k->global_transform(), vec3(0, 0, 1));
  front.y = 0.0f;
  front = glm::length(front) > 1e-3f ? glm::normalize(front) : vec3(0, 0, 1);
  const vec3 base = k->global_position();
  // The counter and the shelves behind it, a little above the counter top.
  look = base + front * 0.6f + vec3(0, 1.7f, 0);
  // Far enough back for the whole kiosk and its sign on a portrait screen, then closer.
  constexpr float DISTANCES[] = {9.0f, 7.5f, 6.0f};
  constexpr float HEIGHTS[] = {2.2f, 3.2f, 4.4f};
  // The pose must see the counter's two ends, the sign's two ends and the shelves.
  const vec3 side = glm::normalize(glm::cross(vec3(0, 1, 0), front));
  const vec3 marks[] = {look,
                        base + front * 1.4f + side * 1.7f + vec3(0, 1.0f, 0),
                        base + front * 1.4f - side * 1.7f + vec3(0, 1.0f, 0),
                        base + side * 2.0f + vec3(0, 3.6f, 0),
                        base - side * 2.0f + vec3(0, 3.6f, 0)};
  // The first pose (farthest, lowest, square on) that sees them all; else the one that
  // sees the most.
  constexpr float SHIFTS[] = {0.0f, 1.2f, -1.2f};
  int best_seen = -1;
  for (float d : DISTANCES)
    for (float h : HEIGHTS)
      for (float s : SHIFTS) {
        const vec3 p = base + front * d + side * s + vec3(0, h, 0);
        int seen = 0;
        for (const vec3& mark : marks) seen += Station::clear_fraction(mark, p, sight_blockers_, 0.3f) >= 1.0f;
        if (seen > best_seen) {
          best_seen = seen;
          pos = p;
        }
        if (seen == static_cast<int>(std::size(marks))) return true;
      }
  return true;
}

}  // namespace game
