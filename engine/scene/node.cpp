/*
 * Keeps the node hierarchy and carries changes down it: entering and leaving a tree, moves and
 * visibility. Attaching links a child to its parent before its hooks run, and removal runs the
 * exit hooks before unlinking, so hooks can reach the parent either way. Each node stores its tree
 * pointer, while visibility and process mode are worked out by walking up the parents at every
 * query.
 */
#include "engine/scene/node.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/scene/scene_tree.h"

namespace vr {

Node::Node(std::string name) : name_(std::move(name)) {}

Node::~Node() {
  // Destruction does not go through _exit_tree(), so a node still in a tree must drop its timers
  // and tweens here.
  if (has_bound_items_ && tree_) tree_->_forget_bound(this);
  // Children go first, so none sees a half-destroyed parent.
  while (!children_.empty()) children_.pop_back();
}

void Node::_attach(std::unique_ptr<Node> c) {
  if (!c) return;
  if (c->parent_) {
    log_warn("add_child: node '" + c->name_ + "' already has a parent");
    return;
  }
  Node* raw = c.get();
  raw->parent_ = this;
  children_.push_back(std::move(c));
  // Runs before the tree entry, so what depended on the old parent is dropped by the time
  // on_enter_tree() is called.
  raw->_propagate_moved();
  if (tree_) raw->_enter_tree(tree_);
}

std::unique_ptr<Node> Node::remove_child(Node* c) {
  auto it = std::find_if(children_.begin(), children_.end(), [c](const auto& p) { return p.get() == c; });
  if (it == children_.end()) return nullptr;
  if (c->tree_) c->_exit_tree();
  std::unique_ptr<Node> owned = std::move(*it);
  children_.erase(it);
  owned->parent_ = nullptr;
  owned->_propagate_moved();
  return owned;
}

// All direct children are checked before any subtree, so a direct child named "Door" wins over a
// "Door" nested in an earlier sibling.
Node* Node::find_child(const std::string& name, bool recursive) const {
  for (const auto& c : children_)
    if (c->name_ == name) return c.get();
  if (recursive)
    for (const auto& c : children_)
      if (Node* f = c->find_child(name, true)) return f;
  return nullptr;
}

bool Node::is_ancestor_of(const Node* n) const {
  for (const Node* p = n ? n->parent_ : nullptr; p; p = p->parent_)
    if (p == this) return true;
  return false;
}

void Node::queue_free() {
  if (queued_) return;
  if (!tree_) {
    log_warn("queue_free on '" + name_ + "', which is not in a scene tree; its owner must drop it");
    return;
  }
  queued_ = true;
  tree_->_queue_free(this);
}

void Node::set_visible(bool v) {
  if (visible_ == v) return;
  visible_ = v;
  _propagate_visibility();
}

// The whole subtree is notified, including nodes hidden by their own flag, so a handler that needs
// the real state should ask is_visible_in_tree().
void Node::_propagate_visibility() {
  on_visibility_changed();
  for (auto& c : children_) c->_propagate_visibility();
}

bool Node::is_visible_in_tree() const {
  for (const Node* n = this; n; n = n->parent_)
    if (!n->visible_) return false;
  return true;
}

const MetaValue* Node::get_meta(const std::string& key) const {
  auto it = meta_.find(key);
  return it == meta_.end() ? nullptr : &it->second;
}

// A double is cut toward zero (2.9 gives 2, -2.9 gives -2) and a bool becomes 1 or 0; strings are
// not parsed and give the fallback.
int64_t Node::meta_int(const std::string& key, int64_t fallback) const {
  const MetaValue* v = get_meta(key);
  if (!v) return fallback;
  if (auto p = std::get_if<int64_t>(v)) return *p;
  if (auto p = std::get_if<double>(v)) return static_cast<int64_t>(*p);
  if (auto p = std::get_if<bool>(v)) return *p ? 1 : 0;
  return fallback;
}

// Unlike meta_int(), this does not convert a bool: a stored true gives the fallback.
double Node::meta_number(const std::string& key, double fallback) const {
  const MetaValue* v = get_meta(key);
  if (!v) return fallback;
  if (auto p = std::get_if<double>(v)) return *p;
  if (auto p = std::get_if<int64_t>(v)) return static_cast<double>(*p);
  return fallback;
}

std::string Node::meta_string(const std::string& key, const std::string& fallback) const {
  const MetaValue* v = get_meta(key);
  if (!v) return fallback;
  if (auto p = std::get_if<std::string>(v)) return *p;
  return fallback;
}

bool Node::meta_bool(const std::string& key, bool fallback) const {
  const MetaValue* v = get_meta(key);
  if (!v) return fallback;
  if (auto p = std::get_if<bool>(v)) return *p;
  if (auto p = std::get_if<int64_t>(v)) return *p != 0;
  return fallback;
}

// The nearest mode other than Inherit decides, starting at the node itself, so an Always node runs
// even below a Disabled parent. If every node up to the root inherits, the result is Pausable.
bool Node::can_process() const {
  if (!tree_) return false;
  ProcessMode mode = ProcessMode::Pausable;
  for (const Node* n = this; n; n = n->parent_) {
    if (n->process_mode_ != ProcessMode::Inherit) {
      mode = n->process_mode_;
      break;
    }
  }
  switch (mode) {
    case ProcessMode::Always: return true;
    case ProcessMode::Disabled: return false;
    default: return !tree_->paused();
  }
}

void Node::_enter_tree(SceneTree* t) {
  tree_ = t;
  on_enter_tree();
  // Index loop: on_enter_tree of a child may add further children.
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->_enter_tree(t);
}

// tree_exiting fires from the top down, but on_exit_tree() runs on children before their parent.
// The tree pointer is cleared last because the hooks and the clean-up still use it.
void Node::_exit_tree() {
  tree_exiting.emit();
  for (auto& c : children_) c->_exit_tree();
  on_exit_tree();
  // Withdraws a pending deletion, since remove_child() hands the node to a new owner who may keep
  // it.
  if (queued_ && tree_) tree_->_unqueue(this);
  queued_ = false;
  if (has_bound_items_ && tree_) {
    tree_->_forget_bound(this);
    has_bound_items_ = false;
  }
  tree_ = nullptr;
}

void Node::_propagate_moved() {
  on_hierarchy_moved();
  for (auto& c : children_) c->_propagate_moved();
}

}  // namespace vr
