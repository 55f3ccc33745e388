// The moves every character makes, avatars and figures alike: riding a board.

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
  RbDataFolder data{assetgen::avatar_clip_names()};
  vr::SceneTree tree;
  Stage() { data.add_avatar("Female_Adult_01", 1); }
  ActorBase* add(const Record& r) { return tree.root()->add_child(make_actor(r)); }
  template <class F>
  void frames(int n, F&& drive) {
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
    for (float lean : {1.0f, -1.0f}) {
      CAPTURE(lean);
      s.frames(20, [&] { a->ride(1.0f / 60.0f, lean); });
      CHECK((point(*a, Point::Head).x - upright_x) * lean > 0.12f);
    }
    // Off the board the body stands straight again.
    s.frames(30, [&] { a->play("idle", 1.0f / 60.0f, 0.0f); });
    CHECK(point(*a, Point::Head).x == doctest::Approx(head_up.x).epsilon(0.03));
    a->queue_free();
    s.tree.step(0.0f);
  }
}
