#pragma once
// Tween: a sequence of steps on the game clock — waits, eased property changes and
// calls. Created by SceneTree::create_tween; the tree owns it and drops it when done.
// Building one allocates its steps; for motion that starts often (a sheet, a button)
// a Motion member (motion.h) moves the same way without touching the heap.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/scene/motion.h"

namespace vr {

class Node;

class Tween {
 public:
  // Waits `seconds` before the next step.
  Tween& wait(float seconds);
  // Sets the property through `setter` from `from` to `to` over `seconds` along `curve`
  // (the last frame lands exactly on `to`).
  Tween& property(std::function<void(float)> setter, float from, float to, float seconds,
                  Ease curve = Ease::Linear);
  Tween& property(std::function<void(vec3)> setter, vec3 from, vec3 to, float seconds, Ease curve = Ease::Linear);
  Tween& property(std::function<void(Color)> setter, Color from, Color to, float seconds,
                  Ease curve = Ease::Linear);
  // Runs the next step at the same time as the previous one.
  Tween& parallel();
  Tween& call(std::function<void()> fn);

  // Runs on while the tree is paused (default: pauses with the tree).
  Tween& run_while_paused(bool on = true) {
    always_ = on;
    return *this;
  }
  void kill() { killed_ = true; }
  bool finished() const { return killed_ || current_ >= steps_.size(); }
  bool runs_while_paused() const { return always_; }
  Node* bound() const { return bound_; }

  // Advances by dt seconds; used by the tree.
  void advance(float dt);

 private:
  friend class SceneTree;
  struct Step {
    float duration = 0.0f;
    float elapsed = 0.0f;
    bool with_previous = false;
    bool done = false;
    std::function<void(float)> apply;  // t in [0, 1]; null for a wait
    std::function<void()> call;
  };
  Tween& _add(Step s);
  std::vector<Step> steps_;
  size_t current_ = 0;
  bool next_parallel_ = false;
  bool always_ = false;
  bool killed_ = false;
  Node* bound_ = nullptr;
};

}  // namespace vr
