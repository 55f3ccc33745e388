/*
 * Checks clip playback from the bottom up: one track sampled by time, its path split into node and
 * bone, a copied clip, and then a player posing a skeleton. The player cases build on one fixture,
 * a model with a two-bone skeleton and a player holding two looping clips. A test picks a clip
 * with play, moves time with advance or seek, and reads the knee's angle back from the skeleton.
 * The last cases change what a resolved clip depends on (its tracks, the player's parent, the
 * library entry) and expect the next pose to follow.
 */
#include <doctest/doctest.h>

#include "engine/assets/clip_player.h"
#include "engine/render/skeleton.h"
#include "engine/scene/scene_tree.h"

using namespace vr;

namespace {

Track rotation_track(std::string path, Interpolation interp, std::vector<float> times, std::vector<vec4> values) {
  Track t;
  t.type = TrackType::Rotation3D;
  t.interpolation = interp;
  t.path = std::move(path);
  t.times = std::move(times);
  t.values = std::move(values);
  return t;
}

// Rotation keys are stored as x, y, z, w, so the identity key is (0, 0, 0, 1), while the quat
// constructor takes w first, as in quat(1, 0, 0, 0). Mixing the two orders gives a half turn
// instead of no turn.
vec4 qv(quat q) { return vec4(q.x, q.y, q.z, q.w); }
quat about_z(float a) { return glm::angleAxis(a, vec3(0, 0, 1)); }

}  // namespace

TEST_CASE("track sampling follows each interpolation and clamps at the ends") {
  Track lin;
  lin.type = TrackType::Position3D;
  lin.times = {1.0f, 3.0f};
  lin.values = {vec4(0, 0, 0, 0), vec4(4, 2, 0, 0)};
  // Time 2 is halfway between the keys at 1 and 3, so x is 0.5 * 4 = 2. Times before the first key
  // or after the last hold that key's value.
  CHECK(lin.sample(2.0f).x == doctest::Approx(2.0f));
  CHECK(lin.sample(0.0f).x == doctest::Approx(0.0f));
  CHECK(lin.sample(9.0f).y == doctest::Approx(2.0f));

  Track step = lin;
  step.interpolation = Interpolation::Step;
  // Just short of the key at 3 a step track still gives the first key's value.
  CHECK(step.sample(2.9f).x == doctest::Approx(0.0f));

  // A cubic spline with zero tangents eases: halfway is the midpoint, a quarter is below linear.
  Track cubic = lin;
  cubic.interpolation = Interpolation::CubicSpline;
  // A cubic track holds three values per key: in-tangent, value, out-tangent. Two times therefore
  // need six values, and the keyed ones sit at indices 1 and 4.
  cubic.values = {vec4(0), vec4(0), vec4(0), vec4(0), vec4(4, 0, 0, 0), vec4(0)};
  CHECK(cubic.valid());
  CHECK(cubic.sample(2.0f).x == doctest::Approx(2.0f));
  // A quarter of the way in, the curve gives 3/16 - 2/64 = 0.15625 of the distance, so x is 0.625
  // where a straight line would give 1.
  CHECK(cubic.sample(1.5f).x < 1.0f);

  // Rotations take the short way round even when the keys' signs differ.
  Track rot = rotation_track("S:b", Interpolation::Linear, {0.0f, 1.0f}, {qv(about_z(0.2f)), qv(-about_z(0.6f))});
  // A quaternion and its negative are the same turn, so halfway from 0.2 to 0.6 is 0.4. Blending
  // the raw values with opposite signs would go the long way round and give another angle.
  quat mid = rot.sample_rotation(0.5f);
  CHECK(glm::angle(mid) == doctest::Approx(0.4f).epsilon(0.01));

  Track broken = lin;
  // One value for two times makes the track invalid, and asking it for a rotation gives the
  // identity.
  broken.values.pop_back();
  CHECK_FALSE(broken.valid());
  CHECK(broken.sample_rotation(0.5f) == quat(1, 0, 0, 0));
}

