#pragma once
// Node: the scene tree's building block. A parent owns its children; every other
// reference to a node is raw and must not outlive it.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/scene/input.h"
#include "engine/scene/signal.h"

namespace vr {

class SceneTree;

using MetaValue = std::variant<std::monostate, bool, int64_t, double, std::string>;

// The classes the renderer's scene walk tells apart. A class sets its tag and its
// subclasses keep it, so the walk switches on the tag instead of trying casts.
enum class NodeKind : uint8_t {
  Other,
  Camera3D,
  DirectionalLight3D,
  OmniLight3D,
  MeshInstance3D,
  MultiMeshInstance3D,
  WorldEnvironment,
  SubViewport,
  Enclosure3D,
};

// How a node behaves while the tree is paused.
enum class ProcessMode { Inherit, Pausable, Always, Disabled };

class Node {
 public:
  explicit Node(std::string name = "Node");
  virtual ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  const std::string& name() const { return name_; }
  void set_name(std::string n) { name_ = std::move(n); }

  // --- hierarchy ---
  Node* parent() const { return parent_; }
  size_t child_count() const { return children_.size(); }
  Node* child(size_t i) const { return children_[i].get(); }
  const std::vector<std::unique_ptr<Node>>& children() const { return children_; }

  template <class T>
  T* add_child(std::unique_ptr<T> c) {
    T* raw = c.get();
    _attach(std::unique_ptr<Node>(std::move(c)));
    return raw;
  }
  template <class T, class... A>
  T* add(A&&... args) {
    return add_child(std::make_unique<T>(std::forward<A>(args)...));
  }
  // Detaches at once and hands ownership back (nullptr when `c` is not a child).
  std::unique_ptr<Node> remove_child(Node* c);
  // First descendant with this name, depth first (direct children only when !recursive).
  Node* find_child(const std::string& name, bool recursive = true) const;
  template <class T>
  T* find_child_as(const std::string& name, bool recursive = true) const {
    return dynamic_cast<T*>(find_child(name, recursive));
  }
  bool is_ancestor_of(const Node* n) const;

  // Removes this node (and its children) at the end of the current frame.
  void queue_free();
  bool is_queued_for_deletion() const { return queued_; }

  // --- visibility ---
  bool visible() const { return visible_; }
  void set_visible(bool v);
  void show() { set_visible(true); }
  void hide() { set_visible(false); }
  bool is_visible_in_tree() const;

  // --- metadata ---
  void set_meta(const std::string& key, MetaValue v) { meta_[key] = std::move(v); }
  bool has_meta(const std::string& key) const { return meta_.count(key) != 0; }
  const MetaValue* get_meta(const std::string& key) const;
  // Typed reads with a fallback for a missing key or another type.
  int64_t meta_int(const std::string& key, int64_t fallback = 0) const;
  double meta_number(const std::string& key, double fallback = 0.0) const;
  std::string meta_string(const std::string& key, const std::string& fallback = "") const;
  bool meta_bool(const std::string& key, bool fallback = false) const;
  void remove_meta(const std::string& key) { meta_.erase(key); }

  // --- tree and frame ---
  SceneTree* tree() const { return tree_; }
  bool is_inside_tree() const { return tree_ != nullptr; }
  ProcessMode process_mode() const { return process_mode_; }
  void set_process_mode(ProcessMode m) { process_mode_ = m; }
  // Whether process() runs now, given the tree's pause state and the inherited mode.
  bool can_process() const;

  // Per-frame update with the frame time in seconds.
  virtual void process(float /*dt*/) {}
  // Input no interface control took. Return true to consume it.
  virtual bool unhandled_input(const InputEvent& /*e*/) { return false; }

  Signal<> tree_exiting;

  bool is_node3d() const { return is_node3d_; }
  NodeKind kind() const { return kind_; }

 protected:
  virtual void on_enter_tree() {}
  virtual void on_exit_tree() {}
  virtual void on_visibility_changed() {}
  // Called on this node and its descendants when an ancestor's transform or the
  // parent changed; Node3D uses it to drop its cached global transform.
  virtual void on_hierarchy_moved() {}
  bool is_node3d_ = false;
  NodeKind kind_ = NodeKind::Other;

 private:
  friend class SceneTree;
  void _attach(std::unique_ptr<Node> c);
  void _enter_tree(SceneTree* t);
  void _exit_tree();
  void _propagate_moved();
  void _propagate_visibility();

  std::string name_;
  Node* parent_ = nullptr;
  std::vector<std::unique_ptr<Node>> children_;
  SceneTree* tree_ = nullptr;
  std::map<std::string, MetaValue> meta_;
  ProcessMode process_mode_ = ProcessMode::Inherit;
  bool visible_ = true;
  bool queued_ = false;
  bool has_bound_items_ = false;  // a timer or tween is bound to this node
};

}  // namespace vr
