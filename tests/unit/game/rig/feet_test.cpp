// Planted feet tell the truth: a foot counted as planted stands on the ground (within
// 2 cm of the lowest a foot goes) and keeps pace with the ground passing under it, for
// avatars and procedural figures alike, walking and running at every speed the game
// asks for.

#include <doctest/doctest.h>

#include <algorithm>
#include <vector>

#include "engine/scene/scene_tree.h"
#include "game/rig/actor.h"
#include "game/rig/clip_stride.h"
#include "game/rig/rb_actor.h"
#include "tests/unit/game/rig/actor_points.h"
#include "tests/unit/game/rig/rb_fixture.h"
#include "tests/unit/game/rig/rig_test_util.h"

using namespace game;
using vr::vec3;

namespace {

struct Gait {
  const char* state;
  float speed;
};
// The hall's walk and run, the start gate's run in place, the run's start and its top.
constexpr Gait GAITS[] = {{"walk", 1.6f}, {"run", 3.4f}, {"run", 6.0f}, {"run", 13.0f}, {"run", 31.0f}};

}  // namespace

TEST_CASE("a planted foot stays on the ground and keeps pace with it, avatars and figures, at every speed") {
  RbDataFolder data(assetgen::avatar_clip_names());
  data.add_avatar("Female_Adult_01", 1);
  data.add_avatar("Male_Adult_07", 0);
  struct Who {
    const char* name;
    Record record;
  };
  const Who cast[] = {{"avatar woman", Record{{"avatar", "Female_Adult_01"}, {"gender", 1}}},
                      {"avatar man", Record{{"avatar", "Male_Adult_07"}, {"gender", 0}}},
                      {"figure man", Character::defaults()},
                      {"figure woman", rig_test::record_with({{"gender", 1}, {"height", 0}, {"build", 0}})},
                      {"tall figure", rig_test::record_with({{"height", 2}, {"build", 2}})}};
  for (const Who& who : cast)
    for (const Gait& g : GAITS) {
      CAPTURE(who.name);
      CAPTURE(g.speed);
      vr::SceneTree tree;
      ActorBase* a = tree.root()->add_child(make_actor(who.record));
      const float dt = 1.0f / 240.0f;
      for (int i = 0; i < 240; ++i) {  // past any fade into the gait
        a->play(g.state, dt, g.speed);
        tree.step(dt);
      }
      std::vector<vec3> left, right;
      std::vector<bool> down_l, down_r;
      for (int i = 0; i < 480; ++i) {
        a->play(g.state, dt, g.speed);
        tree.step(dt);
        vec3 l, r;
        REQUIRE(rig_test::point_of(*a, rig_test::Point::LeftFoot, l));
        REQUIRE(rig_test::point_of(*a, rig_test::Point::RightFoot, r));
        left.push_back(l);
        right.push_back(r);
        if (const AnimRig* rig = a->rig()) {
          down_l.push_back(rig->foot_planted(0));
          down_r.push_back(rig->foot_planted(1));
        }
      }
      // A figure says which foot is down; an avatar's clip does not, so there the lower
      // foot within the planted band counts.
      const bool said = !down_l.empty();
      if (!said) {
        float low = 1e9f;
        for (size_t i = 0; i < left.size(); ++i) low = std::min({low, left[i].y, right[i].y});
        for (size_t i = 0; i < left.size(); ++i) {
          const bool l_lower = left[i].y <= right[i].y;
          down_l.push_back(l_lower && left[i].y <= low + PLANTED_BAND);
          down_r.push_back(!l_lower && right[i].y <= low + PLANTED_BAND);
        }
      }
      const FootSlip slip = foot_slip(left, right, down_l, down_r, dt, g.speed);
      CHECK(slip.planted > 0.2f);
      CHECK(slip.worst() < 0.3f);
      // The lowest a foot goes is the ground; a planted foot stays on it.
      float low = 1e9f, lift = 0.0f;
      for (size_t i = 0; i < left.size(); ++i) low = std::min({low, left[i].y, right[i].y});
      for (size_t i = 0; i < left.size(); ++i) {
        if (down_l[i]) lift = std::max(lift, left[i].y - low);
        if (down_r[i]) lift = std::max(lift, right[i].y - low);
      }
      CHECK(lift < 0.02f);
      if (said) {
        // And a foot off the ground is not counted: the swing lifts it well clear.
        float swing_top = 0.0f;
        for (size_t i = 0; i < left.size(); ++i)
          if (!down_l[i]) swing_top = std::max(swing_top, left[i].y - low);
        CHECK(swing_top > 0.05f);
      }
    }
}
