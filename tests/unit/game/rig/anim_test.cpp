/*
 * Steps the animator by small fixed times and checks the joint angles, root offset and phase it
 * leaves on the figure. Cases on the rig pick a state with `set_state`, then call `update` until
 * `t_state` reaches the moment of interest. Poses are compared as whole sets of joint rotations,
 * against an earlier pose or a second figure that idled as long. Other cases skip the rig and call
 * the figure's own pose methods or the gait functions.
 */
#include <doctest/doctest.h>

#include <cmath>

#include "game/rig/anim_rig.h"
#include "game/rig/gait.h"
#include "rig_test_util.h"

using namespace game;
using vr::vec3;

namespace {

// A figure with its animator. The rig works on the figure through a pointer, so the figure is set
// up first and is declared first to outlive the rig. Don't copy or move one: its rig would still
// point at the old figure.
struct Rigged {
  Character ch;
  AnimRig rig;
  explicit Rigged(const Record& r = Character::defaults()) {
    ch.setup(r);
    rig.setup(&ch);
  }
};

// Measures each joint by the length of the difference between its angles in degrees. Angles are
// not wrapped, so 0 and 360 count as far apart.
bool same_pose(const AnimRig::Pose& a, const AnimRig::Pose& b, float tol = 1e-3f) {
  for (size_t i = 0; i < a.size(); ++i)
    if (glm::distance(a[i], b[i]) > tol) return false;
  return true;
}

// The idle pose a second, untouched figure reaches after the same idle time.
AnimRig::Pose idle_pose_after(float t_idle) {
  // One long step can stand for many short ones because the idle pose depends only on the total
  // idle time, not on how it was cut into frames.
  Rigged ref;
  ref.ch.animate(t_idle, 0.0f, true);
  return ref.rig.current_pose();
}

}  // namespace

TEST_CASE("attack and hit start and end exactly at the idle pose") {
  struct Case {
    const char* state;
    float length;
  };
  for (Case c : {Case{"attack", 0.78f}, Case{"hit", 0.62f}}) {
    CAPTURE(c.state);
    Rigged r;
    r.rig.update(0.5f, 0);  // some idle first
    r.rig.set_state(c.state);
    CHECK(r.rig.t_state == 0.0f);
    // A step of no length applies the new state's first frame while `t_idle` stays put, so the
    // reference pose is for the same moment.
    r.rig.update(0.0f, 0);
    CHECK(same_pose(r.rig.current_pose(), idle_pose_after(r.ch.t_idle)));
    // Midway the pose is clearly not idle.
    for (int i = 0; i < 20; ++i) r.rig.update(0.01f, 0);
    // 20 steps of 0.01 s put `t_state` at 0.2, well inside both actions.
    CHECK_FALSE(same_pose(r.rig.current_pose(), idle_pose_after(r.ch.t_idle), 1.0f));
    while (r.rig.t_state < c.length) r.rig.update(0.01f, 0);
    // The loop ends at or just past the action's length, when nothing of it may be left in the
    // pose.
    CHECK(same_pose(r.rig.current_pose(), idle_pose_after(r.ch.t_idle)));
  }
}

TEST_CASE("the hit dips the body and steps it back, then returns") {
  Rigged r;
  r.rig.set_state("hit");
  float lowest = 1, furthest = 1;
  // Runs past the hit's 0.62 s so that the last check sees the root at rest again.
  while (r.rig.t_state < 0.9f) {
    r.rig.update(0.005f, 0);
    lowest = std::min(lowest, r.ch.root->position().y);
    furthest = std::min(furthest, r.ch.root->position().z);
  }
  CHECK(lowest < -0.03f);
  // The figure faces +z, so a step back is negative. The epsilon is scaled by one plus the value:
  // 0.02 * 1.215 allows about 0.024 either way.
  CHECK(furthest == doctest::Approx(-0.215f).epsilon(0.02));
  CHECK(r.ch.root->position().z == doctest::Approx(0.0f));
}

TEST_CASE("the run leans in more above 2.4 m/s") {
  // The limit itself still takes the small lean: 2.4 gives 0.4 * 8 = 3.2 degrees, 2.41 already
  // about 5.6. At 9 m/s the speed share is clamped to 1, which leaves the full 14.
  struct Case {
    float speed, torso_lean;
  };
  // Lean = clamp(v/6, 0, 1) * (14 above 2.4 m/s, else 8).
  for (Case c : {Case{2.39f, 2.39f / 6 * 8}, Case{2.4f, 2.4f / 6 * 8}, Case{2.41f, 2.41f / 6 * 14}, Case{9.0f, 14.0f}}) {
    CAPTURE(c.speed);
    Rigged r;
    auto pose = r.rig.locomotion_pose(true, c.speed, 0.0f);
    // Joint 10 of a pose is the torso.
    CHECK(pose[10].x == doctest::Approx(c.torso_lean));
  }
}

