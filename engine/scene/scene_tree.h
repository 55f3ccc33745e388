#pragma once
// SceneTree: owns the root node and runs one frame in a fixed order:
//   input -> process (tree order, parents first) -> timers and tweens on the game clock
//   -> deferred frees -> render.
// Timers and tweens bound to a node end when that node leaves the tree.

#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/input.h"
#include "engine/scene/node.h"
#include "engine/scene/tween.h"

namespace vr {

class SceneTree {
 public:
  SceneTree();
  ~SceneTree();
  SceneTree(const SceneTree&) = delete;
  SceneTree& operator=(const SceneTree&) = delete;

  Node* root() const { return root_.get(); }

  // Runs one frame of `dt` seconds.
  void step(float dt);

  // Queues an event for the next step.
  void push_input(const InputEvent& e);
  // The interface layer sees every event first; returning true consumes it.
  std::function<bool(const InputEvent&)> gui_input;
  // Called at the end of each step (the app draws here).
  std::function<void()> on_render;

  const KeyState& keys() const { return keys_; }
  bool is_key_pressed(Key k) const { return keys_.is_pressed(k); }

  bool paused() const { return paused_; }
  void set_paused(bool p) { paused_ = p; }

  // Seconds of game clock: every step adds its dt, paused or not.
  double time() const { return time_; }
  uint64_t frame() const { return frame_; }
  float last_dt() const { return last_dt_; }
  // Wall-clock seconds between the last two drawn frames, as the app measured them
  // before it bounded the step (a slow device's real rate); the step's dt when nobody
  // said otherwise, as in the fixed-step drivers.
  float frame_interval() const { return frame_interval_; }
  // The app tells the next step how long its frame really took.
  void set_frame_interval(float seconds) { next_interval_ = seconds; }

  // One-shot timer: `fn` runs once `seconds` of game time have passed. Pausable timers
  // stop while the tree is paused. Returns an id for cancel_timer.
  int create_timer(float seconds, std::function<void()> fn, bool run_while_paused = false,
                   Node* bound = nullptr);
  void cancel_timer(int id);
  size_t timer_count() const { return timers_.size(); }

  Tween& create_tween(Node* bound = nullptr);
  size_t tween_count() const { return tweens_.size(); }

  // Frees every queued node now (the end of step does this).
  void flush_frees();

  // Used by Node.
  void _queue_free(Node* n);
  void _unqueue(Node* n);
  void _forget_bound(Node* n);

 private:
  void _dispatch(const InputEvent& e);
  static bool _unhandled(Node* n, const InputEvent& e);
  void _process(Node* n, float dt);
  void _run_timers(float dt);

  struct Timer {
    int id;
    double left;
    bool always;
    Node* bound;
    std::function<void()> fn;
  };

  std::unique_ptr<Node> root_;
  std::vector<InputEvent> input_queue_;
  std::vector<InputEvent> input_batch_;
  std::vector<Node*> free_queue_;
  std::vector<Timer> timers_;
  std::vector<Timer> timers_due_;
  std::vector<std::unique_ptr<Tween>> tweens_;
  KeyState keys_;
  double time_ = 0.0;
  uint64_t frame_ = 0;
  float last_dt_ = 0.0f;
  float frame_interval_ = 0.0f;
  float next_interval_ = -1.0f;
  int next_timer_id_ = 1;
  bool paused_ = false;
};

}  // namespace vr
