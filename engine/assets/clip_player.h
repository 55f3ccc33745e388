#pragma once
// ClipPlayer: a node that plays clips from its libraries on the nodes and bones below
// its root (its parent unless set), advancing on the frame clock.
//
// play(name) starts a clip from its beginning, or resumes it where it stopped when it
// is the current clip and was paused; switching is immediate.
//
// The tracks of every clip in the libraries are resolved to their nodes and bones
// together, the first time a clip poses, and kept: switching clips then allocates
// nothing. They are resolved again when a clip is edited or added, the root changes
// (also by moving the player to another parent) or the player leaves the tree; call
// rebind() after rebuilding the nodes below the root by other means.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/assets/clip.h"
#include "engine/scene/node.h"

namespace vr {

class MorphWeights;
class Node3D;
class Skeleton3D;

class ClipLibrary {
 public:
  // Adds or replaces the clip under this name (order of first addition is kept).
  void add_clip(const std::string& name, ClipPtr clip);
  bool remove_clip(const std::string& name);
  ClipPtr clip(std::string_view name) const;
  bool has_clip(std::string_view name) const { return clip(name) != nullptr; }
  const std::vector<std::pair<std::string, ClipPtr>>& clips() const { return clips_; }

 private:
  std::vector<std::pair<std::string, ClipPtr>> clips_;
};

using ClipLibraryPtr = std::shared_ptr<ClipLibrary>;

class ClipPlayer : public Node {
 public:
  explicit ClipPlayer(std::string name = "ClipPlayer") : Node(std::move(name)) {}

  // Libraries by name; "" is the default library, whose clips go by their bare name,
  // the others by "library/clip".
  void add_library(const std::string& name, ClipLibraryPtr lib);
  ClipLibrary* library(std::string_view name) const;
  // The default library, created on first use.
  ClipLibrary& default_library();
  // Every clip name, libraries in the order added, clips in library order.
  std::vector<std::string> clip_list() const;
  ClipPtr clip(std::string_view name) const;
  bool has_clip(std::string_view name) const { return clip(name) != nullptr; }

  // Where track paths start from; nullptr means the player's parent.
  void set_root(Node* root);
  Node* root() const { return root_ ? root_ : parent(); }

  // Starts or resumes a clip; "" means the current one. Unknown names change nothing
  // (one warning line).
  void play(const std::string& name = "");
  // Stops advancing and keeps the position; play() of the same clip resumes.
  void pause();
  // Stops and forgets the position; the pose stays where it was.
  void stop();
  // Moves the play head (clamped or wrapped like playback) and, with update, poses.
  void seek(float seconds, bool update = true);
  // Moves the play head by dt * rate and poses (process() does this each frame).
  void advance(float dt);

  bool is_playing() const { return playing_; }
  const std::string& current_clip() const { return current_; }
  float position() const { return position_; }
  float current_length() const { return clip_ ? clip_->length : 0.0f; }

  // Playback rate: 1 is real time, 0 holds still.
  float speed_scale = 1.0f;

  void process(float dt) override { advance(dt); }

  // How many tracks of the current clip found their target (for diagnostics).
  size_t bound_track_count() const;
  // Forgets every clip's resolved targets; each clip resolves again when it next poses.
  void rebind();
  // How many clips hold resolved targets (for tests and diagnostics).
  size_t bound_clip_count() const { return bound_.size(); }

 protected:
  // Nodes may be rebuilt or moved while the player is out of the tree.
  void on_exit_tree() override { rebind(); }

 private:
  struct Binding {
    size_t track = 0;  // index into the clip's tracks
    Node3D* node = nullptr;
    Skeleton3D* skeleton = nullptr;
    int bone = -1;  // or the morph target's index
    MorphWeights* morph = nullptr;
  };
  // One clip's resolved targets. Holding the clip keeps its address from being reused
  // by another clip while the entry exists.
  struct BoundClip {
    ClipPtr clip;
    uint32_t revision = 0;
    size_t track_total = 0;
    bool stale = false;
    std::vector<Binding> bindings;
    bool fresh() const;
  };
  size_t _find_bound(const ClipPtr& c) const;  // bound_.size() when absent
  const BoundClip& _bound_current();
  void _refresh();
  void _bind(BoundClip& entry) const;
  void _apply();
  float _wrapped(float t) const;

  std::vector<std::pair<std::string, ClipLibraryPtr>> libraries_;
  Node* root_ = nullptr;
  std::string current_;
  ClipPtr clip_;
  std::vector<BoundClip> bound_;
  size_t current_bound_ = 0;  // index into bound_ of the current clip's entry, when valid
  const Node* bound_root_ = nullptr;  // the root the entries were resolved from
  float position_ = 0.0f;
  bool playing_ = false;
};

// The node the path names below `from` ("a/b/c", ".." for a parent), or nullptr.
Node* resolve_node_path(Node* from, const std::string& path);
// The path from `from` down to `to` ("" when they are the same; "" too when `to` is
// not below `from`, check with is_ancestor_of).
std::string node_path_between(const Node* from, const Node* to);

}  // namespace vr