TEST_CASE("steps keep the state's cadence until the stride reaches its longest, then quicken") {
  Rigged r;
  const float leg = 0.94f * VB_M - 0.1f;
  CHECK(r.rig.cadence_for(false, 0.8f, leg) == doctest::Approx(2.2f));
  CHECK(r.rig.cadence_for(true, 2.0f, leg) == doctest::Approx(3.0f));
  // Quicker with speed, and every stance then covers the longest stride.
  const float c13 = r.rig.cadence_for(true, 13.0f, leg), c31 = r.rig.cadence_for(true, 31.0f, leg);
  CHECK(c13 > 3.0f);
  CHECK(c31 > c13);
  for (float v : {13.0f, 31.0f}) {
    const GaitShape g = run_shape(v);
    // `v` over the cadence is the ground covered in one step, and a cycle has two. A foot is down
    // for the `stance` share of the cycle, so the left side is the ground that passes under it,
    // which must equal `stride` leg lengths or the foot would slide.
    CHECK(2.0f * g.stance * v / r.rig.cadence_for(true, v, leg) == doctest::Approx(g.stride * leg));
  }
}

TEST_CASE("standing still in walk or run still steps in place") {
  for (const char* state : {"walk", "run"}) {
    CAPTURE(state);
    Rigged r;
    r.rig.set_state(state);
    float max_knee = 0, most_z = 0, most_lift = 0;
    const float start = r.rig.gait_phase;
    // 400 steps of 0.005 s make 2 s: over four steps at the walk's 2.2 a second and six at the
    // run's 3, so both feet get lifted.
    for (int i = 0; i < 400; ++i) {
      r.rig.update(0.005f, 0.0f);
      // Frames still fading in from the earlier pose are no measure of the gait.
      if (r.rig.t_state < AnimRig::SWITCH_FADE) continue;
      const vec3 ankle = r.ch.foot_l->global_position();
      most_z = std::max(most_z, std::abs(ankle.z));
      // 0.1 is the ankle's height with the foot on the ground, so this is the lift alone.
      most_lift = std::max(most_lift, ankle.y - 0.1f);
      max_knee = std::max(max_knee, r.ch.shin_l->rotation_degrees().x);
    }
    CHECK(r.rig.gait_phase > start);
    // No ground to cover: the feet come down under the hips, lifted in turn.
    CHECK(most_z < 0.06f);
    CHECK(most_lift > 0.03f);
    CHECK(max_knee > 30.0f);
  }
}

TEST_CASE("an unknown state stands idle") {
  Rigged r, ref;
  r.rig.set_state("dance-off");
  ref.rig.set_state("idle");
  // Both rigs get the same steps, which keeps their idle clocks equal and the poses comparable.
  for (int i = 0; i < 30; ++i) {
    r.rig.update(0.02f, 3.0f);
    ref.rig.update(0.02f, 3.0f);
  }
  CHECK(same_pose(r.rig.current_pose(), ref.rig.current_pose()));
  CHECK(r.ch.root->position() == ref.ch.root->position());
}

TEST_CASE("a switch out of running fades into the new pose over 0.12 s") {
  Rigged r;
  r.rig.set_state("run");
  // 0.8 s of running, long past the fade into it, so the pose kept below is the run's alone.
  for (int i = 0; i < 50; ++i) r.rig.update(0.016f, 8.0f);
  const AnimRig::Pose running = r.rig.current_pose();
  r.rig.set_state("hit");
  r.rig.update(0.004f, 8.0f);
  // One small step moves the joints only a little from where they stood.
  const AnimRig::Pose first = r.rig.current_pose();
  // 0.004 s is about 3 % of the 0.12 s fade, hence a limit of a few degrees rather than equality.
  CHECK(same_pose(first, running, 5.0f));
  // Past the fade the hit pose rules alone.
  while (r.rig.t_state < 0.2f) r.rig.update(0.01f, 8.0f);
  const float t = r.rig.t_state;
  // The hit's weight over the idle: it rises during the first 0.08 s, holds, and falls away from
  // 0.44 to 0.62. The loop stops near 0.2, where it is 1, so the idle sway drops out of the sum
  // below and the torso follows `hit_pose`.
  const float w = vr::ramp(t, 0, 0.08f) * (1 - vr::ramp(t, 0.44f, 0.62f));
  const vec3 torso = r.rig.current_pose()[10];
  const vec3 idle_torso = r.ch.torso->rotation_degrees();  // equal: applied this frame
  CHECK(torso == idle_torso);
  CHECK(torso.x == doctest::Approx((1 - w) * 0.6f * 1.4f * std::sin(1.6f * r.ch.t_idle) + w * AnimRig::hit_pose(t)[10].x)
                       .epsilon(1e-3));
}

