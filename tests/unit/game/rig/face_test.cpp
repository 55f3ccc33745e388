// The figure's face while it lives: blinks and a gaze that follows a point.

#include <doctest/doctest.h>

#include "game/rig/character.h"

using namespace game;
using vr::vec3;

TEST_CASE("a figure blinks now and then and turns its eyes toward what it looks at") {
  Character ch;
  ch.setup(Character::defaults());
  REQUIRE(ch.eye_gaze[0]);
  REQUIRE(ch.eye_lid[1]);
  // Over ten seconds: a few blinks, the eyes open nearly all the time.
  int blinks = 0, open = 0;
  bool was_shut = false;
  for (int i = 0; i < 600; ++i) {
    ch.update_eyes(1.0f / 60.0f);
    const bool shut = ch.blink_amount() > 0.9f;
    if (shut && !was_shut) ++blinks;
    was_shut = shut;
    if (ch.blink_amount() < 0.05f) ++open;
  }
  CHECK(blinks >= 2);
  CHECK(blinks <= 5);
  CHECK(open > 540);
  // A point up and to the figure's +x side, then one to its -x side.
  auto gaze_after_looking_at = [&](vec3 offset) {
    ch.look_at_point(ch.head_pivot->global_position() + offset);
    ch.update_eyes(1.0f / 60.0f);
    return ch.eye_gaze[1]->position();
  };
  const vec3 right_up = gaze_after_looking_at(vec3(0.8f, 0.5f, 1.0f));
  const vec3 left = gaze_after_looking_at(vec3(-0.8f, 0.0f, 1.0f));
  CHECK(right_up.x > left.x + 0.004f);
  CHECK(right_up.y > left.y + 0.002f);
  // The iris stays inside the eye's white.
  CHECK(std::fabs(right_up.x - ch.eye_lid[1]->position().x) < 0.5f * ch.eye_r);
}
