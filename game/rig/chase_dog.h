#pragma once
// ChaseDog: the dog that runs behind the runner. Built once from primitive shapes and
// animated by a four-legged run cycle whose rate follows the run's speed; it barks and
// leaps when told to. Its origin is
// on the ground under the middle of the body; its head points to -z.

#include <array>

#include "game/rig/rig_switches.h"
#include "engine/scene/node3d.h"

namespace game {

class ChaseDog : public vr::Node3D {
 public:
  static constexpr float SHOULDER = 0.52f;  // height of the body's centre line
  static constexpr float BODY_L = 0.62f;    // body length

  struct Leg {
    vr::Node3D* hip = nullptr;
    vr::Node3D* knee = nullptr;
    bool front = false;
    int side = -1;  // -1 on -x, +1 on +x
  };

  ChaseDog() : vr::Node3D("ChaseDog") {}

  // Builds the pieces as children; the switches may leave the saddle and collar out.
  void build(const RigSwitches& switches = {});
  // Advances the cycle by delta seconds at speed (m/s) and poses legs, head and tail.
  void run_cycle(float delta, float speed);
  // Barks and leaps at the runner: the next LEAP_TIME seconds of run_cycle lift the
  // body LEAP_HEIGHT off the ground and stretch the legs. The caller plays the sound.
  void bark();
  bool leaping() const { return leap_t_ < LEAP_TIME; }
  static constexpr float LEAP_TIME = 0.55f;   // seconds
  static constexpr float LEAP_HEIGHT = 0.3f;  // metres
  // Developer probe: prints "BACK z=... top=..." for five cuts along the body.
  void measure_back() const;

  std::array<Leg, 4> legs{};  // front -x, front +x, back -x, back +x
  vr::Node3D* frame = nullptr;  // carries every piece
  vr::Node3D* head = nullptr;
  vr::Node3D* tail = nullptr;
  float phase = 0;  // radians in [0, 2 pi)

 private:
  float leap_t_ = LEAP_TIME;
};

}  // namespace game
