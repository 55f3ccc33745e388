#pragma once
// Actor: the procedural actor. A thin facade that owns one Character and one AnimRig
// and forwards the actor operations to them.

#include "game/rig/actor_base.h"
#include "game/rig/anim_rig.h"
#include "game/rig/character.h"

namespace game {

class Actor : public ActorBase {
 public:
  Actor() : ActorBase("Actor") {}

  // Builds the figure (an avatar record gives only its gender), binds the animator
  // and shows the contact disc when the record asks for it ("soft_shadow": the scene
  // has no real shadows).
  void build(const Record& record) override;
  // A new state switches the animator; every call advances it by dt at speed.
  void play(const std::string& state, float dt, float speed = 0.0f) override;
  // The animator's jump, from take-off; the next play lands.
  void jump() override;
  // The figure's own gait, without the animator.
  void anim(float dt, float speed, bool grounded = true) override;
  // The figure's own dance; the animator rests meanwhile.
  void dance(int index, float dt) override;
  // The animator's ride, leaning by `lean`.
  void ride(float dt, float lean) override;

  vr::Node3D* ch() override { return figure_; }
  AnimRig* rig() override { return rig_; }
  Character* figure() const { return figure_; }

  // The record an Actor builds from: an avatar record keeps only its gender.
  static Record procedural_record(const Record& record);

 private:
  Character* figure_ = nullptr;
  AnimRig* rig_ = nullptr;
};

}  // namespace game
