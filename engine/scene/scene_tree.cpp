#include "engine/scene/scene_tree.h"

#include <algorithm>

namespace vr {

SceneTree::SceneTree() : root_(std::make_unique<Node>("root")) {
  input_queue_.reserve(64);
  input_batch_.reserve(64);
  free_queue_.reserve(64);
  timers_.reserve(32);
  timers_due_.reserve(32);
  root_->_enter_tree(this);
}

SceneTree::~SceneTree() {
  // Nodes leave the tree before it goes, so none points at a dead tree.
  tweens_.clear();
  timers_.clear();
  root_->_exit_tree();
  root_.reset();
}

void SceneTree::push_input(const InputEvent& e) { input_queue_.push_back(e); }

void SceneTree::step(float dt) {
  last_dt_ = dt;
  frame_interval_ = next_interval_ >= 0.0f ? next_interval_ : dt;
  next_interval_ = -1.0f;
  ++frame_;

  // Input: events pushed during handling wait for the next frame.
  input_batch_.swap(input_queue_);
  for (const InputEvent& e : input_batch_) _dispatch(e);
  input_batch_.clear();

  _process(root_.get(), dt);

  time_ += dt;
  _run_timers(dt);
  for (size_t i = 0; i < tweens_.size(); ++i) {
    Tween* t = tweens_[i].get();
    if (t->finished()) continue;
    if (paused_ && !t->runs_while_paused()) continue;
    t->advance(dt);
  }
  std::erase_if(tweens_, [](const std::unique_ptr<Tween>& t) { return t->finished(); });

  flush_frees();
  if (on_render) on_render();
}

void SceneTree::_dispatch(const InputEvent& e) {
  keys_.apply(e);
  if (gui_input && gui_input(e)) return;
  _unhandled(root_.get(), e);
}

// Deepest, last-added nodes hear unhandled input first, so an overlay added later sees
// it before the world below it.
bool SceneTree::_unhandled(Node* n, const InputEvent& e) {
  for (size_t i = n->child_count(); i-- > 0;) {
    if (i >= n->child_count()) continue;
    if (_unhandled(n->child(i), e)) return true;
  }
  if (n->is_queued_for_deletion() || !n->can_process()) return false;
  return n->unhandled_input(e);
}

void SceneTree::_process(Node* n, float dt) {
  if (n->process_mode() == ProcessMode::Disabled) return;
  if (!n->is_queued_for_deletion() && n->can_process()) n->process(dt);
  for (size_t i = 0; i < n->child_count(); ++i) _process(n->child(i), dt);
}

int SceneTree::create_timer(float seconds, std::function<void()> fn, bool run_while_paused, Node* bound) {
  int id = next_timer_id_++;
  if (bound) bound->has_bound_items_ = true;
  timers_.push_back({id, static_cast<double>(seconds), run_while_paused, bound, std::move(fn)});
  return id;
}

void SceneTree::cancel_timer(int id) {
  for (auto& t : timers_)
    if (t.id == id) t.fn = nullptr;
}

void SceneTree::_run_timers(float dt) {
  // Timers that fire are moved out first: a callback may create or cancel timers.
  for (auto& t : timers_) {
    if (!t.fn) continue;
    if (paused_ && !t.always) continue;
    t.left -= dt;
    if (t.left <= 1e-9) {
      timers_due_.push_back(std::move(t));
      t.fn = nullptr;
    }
  }
  std::erase_if(timers_, [](const Timer& t) { return !t.fn; });
  for (size_t i = 0; i < timers_due_.size(); ++i)
    if (timers_due_[i].fn) timers_due_[i].fn();
  timers_due_.clear();
}

Tween& SceneTree::create_tween(Node* bound) {
  tweens_.push_back(std::make_unique<Tween>());
  Tween& t = *tweens_.back();
  t.bound_ = bound;
  if (bound) bound->has_bound_items_ = true;
  return t;
}

void SceneTree::_queue_free(Node* n) { free_queue_.push_back(n); }

void SceneTree::_unqueue(Node* n) { std::replace(free_queue_.begin(), free_queue_.end(), n, static_cast<Node*>(nullptr)); }

void SceneTree::_forget_bound(Node* n) {
  for (auto& t : timers_)
    if (t.bound == n) t.fn = nullptr;
  for (auto& t : timers_due_)
    if (t.bound == n) t.fn = nullptr;
  for (auto& tw : tweens_)
    if (tw->bound_ == n) tw->kill();
}

void SceneTree::flush_frees() {
  // Entries go null when an ancestor's removal already took the node with it.
  for (size_t i = 0; i < free_queue_.size(); ++i) {
    Node* n = free_queue_[i];
    if (!n) continue;
    free_queue_[i] = nullptr;
    if (Node* p = n->parent()) {
      std::unique_ptr<Node> gone = p->remove_child(n);
      gone.reset();
    }
  }
  free_queue_.clear();
}

}  // namespace vr
