// The moves every character makes, avatars and figures alike: riding a board, cheering
// and the grab.

#include <doctest/doctest.h>

#include "engine/scene/scene_tree.h"
#include "game/rig/actor.h"
#include "game/rig/rb_actor.h"
#include "tests/unit/game/rig/actor_points.h"
#include "tests/unit/game/rig/rb_fixture.h"
#include "tests/unit/game/rig/rig_test_util.h"

using namespace game;
using rig_test::Point;
using rig_test::point;
using vr::vec3;

namespace {

struct Who {
  const char* name;
  Record record;
};

std::vector<Who> cast() {
  return {{"avatar", Record{{"avatar", "Female_Adult_01"}, {"gender", 1}}},
          {"figure", Character::defaults()},
          {"short woman", rig_test::record_with({{"gender", 1}, {"height", 0}})}};
}

struct Stage {
  // Declared before the tree, so the folder exists before an actor loads from it and is destroyed
  // only after the tree and its actors.
  RbDataFolder data{assetgen::avatar_clip_names()};
  vr::SceneTree tree;
  Stage() { data.add_avatar("Female_Adult_01", 1); }
  ActorBase* add(const Record& r) { return tree.root()->add_child(make_actor(r)); }
  template <class F>
  void frames(int n, F&& drive) {
    // The pose is asked for first and the tree stepped after it, so a reading taken once the loop
    // ends sees the last request carried out. Thirty frames are half a second.
    for (int i = 0; i < n; ++i) {
      drive();
      tree.step(1.0f / 60.0f);
    }
  }
};

}  // namespace

TEST_CASE("on a board every character bends its knees, holds its arms out and leans into a turn") {
  Stage s;
  for (const Who& who : cast()) {
    CAPTURE(who.name);
    ActorBase* a = s.add(who.record);
    s.frames(30, [&] { a->play("idle", 1.0f / 60.0f, 0.0f); });
    const vec3 head_up = point(*a, Point::Head), foot_up = point(*a, Point::LeftFoot);
    s.frames(40, [&] { a->ride(1.0f / 60.0f, 0.0f); });
    CHECK(a->state() == "ride");
    // The soles stay on the deck while the body sinks into the knees.
    CHECK(point(*a, Point::LeftFoot).y == doctest::Approx(foot_up.y).epsilon(0.03));
    CHECK(point(*a, Point::Head).y < head_up.y - 0.05f);
    CHECK(glm::distance(point(*a, Point::LeftHand), point(*a, Point::RightHand)) > 0.9f);
    // Leaning toward its own +x and -x.
    const float upright_x = point(*a, Point::Head).x;
    // The second lean starts from the first with no upright pause, so 20 frames have to cover the
    // whole swing across. Multiplying by lean turns both directions into one check: a head 0.15 to
    // the -x side gives -0.15 * -1 = 0.15.
    for (float lean : {1.0f, -1.0f}) {
      CAPTURE(lean);
      s.frames(20, [&] { a->ride(1.0f / 60.0f, lean); });
      CHECK((point(*a, Point::Head).x - upright_x) * lean > 0.12f);
    }
    // Off the board the body stands straight again.
    s.frames(30, [&] { a->play("idle", 1.0f / 60.0f, 0.0f); });
    CHECK(point(*a, Point::Head).x == doctest::Approx(head_up.x).epsilon(0.03));
    a->queue_free();
    // A step of zero length lets the tree act on the queued free before the next character is
    // added, without moving time on.
    s.tree.step(0.0f);
  }
}

TEST_CASE("a cheer throws both fists above the head; a grab reaches ahead at shoulder height and holds") {
  Stage s;
  for (const Who& who : cast()) {
    CAPTURE(who.name);
    ActorBase* a = s.add(who.record);
    s.frames(30, [&] { a->play("idle", 1.0f / 60.0f, 0.0f); });
    const vec3 head = point(*a, Point::Head);
    s.frames(45, [&] { a->play("cheer", 1.0f / 60.0f, 0.0f); });
    for (Point hand : {Point::LeftHand, Point::RightHand}) CHECK(point(*a, hand).y > head.y + 0.1f);
    // The grab follows the cheer directly, so half a second has to bring the raised right hand
    // down and forward.
    s.frames(30, [&] { a->play("grab", 1.0f / 60.0f, 0.0f); });
    // Straight ahead, where the one in front has a shoulder.
    const vec3 hand = point(*a, Point::RightHand);
    // doctest scales epsilon by 1 plus the larger magnitude, so the slack here is a little over
    // 0.2.
    CHECK(hand.z == doctest::Approx(ActorBase::GRAB_REACH).epsilon(0.2));
    CHECK(std::fabs(hand.x) < 0.12f);
    CHECK(hand.y < head.y);
    CHECK(hand.y > head.y - 0.3f);
    a->queue_free();
    s.tree.step(0.0f);
  }
}
