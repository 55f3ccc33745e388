/*
 * Drives a procedural character by passing each request on to its figure or its animator, and
 * chooses the kind of actor a record gets. build() comes first; before it, the driving calls find
 * neither part and do nothing. The last state is remembered so that the animator hears only of
 * changes. A dance poses the figure directly while the animator waits, so play() straightens the
 * body when a dance ends.
 */
#include "game/rig/actor.h"

#include "game/rig/rb_actor.h"

namespace game {

Record Actor::procedural_record(const Record& record) {
  if (!is_avatar_record(record)) return record;
  Record r;
  if (record.has("gender")) r.set("gender", record.whole("gender", 0));
  return r;
}

void Actor::build(const Record& record) {
  if (!figure_) figure_ = add<Character>();
  if (!rig_) rig_ = add<AnimRig>();
  figure_->setup(procedural_record(record));
  rig_->setup(figure_);
  // Reads the full record, not the reduced one, so an avatar record can still ask for the disc.
  if (figure_->shadow) figure_->shadow->set_visible(record.flag("soft_shadow", false));
  // Makes the next play() count as a change, whatever ran before.
  state_.clear();
}

void Actor::play(const std::string& state, float dt, float speed) {
  if (!rig_) return;
  if (state != state_) {
    // A spin may have left the body turned inside the actor.
    if (state_ == "dance" && figure_ && figure_->root) figure_->root->set_rotation(vr::vec3(0.0f));
    state_ = state;
    rig_->set_state(state);
  }
  rig_->update(dt, speed);
}

void Actor::dance(int index, float dt) {
  if (!figure_) return;
  if (state_ != "dance") {
    state_ = "dance";
    if (rig_) rig_->set_state("dance");
  }
  figure_->dance(dt, index);
}

void Actor::ride(float dt, float lean) {
  // Set before play(), whose update reads the lean for this frame's pose.
  if (rig_) rig_->ride_lean = lean;
  play("ride", dt, 0.0f);
}

void Actor::jump() {
  if (rig_) rig_->jump();
}

void Actor::anim(float dt, float speed, bool grounded) {
  if (figure_) figure_->animate(dt, speed, grounded, false);
}

bool is_avatar_record(const Record& record) { return record.has("avatar"); }

std::unique_ptr<ActorBase> make_procedural_actor(const Record& record) {
  auto a = std::make_unique<Actor>();
  a->build(record);
  return a;
}

std::unique_ptr<ActorBase> make_actor(const Record& record, const RigSwitches& switches) {
  if (is_avatar_record(record)) {
    std::unique_ptr<ActorBase> rb = make_rb_actor(switches);
    rb->build(record);
    return rb;
  }
  return make_procedural_actor(record);
}

}  // namespace game