TEST_CASE("figure animate: idle at low speed, sitting ignores speed") {
  Character a, b;
  a.setup(Character::defaults());
  b.setup(Character::defaults());
  // 0.15 m/s still counts as standing, so the legs stay straight.
  a.animate(0.1f, 0.15f, true);
  CHECK(a.leg_l->rotation_degrees() == vec3(0.0f));
  CHECK(a.t_idle == doctest::Approx(0.1f));
  a.animate(0.1f, 2.0f, true);
  CHECK(a.leg_l->rotation_degrees().x != 0.0f);
  b.animate(0.1f, 0.0f, true, true);
  // The two sit down with different pasts and speeds; sitting overrides both, so the arms match
  // exactly.
  a.animate(0.1f, 5.0f, true, true);
  CHECK(a.root->position() == vec3(0, -0.42f, 0));
  CHECK(a.leg_l->rotation_degrees().x == doctest::Approx(85.0f));
  CHECK(a.shin_r->rotation_degrees().x == doctest::Approx(-85.0f));
  CHECK(b.arm_r->rotation_degrees() == a.arm_r->rotation_degrees());
}

TEST_CASE("finger tips bend 5 degrees more on the right hand at every curl") {
  Character ch;
  ch.setup(Character::defaults());
  for (float a : {0.0f, 0.3f, 0.78f, 1.0f}) {
    CAPTURE(a);
    ch.set_hand_curl(a);
    // Index 0 is the left hand. Bending goes towards negative angles, so a left tip 5 higher means
    // a right tip bent 5 further.
    CHECK(ch.fing_b[0]->rotation_degrees().x - ch.fing_b[1]->rotation_degrees().x == doctest::Approx(5.0f));
    CHECK(ch.fing_a[0]->rotation_degrees().x == doctest::Approx(-15.0f - 24.0f * a));
  }
}

TEST_CASE("jump pose keeps feet, forearms and head; dances move without a crash") {
  Character ch;
  ch.setup(Character::defaults());
  // A frame of idle poses the forearms and head first, so the jump has something to leave alone.
  ch.animate(0.3f, 0.0f, true);
  const vec3 fore = ch.fore_l->rotation_degrees(), head = ch.head_pivot->rotation_degrees();
  ch.jump_pose();
  CHECK(ch.leg_l->rotation_degrees().x == doctest::Approx(-28.0f));
  CHECK(ch.shin_l->rotation_degrees().x == doctest::Approx(52.0f));
  CHECK(ch.fore_l->rotation_degrees() == fore);
  CHECK(ch.head_pivot->rotation_degrees() == head);
  for (int d = 0; d <= 6; ++d) ch.dance(0.1f, d);
  CHECK(ch.root->position().y >= 0.0f);
  // Never set up, so it has no joints: each call must return without reaching for one.
  Character empty;
  empty.jump_pose();
  empty.dance(0.1f, 0);
  empty.animate(0.1f, 1.0f, true);
  CHECK(empty.root == nullptr);
}

TEST_CASE("gait keys interpolate with a smooth step; thigh and knee scale with amp") {
  CHECK(gait_keys(0.0f, 1.0f).thigh == doctest::Approx(24.0f));
  // Half of `amp` halves the knee's 60 to 30, while the foot below keeps its full 26.
  CHECK(gait_keys(0.72f, 0.5f).knee == doctest::Approx(30.0f));
  CHECK(gait_keys(0.72f, 0.5f).foot == doctest::Approx(26.0f));
  CHECK(gait_keys(0.06f, 1.0f).thigh == doctest::Approx(19.5f));  // halfway: smooth step 0.5
  CHECK(gait_keys(0.999f, 1.0f).foot == doctest::Approx(-12.0f).epsilon(0.01));
}