TEST_CASE("track paths split into node path and bone sub-name") {
  Track t;
  // The bone name holds spaces, so the colon alone marks where the node path ends.
  t.path = "Armature/Skeleton3D:Bip01 L Thigh";
  CHECK(t.node_path() == "Armature/Skeleton3D");
  CHECK(t.sub_name() == "Bip01 L Thigh");
  t.path = "Root/Hips";
  CHECK(t.sub_name().empty());
}

TEST_CASE("a duplicated clip is independent of the original") {
  Clip c;
  c.name = "run";
  c.tracks.push_back(rotation_track("S:a", Interpolation::Linear, {0, 1}, {vec4(0, 0, 0, 1), vec4(0, 0, 0, 1)}));
  c.tracks.push_back(rotation_track("S:b", Interpolation::Linear, {0, 1}, {vec4(0, 0, 0, 1), vec4(0, 0, 0, 1)}));
  ClipPtr copy = duplicate_clip(c);
  // The filter keeps tracks for which the predicate is true, so "b" moves to index 0 of the copy.
  // The rename after it then touches the track that is at index 1 in the original.
  copy->filter_tracks([](const Track& t) { return t.sub_name() == "b"; });
  copy->tracks[0].path = "Other:b";
  CHECK(c.tracks.size() == 2);
  CHECK(c.tracks[1].path == "S:b");
  CHECK(copy->track_count() == 1);
  CHECK(copy->revision != c.revision);
}

// Every test builds its own fixture, so edits to clips, poses or the tree do not carry over from
// one test to the next.
struct PlayerFixture {
  Node3D model{"Model"};
  Skeleton3D* skel = nullptr;
  ClipPlayer* player = nullptr;
  PlayerFixture() {
    skel = model.add<Skeleton3D>("Skeleton3D");
    skel->add_bone("hip");
    // The knee is bone 1, a child of bone 0; knee_angle reads it by that index, so the order of
    // these two calls matters.
    skel->add_bone("knee", 0);
    player = model.add<ClipPlayer>("Clips");
    for (const char* name : {"walk", "run"}) {
      auto clip = std::make_shared<Clip>();
      clip->name = name;
      clip->length = 2.0f;
      clip->loop_mode = LoopMode::Linear;
      // The swings differ so that the angle tells which clip is posing: after 1 s of the 2 s, walk
      // gives 0.5 and run gives 1.0.
      float end = std::string(name) == "walk" ? 1.0f : 2.0f;
      clip->tracks.push_back(
          rotation_track("Skeleton3D:knee", Interpolation::Linear, {0.0f, 2.0f}, {qv(about_z(0.0f)), qv(about_z(end))}));
      clip->tracks.push_back(rotation_track("Missing:knee", Interpolation::Linear, {0.0f}, {qv(about_z(1.0f))}));
      player->default_library().add_clip(name, clip);
    }
  }
  float knee_angle() const { return glm::angle(skel->bone_pose_rotation(1)); }
};

