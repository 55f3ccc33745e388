/*
 * Walks a node tree for its mesh pieces and compares the colours of their override materials
 * within a small tolerance, so a test can count the pieces of one colour on a joint. A separate
 * helper makes a character record from the defaults with some entries replaced.
 */
#pragma once
// Helpers for the character tests: walking a figure's pieces and reading their colours.

#include <cmath>
#include <vector>

#include "engine/render/visual_instance.h"
#include "game/rig/character.h"

namespace rig_test {

inline void collect_pieces(vr::Node* n, std::vector<vr::MeshInstance3D*>& out) {
  if (auto* mi = dynamic_cast<vr::MeshInstance3D*>(n)) out.push_back(mi);
  for (const auto& c : n->children()) collect_pieces(c.get(), out);
}

inline std::vector<vr::MeshInstance3D*> pieces_of(vr::Node* n) {
  std::vector<vr::MeshInstance3D*> out;
  collect_pieces(n, out);
  return out;
}

// A piece without a standard override material reads as -1 in each channel, far from any ordinary
// colour, so colour counts pass over it.
inline vr::Color albedo(const vr::MeshInstance3D* mi) {
  auto m = std::dynamic_pointer_cast<vr::StandardMaterial>(mi->material_override);
  return m ? m->albedo_color : vr::Color(-1, -1, -1, -1);
}

// Alpha is not compared.
inline bool near_color(vr::Color a, vr::Color b, float tol = 0.002f) {
  return std::abs(a.r - b.r) < tol && std::abs(a.g - b.g) < tol && std::abs(a.b - b.b) < tol;
}

// Pieces directly on `joint` (or anywhere under it when deep) with this albedo.
inline int count_colored(vr::Node* joint, vr::Color c, bool deep = false) {
  int n = 0;
  if (deep) {
    // pieces_of also returns the joint itself when it is a mesh; it is skipped so that both modes
    // count only what hangs below.
    for (auto* p : pieces_of(joint))
      if (p != joint && near_color(albedo(p), c)) ++n;
    return n;
  }
  for (const auto& ch : joint->children())
    if (auto* mi = dynamic_cast<vr::MeshInstance3D*>(ch.get()); mi && near_color(albedo(mi), c)) ++n;
  return n;
}

inline game::Record record_with(std::initializer_list<game::Record::Entry> over) {
  game::Record r = game::Character::defaults();
  for (const auto& e : over) r.set(e.key, e.value);
  return r;
}

}  // namespace rig_test