namespace {

// The lowest and highest point of the figure's pieces in the world.
void body_span(Character& ch, float& low, float& high) {
  low = 1e9f;
  high = -1e9f;
  for (vr::MeshInstance3D* mi : rig_test::pieces_of(&ch)) {
    // The contact disc is no part of the body, and hidden pieces are not seen, so neither may
    // stretch the span.
    if (!mi->mesh || !mi->is_visible_in_tree() || mi == ch.shadow) continue;
    // A box drawn round a turned box, so the span can come out a little larger than the piece
    // itself.
    const vr::Aabb b = mi->mesh->aabb().transformed(mi->global_transform());
    low = std::min(low, b.min.y);
    high = std::max(high, b.max.y);
  }
}

}  // namespace

TEST_CASE("the roll tucks into a ball that turns once forward and stands up again") {
  for (const Record& rec : {Character::defaults(), rig_test::record_with({{"gender", 1}, {"height", 2}}),
                            rig_test::record_with({{"height", 0}, {"build", 2}})}) {
    Rigged r(rec);
    r.rig.set_state("run");
    for (int i = 0; i < 30; ++i) r.rig.update(1.0f / 60.0f, 13.0f);
    r.rig.set_state("roll");
    float turned = 0, lowest = 1e9f, top_mid = 0;
    while (r.rig.t_state < AnimRig::ROLL_LENGTH) {
      // Finer steps than a frame of play, so the lowest point and the full turn are not stepped
      // over.
      r.rig.update(1.0f / 240.0f, 13.0f);
      turned = std::max(turned, r.ch.root->rotation_degrees().x);
      float low, high;
      body_span(r.ch, low, high);
      lowest = std::min(lowest, low);
      // Only the middle of the roll: near its ends the figure is still going down or getting up,
      // and taller than a ball.
      if (r.rig.t_state > 0.15f && r.rig.t_state < 0.45f) top_mid = std::max(top_mid, high);
    }
    // The turn finishes at 360 and is not wrapped to 0 while the roll lasts.
    CHECK(turned == doctest::Approx(360.0f));
    // A ball on the ground, half the height of the runner standing.
    CHECK(lowest > -0.06f);
    CHECK(lowest < 0.05f);
    CHECK(top_mid < 1.1f);
    // Out of it the figure stands where it began.
    CHECK(r.ch.root->position().y == doctest::Approx(0.0f).epsilon(0.001));
    CHECK(r.ch.root->position().z == doctest::Approx(0.0f).epsilon(0.001));
    // Into the run again without winding the turn back.
    r.rig.set_state("run");
    r.rig.update(1.0f / 60.0f, 13.0f);
    // The leftover 360 has to become 0 at once; fading it down would spin the figure backwards.
    CHECK(std::abs(r.ch.root->rotation_degrees().x) < 1.0f);
  }
}

TEST_CASE("a jump eases in from the run, pulls the knees up, reaches down, and lands back into the run") {
  Rigged r;
  r.rig.set_state("run");
  for (int i = 0; i < 40; ++i) r.rig.update(1.0f / 60.0f, 13.0f);
  const AnimRig::Pose running = r.rig.current_pose();
  const float phase = r.rig.gait_phase;
  r.rig.jump();
  CHECK(same_pose(r.rig.current_pose(), running));  // take-off starts where the run stood
  // In the air no foot may be reported as planted, whatever the held phase says.
  CHECK_FALSE(r.rig.foot_planted(0));
  float knee_top = 0;
  for (int i = 0; i < 60; ++i) {
    // `jump` takes no time step, so the time spent in the air has to come from `process`. At `i` =
    // 20 that is 21 frames, or 0.35 s.
    r.rig.process(1.0f / 60.0f);
    r.rig.jump();
    if (i == 20) knee_top = r.ch.shin_l->rotation_degrees().x;
  }
  CHECK(knee_top > 80.0f);                                   // knees up at the top
  CHECK(r.ch.shin_l->rotation_degrees().x < knee_top - 40);  // legs reaching down
  CHECK(r.rig.gait_phase == phase);
  // Landing fades from the air pose; the run goes on from its phase.
  const AnimRig::Pose air = r.rig.current_pose();
  r.rig.update(0.004f, 13.0f);
  // A single `update` is what ends the flight; nothing else announces the landing.
  CHECK_FALSE(r.rig.airborne());
  CHECK(same_pose(r.rig.current_pose(), air, 6.0f));
  for (int i = 0; i < 20; ++i) r.rig.update(1.0f / 60.0f, 13.0f);
  CHECK(r.rig.gait_phase > phase);
  CHECK((r.rig.foot_planted(0) || r.rig.foot_planted(1) || r.ch.root->position().y > -0.1f));
}