// doctest runs the case again from the top for each subcase, so every one starts with walk playing
// at 1.0 s.
TEST_CASE("the clip player plays, loops, pauses, resumes and seeks") {
  PlayerFixture f;
  // The list keeps the order in which the clips were added; sorted by name, run would come first.
  CHECK(f.player->clip_list() == std::vector<std::string>{"walk", "run"});
  f.player->play("walk");
  CHECK(f.player->is_playing());
  CHECK(f.player->bound_track_count() == 1);  // the track to a missing node is skipped
  f.player->advance(1.0f);
  CHECK(f.knee_angle() == doctest::Approx(0.5f));

  SUBCASE("rate scales time and looping wraps") {
    f.player->speed_scale = 2.0f;
    f.player->advance(0.75f);  // 1.0 + 1.5 = 2.5 -> 0.5
    CHECK(f.player->position() == doctest::Approx(0.5f));
  }
  SUBCASE("pause holds, play of the same clip resumes where it stopped") {
    f.player->pause();
    f.player->advance(0.5f);
    CHECK(f.player->position() == doctest::Approx(1.0f));
    f.player->play("walk");
    CHECK(f.player->position() == doctest::Approx(1.0f));
    CHECK(f.player->is_playing());
  }
  SUBCASE("another clip starts from its beginning") {
    f.player->pause();
    // The paused position of 1.0 belongs to walk and is not carried over to run.
    f.player->play("run");
    CHECK(f.player->current_clip() == "run");
    CHECK(f.player->position() == doctest::Approx(0.0f));
  }
  SUBCASE("seek wraps on a looping clip and poses at once") {
    // The clip is 2 s long, so 3.0 wraps to 1.0.
    f.player->seek(3.0f);
    CHECK(f.player->position() == doctest::Approx(1.0f));
    CHECK(f.knee_angle() == doctest::Approx(0.5f));
  }
  SUBCASE("unknown clips change nothing") {
    f.player->play("dance");
    CHECK(f.player->current_clip() == "walk");
  }
}

TEST_CASE("a one-shot clip stops on its last pose and replays from the start") {
  PlayerFixture f;
  // The library hands out the shared clip itself, so this edit reaches the clip the player will
  // play.
  f.player->clip("walk")->loop_mode = LoopMode::None;
  f.player->play("walk");
  f.player->advance(5.0f);
  CHECK_FALSE(f.player->is_playing());
  CHECK(f.knee_angle() == doctest::Approx(1.0f));
  // A finished clip starts over, unlike a paused one, which goes on from where it stopped.
  f.player->play("walk");
  CHECK(f.player->position() == doctest::Approx(0.0f));
}

TEST_CASE("edited tracks are re-resolved on the next pose") {
  PlayerFixture f;
  f.player->play("walk");
  ClipPtr walk = f.player->clip("walk");
  // The clip is edited in place after the player has resolved it, so the count falls from 1 to 0
  // only if the player notices the change.
  walk->filter_tracks([](const Track&) { return false; });
  f.player->advance(0.5f);
  CHECK(f.player->bound_track_count() == 0);
}

TEST_CASE("clips resolve their targets together and again after a move or a replacement") {
  PlayerFixture f;
  f.player->play("walk");
  CHECK(f.player->bound_clip_count() == 2);  // run is ready before it first plays
  CHECK(f.player->bound_track_count() == 1);

  SUBCASE("a player moved under another model poses that model's skeleton") {
    SceneTree tree;
    auto other = std::make_unique<Node3D>("Other");
    Skeleton3D* skel2 = other->add<Skeleton3D>("Skeleton3D");
    skel2->add_bone("hip");
    skel2->add_bone("knee", 0);
    Node3D* other_model = tree.root()->add_child(std::move(other));
    // Ownership passes from the fixture's model to the other one, but the player object stays the
    // same, so f.player remains usable.
    other_model->add_child(f.model.remove_child(f.player));
    // With the old knee reset, an angle of 0 at the end shows that nothing has written to it since
    // the move.
    f.skel->set_bone_pose_rotation(1, quat(1, 0, 0, 0));
    f.player->play("run");
    f.player->advance(1.0f);
    CHECK(glm::angle(skel2->bone_pose_rotation(1)) == doctest::Approx(1.0f));
    CHECK(f.knee_angle() == doctest::Approx(0.0f));  // the old skeleton is left alone
  }
  SUBCASE("a clip replaced in the library drops the old one's targets") {
    auto jog = duplicate_clip(*f.player->clip("run"));
    jog->tracks[0].values[1] = qv(about_z(1.0f));  // half the run's swing
    f.player->default_library().add_clip("run", jog);
    f.player->play("run");
    f.player->advance(1.0f);
    // The count stays at 2, not 3, because the replaced run no longer has an entry.
    CHECK(f.player->bound_clip_count() == 2);  // walk and the new run
    CHECK(f.knee_angle() == doctest::Approx(0.5f));
  }
}
