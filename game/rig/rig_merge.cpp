/*
 * Replaces sibling mesh pieces that share a material with one mesh in their parent's frame.
 * merge_body counts the meshes, walks the tree and counts again for its log line; at each 3D node
 * the direct children are grouped by material, and a group of two or more with geometry becomes
 * one new child. The tree is changed in place and the merged pieces are freed, so pointers to them
 * must not be kept.
 */
#include "game/rig/rig_merge.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/visual_instance.h"
#include "game/world/surface_merger.h"

namespace game {

using vr::MeshInstance3D;
using vr::Node;

namespace {

bool is_mergeable_piece(const Node* n) {
  auto* mi = dynamic_cast<const MeshInstance3D*>(n);
  if (!mi || !mi->mesh || mi->mesh->surface_count() == 0) return false;
  // A skinned mesh follows its bones, not its parent joint; a piece with children would
  // take them along when it is freed.
  if (mi->skeleton || mi->skin || mi->child_count() > 0) return false;
  // Bone indices in the arrays mark a skinned mesh even when no skeleton or skin is attached to
  // the instance.
  for (size_t s = 0; s < mi->mesh->surface_count(); ++s)
    if (!mi->mesh->surface_arrays(s).bones.empty()) return false;
  return true;
}

vr::MaterialPtr piece_material(const MeshInstance3D* mi) {
  return mi->mesh->surface_count() ? mi->material_for(*mi->mesh, 0) : mi->material_override;
}

// Every surface of every piece in the pieces' parent frame, identical vertices welded.
vr::MeshPtr merged_mesh(const std::vector<MeshInstance3D*>& pieces, const vr::MaterialPtr& material) {
  SurfaceMerger merger;
  for (MeshInstance3D* mi : pieces)
    for (size_t s = 0; s < mi->mesh->surface_count(); ++s) merger.add(mi->mesh->surface_arrays(s), mi->transform());
  if (merger.empty()) return nullptr;
  auto mesh = std::make_shared<vr::Mesh>();
  mesh->add_surface(merger.take(true), material);
  return mesh;
}

void merge_direct_pieces(vr::Node3D* object) {
  // Groups by material identity, in the order met.
  std::vector<std::pair<vr::MaterialPtr, std::vector<MeshInstance3D*>>> groups;
  // Only collects: adding or removing children here would disturb the list being walked, so the
  // tree is changed in the loop after it. For materials A, B, A the groups are A with two pieces
  // and B with one, and three meshes become two.
  for (const auto& c : object->children()) {
    if (!is_mergeable_piece(c.get())) continue;
    auto* mi = static_cast<MeshInstance3D*>(c.get());
    vr::MaterialPtr mat = piece_material(mi);
    auto it = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == mat; });
    if (it == groups.end())
      groups.push_back({mat, {mi}});
    else
      it->second.push_back(mi);
  }
  for (auto& [mat, pieces] : groups) {
    if (pieces.size() < 2) continue;
    vr::MeshPtr mesh = merged_mesh(pieces, mat);
    if (!mesh) continue;
    auto* merged = object->add<MeshInstance3D>(std::move(mesh), mat, "mrg");
    // Read before the loop below frees the pieces; the first piece decides for the whole group.
    merged->cast_shadow = pieces.front()->cast_shadow;
    for (MeshInstance3D* p : pieces) object->remove_child(p);  // freed at once
  }
}

void merge_tree(Node* n) {
  // Merging below a child changes that child's own list, not n's, so the index stays valid.
  for (size_t i = 0; i < n->child_count(); ++i) merge_tree(n->child(i));
  if (n->is_node3d()) merge_direct_pieces(static_cast<vr::Node3D*>(n));
}

}  // namespace

int RigMerge::count_meshes(const Node* object) {
  if (!object) return 0;
  int n = dynamic_cast<const MeshInstance3D*>(object) ? 1 : 0;
  for (const auto& c : object->children()) n += count_meshes(c.get());
  return n;
}

int RigMerge::merge_body(Node* root) {
  if (!root) return 0;
  const int before = count_meshes(root);
  merge_tree(root);
  const int after = count_meshes(root);
  vr::out_line("MERGE body=" + root->name() + " meshes_before=" + std::to_string(before) +
               " meshes_after=" + std::to_string(after));
  return after;
}

}  // namespace game
