/*
 * Counts geometry nodes as they enter a tree, and stores a multimesh's transforms and colours as
 * two arrays of equal length, with a cached box over the drawn instances.
 */
#include "engine/render/visual_instance.h"

namespace vr {

namespace {
uint64_t entered_serial = 0;
}  // namespace

void GeometryInstance3D::on_enter_tree() { ++entered_serial; }
uint64_t geometry_entered_serial() { return entered_serial; }

void MultiMesh::set_instance_count(int n) {
  n = std::max(0, n);
  // Earlier transforms and colours are discarded, even when the count stays the same, so set the
  // count first.
  transforms_.assign(static_cast<size_t>(n), mat4(1.0f));
  colors_.assign(static_cast<size_t>(n), Color(1, 1, 1, 1));
  changed();
}

void MultiMesh::set_instance_transform(int i, const mat4& m) {
  if (i < 0 || i >= instance_count()) return;
  transforms_[static_cast<size_t>(i)] = m;
  changed();
}

void MultiMesh::set_instance_color(int i, Color c) {
  if (i < 0 || i >= instance_count()) return;
  colors_[static_cast<size_t>(i)] = c;
  changed();
}

const Aabb& MultiMesh::aabb() const {
  int n = mesh ? drawn_count() : 0;
  uint32_t mv = mesh ? mesh->version() : 0;
  // The drawn count is compared too, since visible_instance_count is a plain field whose writes do
  // not call changed().
  if (aabb_version_ == version() && aabb_count_ == n && aabb_mesh_version_ == mv) return aabb_;
  aabb_ = Aabb();
  for (int i = 0; i < n; ++i) aabb_.merge(mesh->aabb().transformed(transforms_[static_cast<size_t>(i)]));
  aabb_version_ = version();
  aabb_mesh_version_ = mv;
  aabb_count_ = n;
  return aabb_;
}

}  // namespace vr
