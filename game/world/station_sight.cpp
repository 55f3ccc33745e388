// Station: what can stand between the lobby camera and the hero — the hall's columns,
// the kiosks' walls, roofs and signs, and the planters — as boxes, and how far along a
// line of sight the first of them begins; and what the hero cannot walk into.

#include <algorithm>

#include "engine/render/visual_instance.h"
#include "game/world/station.h"

namespace game {

namespace {

void add_mesh_boxes(const vr::Node& n, std::vector<vr::Aabb>& out) {
  if (const auto* mi = dynamic_cast<const vr::MeshInstance3D*>(&n); mi && mi->mesh)
    out.push_back(mi->mesh->aabb().transformed(mi->global_transform()));
  for (const auto& c : n.children()) add_mesh_boxes(*c, out);
}

void collect(const vr::Node& n, std::vector<vr::Aabb>& out) {
  const std::string& name = n.name();
  if (name == "Column" || name == "Kiosk") {
    // Piece by piece: a kiosk's open front and the room under its roof stay see-through.
    add_mesh_boxes(n, out);
    return;
  }
  if (name == "Planter") {
    vr::Aabb whole;
    std::vector<vr::Aabb> parts;
    add_mesh_boxes(n, parts);
    for (const vr::Aabb& p : parts) whole.merge(p);
    if (!whole.empty) out.push_back(whole);
    return;
  }
  for (const auto& c : n.children()) collect(*c, out);
}

vr::Aabb whole_box(const vr::Node& n, float below = 1e9f) {
  std::vector<vr::Aabb> parts;
  add_mesh_boxes(n, parts);
  vr::Aabb whole;
  for (const vr::Aabb& p : parts)
    if (p.min.y < below) whole.merge(p);
  return whole;
}

void collect_furniture(const vr::Node& n, std::vector<vr::Aabb>& out) {
  const std::string& name = n.name();
  // A kiosk is walls and a counter up to the roof: only the pieces that stand on the
  // floor count, so the roof and sign above do not widen it.
  const bool kiosk = name == "Kiosk";
  if (kiosk || name == "Column" || name == "Planter" || name == "Bench" || name == "GateCabinet") {
    const vr::Aabb whole = whole_box(n, kiosk ? 1.0f : 1e9f);
    if (!whole.empty) out.push_back(whole);
    return;
  }
  for (const auto& c : n.children()) collect_furniture(*c, out);
}

// Where the segment from + t (to - from), t in [0, 1], first enters the box; 1 when it
// does not. A segment that starts inside the box is not blocked by it (the hero stands
// in a kiosk's doorway, say).
float entry_fraction(vr::vec3 from, vr::vec3 to, const vr::Aabb& b) {
  const vr::vec3 d = to - from;
  float t0 = 0.0f, t1 = 1.0f;
  for (int a = 0; a < 3; ++a) {
    if (std::abs(d[a]) < 1e-6f) {
      if (from[a] < b.min[a] || from[a] > b.max[a]) return 1.0f;
      continue;
    }
    float near = (b.min[a] - from[a]) / d[a], far = (b.max[a] - from[a]) / d[a];
    if (near > far) std::swap(near, far);
    t0 = std::max(t0, near);
    t1 = std::min(t1, far);
    if (t0 > t1) return 1.0f;
  }
  return t0 > 0.0f ? t0 : 1.0f;
}

}  // namespace

std::vector<vr::Aabb> Station::sight_blockers(const vr::Node3D& root) {
  std::vector<vr::Aabb> out;
  collect(root, out);
  return out;
}

std::vector<vr::Aabb> Station::furniture(const vr::Node3D& root) {
  std::vector<vr::Aabb> out;
  collect_furniture(root, out);
  return out;
}

float Station::clear_fraction(vr::vec3 from, vr::vec3 to, const std::vector<vr::Aabb>& blockers, float margin) {
  float t = 1.0f;
  for (const vr::Aabb& b : blockers) {
    vr::Aabb grown = b;
    grown.min -= vr::vec3(margin);
    grown.max += vr::vec3(margin);
    t = std::min(t, entry_fraction(from, to, grown));
  }
  return t;
}

}  // namespace game
