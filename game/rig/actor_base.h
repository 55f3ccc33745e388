#pragma once
// The actor interface: every human character on screen (lobby hero, runner, guard,
// shop portrait) is driven through these four operations, whichever kind it is.
//
//   build(record)          once, right after creation (before or after placing it)
//   play(state, dt, speed) every frame on the ground: "idle", "walk", "run", "roll"
//                          (the runner's tuck), "hit", "attack"; any other name idles
//   jump()                 every frame in the air: the jump from take-off to landing
//   anim(dt, speed, grounded) an alternative direct drive of the own gait
//   dance(index, dt)       every frame of a dance, standing in place
//   ride(dt, lean)         every frame on a board: knees bent, arms out, leaning by
//                          lean (-1 ... 1) toward the actor's own +x side
//   play("cheer", ...)     fists up, hopping: a new best
//   play("grab", ...)      the catch: a lunge, the right hand reaching GRAB_REACH ahead
//                          at shoulder height and holding on
//
// An actor's origin lies on the ground between its feet and its front points along
// local +z. Animation moves only inner joints, never the origin.

#include <memory>
#include <string>

#include "engine/scene/node3d.h"
#include "game/data/record.h"
#include "game/rig/rig_switches.h"

namespace game {

class AnimRig;

class ActorBase : public vr::Node3D {
 public:
  explicit ActorBase(std::string name) : vr::Node3D(std::move(name)) {}

  // How far ahead of its origin a grabbing actor's hand holds on (metres, along +z).
  static constexpr float GRAB_REACH = 0.68f;

  virtual void build(const Record& record) = 0;
  virtual void play(const std::string& state, float dt, float speed = 0.0f) = 0;
  virtual void jump() = 0;
  virtual void anim(float dt, float speed, bool grounded = true) = 0;
  // One frame of dance number `index` (the dances table's order); the next play returns
  // to the ground animations. Without a dance of its own an actor idles.
  virtual void dance(int /*index*/, float dt) { play("idle", dt, 0.0f); }
  // One frame on a board, leaning by `lean` (-1 ... 1, positive toward the actor's own
  // +x) into a turn; the origin stands on the deck. The next play steps off.
  virtual void ride(float dt, float /*lean*/) { play("idle", dt, 0.0f); }

  // The figure that is posed: a procedural actor's Character, an avatar actor itself.
  virtual vr::Node3D* ch() = 0;
  // The procedural animator; nullptr for an avatar actor.
  virtual AnimRig* rig() { return nullptr; }
  // The last state given to play; "" after build.
  const std::string& state() const { return state_; }

 protected:
  std::string state_;
};

// True when the record selects the skeletal avatar kind (it has the key "avatar").
bool is_avatar_record(const Record& record);

// Makes the actor kind the record selects and builds it from the record: an avatar
// record makes an RbActor, any other a procedural Actor. The avatar kind comes from
// `std::unique_ptr<ActorBase> make_rb_actor();` in game/rig/rb_actor.h (an unbuilt
// RbActor); the factory calls build itself.
std::unique_ptr<ActorBase> make_actor(const Record& record, const RigSwitches& switches = {});

// Always a procedural Actor (portraits); an avatar record then gives only its gender.
std::unique_ptr<ActorBase> make_procedural_actor(const Record& record);

}  // namespace game
