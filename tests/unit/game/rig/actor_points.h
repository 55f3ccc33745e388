/*
 * Finds a body point on either kind of actor by trying the figure's joints first and the
 * skeleton's bones second, with a bool from `point_of` to say whether anything was found.
 */
#pragma once
// Where an actor's head, hands and feet are in the world, whichever kind it is: a
// figure's joints or an avatar's bones.

#include "game/rig/actor.h"
#include "game/rig/rb_actor.h"

namespace rig_test {

enum class Point { Head, LeftHand, RightHand, LeftFoot, RightFoot };

inline bool point_of(game::ActorBase& a, Point p, vr::vec3& out) {
  using game::RbActor;
  if (auto* f = dynamic_cast<game::Actor*>(&a); f && f->figure() && f->figure()->has_body()) {
    game::Character& ch = *f->figure();
    // `fing_a` has one entry a hand with the left first, so its two ends give the two hands.
    const vr::Node3D* j = p == Point::Head        ? ch.head_pivot
                          : p == Point::LeftHand  ? ch.fing_a.front()
                          : p == Point::RightHand ? ch.fing_a.back()
                          : p == Point::LeftFoot  ? ch.foot_l
                                                  : ch.foot_r;
    out = j->global_position();
    return true;
  }
  auto* rb = dynamic_cast<RbActor*>(&a);
  if (!rb || !rb->skeleton()) return false;
  const int part = p == Point::Head        ? RbActor::HEAD
                   : p == Point::LeftHand  ? RbActor::L_HAND
                   : p == Point::RightHand ? RbActor::R_HAND
                   : p == Point::LeftFoot  ? RbActor::L_FOOT
                                           : RbActor::R_FOOT;
  const int b = rb->bone(part);
  if (b < 0) return false;
  const vr::Skeleton3D* sk = rb->skeleton();
  // The bone's pose is in the skeleton's own space, so its translation column still has to go
  // through the node's transform.
  out = vr::transform_point(sk->global_transform(), vr::vec3(sk->bone_global_pose(b)[3]));
  return true;
}

// Gives the origin when the point is not found; use `point_of` where that must be told from a real
// position.
inline vr::vec3 point(game::ActorBase& a, Point p) {
  vr::vec3 v(0.0f);
  point_of(a, p, v);
  return v;
}

}  // namespace rig_test
