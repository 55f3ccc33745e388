/*
 * Keeps a node's position, rotation and scale, and works out its global matrix only when asked.
 * Each setter marks the cached matrix of this node and its subtree dirty; the next read rebuilds
 * it through the nearest Node3D ancestor. The global setters convert their world-space input into
 * that ancestor's frame and then go through the local setters.
 */
#include "engine/scene/node3d.h"

namespace vr {

Node3D::Node3D(std::string name) : Node(std::move(name)) { is_node3d_ = true; }

void Node3D::set_position(vec3 p) {
  position_ = p;
  _invalidate();
}

void Node3D::set_rotation(vec3 r) {
  rotation_ = r;
  _invalidate();
}

void Node3D::set_rotation_degrees(vec3 d) { set_rotation(deg_to_rad(d)); }

void Node3D::set_scale(vec3 s) {
  scale_ = s;
  _invalidate();
}

void Node3D::set_basis(const mat3& b) { set_rotation(euler_from_basis(b)); }

mat4 Node3D::transform() const { return compose_transform(position_, rotation_, scale_); }

Node3D* Node3D::parent3d() const {
  for (Node* p = parent(); p; p = p->parent())
    if (p->is_node3d()) return static_cast<Node3D*>(p);
  return nullptr;
}

const mat4& Node3D::global_transform() const {
  if (global_dirty_) {
    const Node3D* p = parent3d();
    // The ancestor's call cleans its own cache first, so a clean node never sits below a dirty
    // one; _invalidate relies on that.
    global_ = p ? p->global_transform() * transform() : transform();
    global_dirty_ = false;
  }
  return global_;
}

void Node3D::set_global_position(vec3 p) {
  const Node3D* par = parent3d();
  set_position(par ? vec3(glm::inverse(par->global_transform()) * vec4(p, 1.0f)) : p);
}

void Node3D::look_at(vec3 target, vec3 up) {
  vec3 from = global_position();
  mat3 world = look_at_basis(from, target, up);
  const Node3D* par = parent3d();
  if (par) {
    // Express the wanted world basis in the parent's frame (rotation part only).
    mat3 pr = mat3(par->global_transform());
    // Normalizing strips the parent's scale, leaving a rotation whose transpose serves as its
    // inverse.
    pr[0] = glm::normalize(pr[0]);
    pr[1] = glm::normalize(pr[1]);
    pr[2] = glm::normalize(pr[2]);
    world = glm::transpose(pr) * world;
  }
  set_basis(world);
}

void Node3D::turn_toward(vec3 target) {
  float yaw = yaw_toward(global_position(), target);
  if (const Node3D* par = parent3d()) {
    // The parent's heading is taken out of the world yaw: a parent facing -x gives atan2(1, 0), a
    // quarter turn to subtract.
    vec3 f = transform_dir(par->global_transform(), vec3(0, 0, -1));
    yaw -= std::atan2(-f.x, -f.z);
  }
  set_rotation(vec3(0.0f, yaw, 0.0f));
}

// A dirty node's subtree is already dirty (a child can only have been computed after
// its parent), so the walk stops at the first node already marked.
void Node3D::_invalidate() {
  if (global_dirty_) return;
  global_dirty_ = true;
  for (const auto& c : children()) _invalidate_below(c.get());
}

void Node3D::_invalidate_below(Node* n) {
  if (n->is_node3d()) {
    static_cast<Node3D*>(n)->_invalidate();
    return;
  }
  for (const auto& c : n->children()) _invalidate_below(c.get());
}

}  // namespace vr
