/*
 * Tests RbActor against avatar and clip files that an RbDataFolder puts in place. Each test
 * prepares the folder first, because building an actor reads from it, then builds the actor from a
 * record and often hands it to a scene tree, which starts its clip. play, jump and anim choose
 * what the body does, tree steps or a seek move the clip, and the results are read from the clip
 * player, the bones or the materials. The last test skins the vertices itself to judge the shape
 * of the posed mesh.
 */
#include <doctest/doctest.h>

#include <functional>
#include <map>
#include <tuple>

#include "engine/core/random.h"
#include "engine/scene/scene_tree.h"
#include "game/rig/clip_stride.h"
#include "game/rig/rb_actor.h"
#include "tests/unit/game/rig/rb_fixture.h"

using namespace game;
using vr::quat;
using vr::vec3;

namespace {

// The actor comes back owned by the caller and outside any tree. Tests that need clips to advance
// move it into a tree with add_child and keep only the raw pointer; the others keep the
// unique_ptr, which must then outlive every pointer taken from it.
std::unique_ptr<RbActor> built(const Record& r) {
  auto a = std::make_unique<RbActor>();
  a->build(r);
  return a;
}

// Looks up the material that is in effect for a surface, whether it comes from the instance or
// from the mesh. Null means that the mesh was not found or its material is of another type. The
// pointer owns nothing, so it is good only while the model lives, and the model itself must not be
// null.
vr::StandardMaterial* surface_material(vr::Node* model, const std::string& mesh, size_t s = 0) {
  auto* mi = model->find_child_as<vr::MeshInstance3D>(mesh);
  return mi ? dynamic_cast<vr::StandardMaterial*>(mi->material_for(*mi->mesh, s).get()) : nullptr;
}

// Walks the node before its children and the children in order, so two models of the same
// structure list their meshes in the same order. The sharing test relies on that when it compares
// them index by index. Instances without a mesh are passed over.
void each_mesh(vr::Node& n, const std::function<void(vr::MeshInstance3D&)>& fn) {
  if (auto* mi = dynamic_cast<vr::MeshInstance3D*>(&n); mi && mi->mesh) fn(*mi);
  for (const auto& c : n.children()) each_mesh(*c, fn);
}

// Column 3 of the bone's pose matrix is its origin in skeleton space, which the skeleton's own
// transform then carries into the world. The bone's index is not checked, so the name has to exist
// and the actor has to have a skeleton.
vec3 bone_world(const RbActor& a, const char* bone) {
  const vr::Skeleton3D* sk = a.skeleton();
  return vr::transform_point(sk->global_transform(), vec3(sk->bone_global_pose(sk->find_bone(bone))[3]));
}

}  // namespace

TEST_CASE("an avatar with every clip maps its bones and picks clips and rates from state and speed") {
  RbDataFolder data(assetgen::avatar_clip_names());
  data.add_avatar("Female_Adult_01");
  vr::SceneTree tree;
  auto* a = tree.root()->add_child(built({{"avatar", "Female_Adult_01"}}));
  REQUIRE(a->skeleton());
  // An avatar acts as its own character and has no procedural rig, so code that asks for rig()
  // must be ready for null.
  CHECK(a->ch() == a);
  CHECK(a->rig() == nullptr);
  CHECK(a->state().empty());
  for (int p = 0; p < RbActor::PART_COUNT; ++p) CHECK(a->bone(p) >= 0);
  REQUIRE(a->clips().size() == assetgen::avatar_clip_names().size());
  CHECK(a->clip_player()->name() == "RbClips");
  CHECK(a->started());  // it entered the world with its clips
  CHECK(a->clip_player()->current_clip() == "idle");
  // Clips keep rotation tracks and at most the root's height, re-pointed at this
  // skeleton; the root stays over its spot.
  for (const auto& [name, clip] : a->clips())
    for (const auto& t : clip->tracks) {
      CAPTURE(t.path);
      // rfind with a start position of 0 can match only at the beginning, which makes this a
      // prefix test.
      CHECK(t.path.rfind("Skeleton3D:Bip01", 0) == 0);
      if (t.type == vr::TrackType::Position3D) {
        CHECK(t.path == "Skeleton3D:Bip01");
        for (const vr::vec4& v : t.values) CHECK(std::hypot(v.x, v.z) < 1e-4f);
      } else {
        CHECK(t.type == vr::TrackType::Rotation3D);
      }
    }
  // The measured paces sit near the speeds the cycles were keyed for (on a rig a little
  // taller than this avatar).
  CHECK(a->ground_speed("walk") == doctest::Approx(1.4f).epsilon(0.15));
  // doctest scales epsilon by 1 plus the larger magnitude, so a pace of 3.6 may fall short by
  // about 0.15 * 4.6 = 0.69, not 0.54.
  CHECK(a->ground_speed("run") == doctest::Approx(3.6f).epsilon(0.15));
  CHECK(a->ground_speed("run_fast") == doctest::Approx(7.5f).epsilon(0.15));
  CHECK(a->ground_speed("idle") == 0.0f);

  struct Case {
    const char* state;
    float speed;
    const char* clip;
    float lo, hi;  // rate bounds; speed over the clip's pace within them
  };
  // The pair 5.2 and 5.3 brackets the speed at which run gives way to run_fast. A hit borrows the
  // roll clip, and states without a clip of their own fall back to idle. Bounds of 1 and 1 pin the
  // rate, so the 9.0 passed with a roll must not speed it up.
  const Case cases[] = {{"run", 5.2f, "run", 0.65f, 4.5f},   {"run", 5.3f, "run_fast", 0.65f, 4.5f},
                        {"run", 13.0f, "run_fast", 0.65f, 4.5f}, {"run", 0.0f, "run", 0.65f, 4.5f},
                        {"walk", 0.3f, "walk", 0.5f, 2.5f},  {"walk", 1.4f, "walk", 0.5f, 2.5f},
                        {"roll", 9.0f, "roll", 1.0f, 1.0f},  {"hit", 9.0f, "roll", 1.0f, 1.0f},
                        {"crash", 9.0f, "crash", 1.0f, 1.0f},
                        {"attack", 2.0f, "idle", 1.0f, 1.0f}, {"dance", 2.0f, "idle", 1.0f, 1.0f}};
  for (const Case& c : cases) {
    CAPTURE(c.state);
    CAPTURE(c.speed);
    a->play(c.state, 0.016f, c.speed);
    CHECK(a->state() == c.state);
    CHECK(a->clip_player()->current_clip() == c.clip);
    CHECK(a->clip_player()->is_playing());
    const float pace = a->ground_speed(c.clip);
    // The expected rate uses the pace the actor measured, so this checks the division and the
    // clamp, not the pace. With a walk pace of 1.4, a speed of 0.3 gives 0.21 and is held at 0.5;
    // a run at speed 0 is held at 0.65 instead of freezing. A pace of 0, as idle has, would divide
    // by zero and so takes rate 1.
    const float rate = pace > 0.0f ? std::clamp(c.speed / pace, c.lo, c.hi) : 1.0f;
    CHECK(a->clip_player()->speed_scale == doctest::Approx(rate).epsilon(0.002));
  }
}

TEST_CASE("moves: a roll plays once per roll, a jump from take-off, and the run picks up after landing") {
  RbDataFolder data(assetgen::avatar_clip_names());
  data.add_avatar("Male_Adult_02", 0);
  vr::SceneTree tree;
  auto* a = tree.root()->add_child(built({{"avatar", "Male_Adult_02"}}));
  vr::ClipPlayer* p = a->clip_player();
  // Taken while the actor stands in idle, before any move, as the height that the tuck and the
  // recovery are measured against.
  const float hip_rest = bone_world(*a, "Bip01 Pelvis").y;

  a->play("run", 0.016f, 13.0f);
  tree.step(0.05f);
  // Rolling: the roll starts from its beginning, the body drops into a tuck, and the
  // clip holds once it has run out however long the state lasts.
  a->play("roll", 0.016f, 0.0f);
  CHECK(p->current_clip() == "roll");
  CHECK(p->position() == doctest::Approx(0.0f));
  // Eighteen frames are 0.3 s, about the middle of the move. Asking for the roll again on each
  // frame must not rewind it, or the hips would never get this low.
  for (int i = 0; i < 18; ++i) {
    tree.step(1.0f / 60.0f);
    a->play("roll", 1.0f / 60.0f, 0.0f);
  }
  CHECK(bone_world(*a, "Bip01 Pelvis").y < hip_rest - 0.3f);
  // Together with the first 18 frames this makes 58, or 0.97 s, which is enough to run past the
  // end of the clip; the position then has to stay at the clip's length and not loop.
  for (int i = 0; i < 40; ++i) {
    tree.step(1.0f / 60.0f);
    a->play("roll", 1.0f / 60.0f, 0.0f);
  }
  CHECK(p->current_clip() == "roll");
  CHECK(p->position() == doctest::Approx(p->current_length()));
  // Back on the feet the run takes over with the body at full height again.
  a->play("run", 0.016f, 13.0f);
  tree.step(0.02f);
  CHECK(p->current_clip() == "run_fast");
  CHECK(bone_world(*a, "Bip01 Pelvis").y > hip_rest - 0.15f);
  // A second roll starts over.
  a->play("roll", 0.016f, 0.0f);
  CHECK(p->position() == doctest::Approx(0.0f));

  // Jump: the clip starts at take-off and is not restarted by later airborne frames;
  // landing resumes the run where it was left.
  a->play("run", 0.016f, 13.0f);
  tree.step(0.1f);
  // Remembered after the run has moved on, so that a resumed clip can be told from one that starts
  // again at zero.
  const float left_at = p->position();
  a->jump();
  CHECK(p->current_clip() == "jump");
  CHECK(p->position() == doctest::Approx(0.0f));
  // Thirty frames of 1/60 s bring the clip to 0.5 only if it plays at rate 1. The faster rate set
  // for running at 13 must not carry over into the jump, and the repeated jump() calls must not
  // rewind it.
  for (int i = 0; i < 30; ++i) {
    tree.step(1.0f / 60.0f);
    a->jump();
  }
  CHECK(p->position() == doctest::Approx(0.5f).epsilon(0.05));
  // At the top of the jump the knees are drawn up.
  CHECK(bone_world(*a, "Bip01 L Foot").y > 0.3f);
  a->play("run", 0.016f, 13.0f);
  CHECK(p->current_clip() == "run_fast");
  CHECK(p->position() == doctest::Approx(left_at));

  // The crash plays through and stays down.
  a->play("crash", 0.016f, 0.0f);
  // 90 frames are 1.5 s. The state is asked for on each of them, so a crash that looped or
  // restarted would lift the head again.
  for (int i = 0; i < 90; ++i) {
    tree.step(1.0f / 60.0f);
    a->play("crash", 1.0f / 60.0f, 0.0f);
  }
  CHECK(p->current_clip() == "crash");
  CHECK(bone_world(*a, "Bip01 Head").y < 0.5f);
}

TEST_CASE("jump pauses the clip and poses the limbs; the next play resumes where it stopped") {
  // With the default set of clips jump() takes its other path: it pauses the running clip and sets
  // the limb bones itself.
  RbDataFolder data;
  data.add_avatar("Male_Adult_03", 0);
  vr::SceneTree tree;
  auto* a = tree.root()->add_child(built({{"avatar", "Male_Adult_03"}, {"albedo_k", 1.0}}));
  a->play("run", 0.016f, 4.0f);
  tree.step(0.1f);
  const float stopped = a->clip_player()->position();
  // Half a second passes in the tree here, yet the position read before the loop has to stay as it
  // was.
  for (int i = 0; i < 5; ++i) {
    a->jump();
    tree.step(0.1f);
  }
  CHECK_FALSE(a->clip_player()->is_playing());
  CHECK(a->clip_player()->position() == doctest::Approx(stopped));
  const int lt = a->bone(RbActor::L_THIGH);
  // Multiplying on the right turns the thigh about its own z axis, starting from its base
  // rotation, by 0.75 rad or about 43 degrees.
  quat expect = a->base_rotation(RbActor::L_THIGH) * glm::angleAxis(0.75f, vec3(0, 0, 1));
  // A quaternion and its negative stand for the same rotation, so the dot product may come out as
  // 1 or -1 and only its size counts.
  CHECK(std::fabs(glm::dot(a->skeleton()->bone_pose_rotation(lt), expect)) == doctest::Approx(1.0f));
  // In the air the knees are bent back and the feet lifted behind the hips.
  CHECK(bone_world(*a, "Bip01 L Foot").y > 0.2f);

  a->play("run", 0.016f, 4.0f);
  CHECK(a->clip_player()->is_playing());
  CHECK(a->clip_player()->current_clip() == "run");
  CHECK(a->clip_player()->position() == doctest::Approx(stopped));
}

TEST_CASE("without run_fast every running speed plays run; without clips the idle pose stands") {
  SUBCASE("no run_fast") {
    RbDataFolder data({"idle", "run"});
    data.add_avatar("Male_Adult_05", 0);
    auto a = built({{"avatar", "Male_Adult_05"}});
    // 12 is well above the speed at which run_fast would take over, so run is chosen here only
    // because the faster clip is absent. The actor is in no tree, which shows that choosing a clip
    // does not need one.
    a->play("run", 0.016f, 12.0f);
    CHECK(a->clip_player()->current_clip() == "run");
    a->play("walk", 0.016f, 1.0f);  // no walk clip: idle stands in
    CHECK(a->clip_player()->current_clip() == "idle");
  }
  SUBCASE("no clip at all: idle pose, arms lowered beside the body, anim swings") {
    // The empty list has to be passed explicitly, since a folder made without arguments comes with
    // clips.
    RbDataFolder data(std::vector<std::string>{});
    data.add_avatar("Male_Adult_05", 0);
    auto a = built({{"avatar", "Male_Adult_05"}});
    REQUIRE(a->skeleton());
    CHECK(a->clips().empty());
    const vec3 shoulder = bone_world(*a, "Bip01 L UpperArm"), hand = bone_world(*a, "Bip01 L Hand");
    // Both conditions are needed: the drop rules out arms stretched sideways, and the small x
    // distance rules out arms that hang but stand away from the body.
    CHECK(hand.y < shoulder.y - 0.4f);
    CHECK(std::fabs(hand.x - shoulder.x) < 0.2f);
    a->play("run", 0.016f, 5.0f);  // changes nothing without clips
    CHECK(a->state() == "run");
    a->anim(0.1f, 3.0f, false);  // not grounded: no swing
    CHECK(a->phase() == 0.0f);
    a->anim(0.1f, 3.0f, true);
    // The phase moves at 5.2 + 0.55 * 3 = 6.85 rad/s, so 0.1 s gives 0.685. The next call solves
    // the same formula for the time left to a quarter cycle: (1.571 - 0.685) / 6.85 is about 0.129
    // s.
    CHECK(a->phase() == doctest::Approx(0.1f * (5.2f + 0.55f * 3.0f)));
    // At the top of the swing the left foot is ahead of the right.
    a->anim((vr::PI / 2 - a->phase()) / (5.2f + 0.55f * 3.0f), 3.0f, true);
    CHECK(bone_world(*a, "Bip01 L Foot").z > bone_world(*a, "Bip01 R Foot").z + 0.2f);
  }
}

TEST_CASE("two avatars built in the same frame start at independent positions") {
  RbDataFolder data;
  data.add_avatar("Female_Adult_02");
  // A fixed seed makes the two start positions the same on every run, so the comparison below
  // cannot fail by chance.
  vr::seed_random(7);
  vr::SceneTree tree;
  auto* a = tree.root()->add_child(built({{"avatar", "Female_Adult_02"}}));
  auto* b = tree.root()->add_child(built({{"avatar", "Female_Adult_02"}}));
  REQUIRE(a->started());
  REQUIRE(b->started());
  CHECK(a->clip_player()->position() != doctest::Approx(b->clip_player()->position()));

  // Built outside the world: the clip starts on entering it, once.
  auto c = built({{"avatar", "Female_Adult_02"}});
  // Building alone does not start the clip; add_child does, and it takes over ownership, so only
  // the raw pointer is used from then on.
  CHECK_FALSE(c->started());
  auto* placed = tree.root()->add_child(std::move(c));
  CHECK(placed->started());
}

TEST_CASE("materials: exposure on private copies, hair cut out whatever the letter case") {
  RbDataFolder data;
  auto tree = data.avatar_tree("Female_Adult_04");
  // Spell the hair texture in capitals and make the body red to see albedo kept.
  auto* hair = tree->find_child_as<vr::MeshInstance3D>("Hair");
  REQUIRE(hair);
  // The material is shared with the mesh, so changes made through this pointer alter the tree
  // itself. They reach the actors only because the tree is saved before either of them is built.
  auto hair_mat = std::dynamic_pointer_cast<vr::StandardMaterial>(hair->mesh->surface_material(0));
  hair_mat->albedo_texture->name = "TEX/HAIR_OPACITY.PNG";
  hair_mat->name = "HairCards";
  auto* body = tree->find_child_as<vr::MeshInstance3D>("Body");
  std::dynamic_pointer_cast<vr::StandardMaterial>(body->mesh->surface_material(0))->albedo_color = vr::Color(1, 0, 0, 1);
  data.save(*tree, "Female_Adult_04");

  // The two records differ in albedo_k: 1.0 is expected to leave the red body as it is, while 0.62
  // replaces the colour.
  auto kept = built({{"avatar", "Female_Adult_04"}, {"albedo_k", 1.0}});
  auto grey = built({{"avatar", "Female_Adult_04"}, {"albedo_k", 0.62}, {"flat_normals", true}});
  for (RbActor* a : {kept.get(), grey.get()}) {
    for (const char* part : {"Body", "Head", "Clothes", "Hair"}) {
      auto* m = surface_material(a->model(), part);
      REQUIRE(m);
      CHECK(m->specular == doctest::Approx(0.1f));
      CHECK(m->roughness == doctest::Approx(0.96f));
      CHECK(m->albedo_texture);
    }
    auto* h = surface_material(a->model(), "Hair");
    CHECK(h->transparency == vr::Transparency::AlphaScissor);
    CHECK(h->alpha_scissor_threshold == doctest::Approx(0.5f));
    CHECK(h->cull_mode == vr::CullMode::Off);
    CHECK(surface_material(a->model(), "Body")->transparency == vr::Transparency::Off);
  }
  CHECK(surface_material(kept->model(), "Body")->albedo_color.r == doctest::Approx(1.0f));
  CHECK(surface_material(kept->model(), "Body")->albedo_color.g == doctest::Approx(0.0f));
  const vr::Color g = surface_material(grey->model(), "Body")->albedo_color;
  // Scaling red by 0.62 would give (0.62, 0, 0). An equal green shows that the colour is set to an
  // even grey, with alpha left at 1.
  CHECK(g.r == doctest::Approx(0.62f));
  CHECK(g.g == doctest::Approx(0.62f));
  CHECK(g.a == doctest::Approx(1.0f));
  CHECK(surface_material(kept->model(), "Body") != surface_material(grey->model(), "Body"));

  // The disc: a dark soft shadow, always shown, 0.02 above the ground.
  REQUIRE(grey->shadow());
  CHECK(grey->shadow()->visible());
  CHECK(grey->shadow()->position().y == doctest::Approx(0.02f));
  auto disc = std::dynamic_pointer_cast<vr::StandardMaterial>(grey->shadow()->material_override);
  REQUIRE(disc);
  CHECK(disc->albedo_color.r + disc->albedo_color.g + disc->albedo_color.b < 0.1f);
  CHECK(disc->albedo_color.a == doctest::Approx(0.34f));
  CHECK(disc->unshaded);
  CHECK_FALSE(disc->depth_write);
  const vr::Image& img = disc->albedo_texture->image();
  // Nearly opaque at (32, 32) and fully clear in the corner, so the shadow has faded out before
  // the picture's corner.
  CHECK(img.get_pixel(32, 32).a > 0.99f);
  CHECK(img.get_pixel(0, 0).a == 0.0f);
}

TEST_CASE("avatars of one model share its meshes and pictures; an outfit on one leaves the others as they were") {
  RbDataFolder data;
  data.add_avatar("Female_Adult_05");
  const Record plain_look{{"avatar", "Female_Adult_05"}};
  auto plain = built(plain_look);
  // Copied by value before the dressed avatar exists, so a repaint that reached the shared picture
  // would show up as a difference later.
  const vr::Color shirt_before = surface_material(plain->model(), "Clothes")->albedo_texture->image().get_pixel(0, 0);
  Record red = plain_look;
  red.set("shirt", vr::Color(0.9f, 0.05f, 0.05f));
  auto dressed = built(red);
  // Built after the dressed one on purpose: it shows that the repaint did not stay behind in
  // whatever later avatars of this model are given.
  auto again = built(plain_look);

  std::vector<vr::MeshInstance3D*> mp, md, ma;
  each_mesh(*plain->model(), [&](vr::MeshInstance3D& mi) { mp.push_back(&mi); });
  each_mesh(*dressed->model(), [&](vr::MeshInstance3D& mi) { md.push_back(&mi); });
  each_mesh(*again->model(), [&](vr::MeshInstance3D& mi) { ma.push_back(&mi); });
  REQUIRE(mp.size() == md.size());
  REQUIRE(mp.size() == ma.size());
  for (size_t i = 0; i < mp.size(); ++i) {
    // Comparing pointers proves that the mesh is one and the same object, not an equal copy. The
    // skeletons must differ, because each avatar holds its own pose.
    CHECK(mp[i]->mesh == md[i]->mesh);
    CHECK(mp[i]->mesh == ma[i]->mesh);
  }
  CHECK(plain->skeleton() != dressed->skeleton());
  // The head's picture is shared; the shirt is repainted on the dressed one's own copy.
  CHECK(surface_material(plain->model(), "Head")->albedo_texture == surface_material(dressed->model(), "Head")->albedo_texture);
  auto* worn = surface_material(dressed->model(), "Clothes");
  CHECK(worn->albedo_texture != surface_material(plain->model(), "Clothes")->albedo_texture);
  CHECK(worn->albedo_texture->image().get_pixel(0, 0).r > 0.5f);
  for (RbActor* a : {plain.get(), again.get()}) {
    const vr::Color now = surface_material(a->model(), "Clothes")->albedo_texture->image().get_pixel(0, 0);
    CHECK(now.r == doctest::Approx(shirt_before.r));
    CHECK(now.g == doctest::Approx(shirt_before.g));
  }
}

TEST_CASE("failure rows: missing model, unsafe name, model without skeleton, unreadable clip") {
  RbDataFolder data;
  SUBCASE("missing or unsafe names give an empty actor that ignores every call") {
    for (const char* name : {"Nobody_99", "../../etc/passwd", "Male Adult", ""}) {
      CAPTURE(name);
      auto a = built({{"avatar", name}});
      CHECK(a->model() == nullptr);
      CHECK(a->skeleton() == nullptr);
      CHECK(a->shadow() == nullptr);
      a->play("run", 0.016f, 6.0f);
      a->jump();
      a->anim(0.1f, 2.0f);
      a->idle_pose();
      // None of the calls above may add a node, so an actor that failed to load stays without
      // children.
      CHECK(a->child_count() == 0);
    }
  }
  SUBCASE("a record without avatar loads the default model") {
    data.add_avatar(RbActor::DEFAULT_AVATAR, 0);
    auto a = built(Record{});
    CHECK(a->avatar() == RbActor::DEFAULT_AVATAR);
    CHECK(a->skeleton());
  }
  SUBCASE("no skeleton: the model shows as imported, no disc, no material changes") {
    auto tree = data.avatar_tree("Female_Adult_05");
    auto* sk = tree->find_child_as<vr::Skeleton3D>("Skeleton3D");
    // remove_child hands over ownership, so the head can move to a plain parent. Its links to the
    // skeleton and skin are cleared because that skeleton stays behind in the old tree.
    auto head = sk->remove_child(sk->find_child("Head"));
    auto* mi = dynamic_cast<vr::MeshInstance3D*>(head.get());
    mi->skeleton = nullptr;
    mi->skin = nullptr;
    vr::Node3D plain("Plain");
    plain.add_child(std::move(head));
    data.save(plain, "Plain_Model");
    auto a = built({{"avatar", "Plain_Model"}});
    REQUIRE(a->model());
    CHECK(a->skeleton() == nullptr);
    CHECK(a->shadow() == nullptr);
    // 0.8 is the value from the file; an avatar with a skeleton would have had it set to 0.96.
    CHECK(surface_material(a->model(), "Head")->roughness == doctest::Approx(0.8f));
    a->jump();  // does nothing
  }
  SUBCASE("a corrupt clip file is skipped") {
    // Overwrites the walk clip that the folder had already written, and has to come before the
    // build, which is when the clips are read. The other three must still load.
    vr::write_file_atomic(data.root + "assets/rb/anim/rb_walk.glb", "glTF garbage");
    data.add_avatar("Male_Adult_07", 0);
    auto a = built({{"avatar", "Male_Adult_07"}});
    CHECK(a->clips().size() == 3);
    CHECK_FALSE(a->has_clip("walk"));
  }
}

namespace {

// Where the skin puts each vertex of a mesh in the skeleton's current pose (model space).
std::vector<vec3> skinned(const vr::MeshInstance3D& mi, const vr::Skeleton3D& sk) {
  std::vector<vec3> out;
  const vr::SurfaceArrays& a = mi.mesh->surface_arrays(0);
  for (size_t i = 0; i < a.positions.size(); ++i) {
    // Blends up to four bone matrices by weight, which is why the sum starts from a zero matrix
    // and not from identity. Each term takes the vertex from the bind pose into the bone's space
    // and out again by the current pose. The weights are not normalised here, so they have to add
    // up to 1.
    vr::mat4 m(0.0f);
    for (int k = 0; k < 4; ++k) {
      const float w = a.weights[i][k];
      // Skipped before the bone index is used, since an empty slot need not name a meaningful
      // bind.
      if (w <= 0.0f) continue;
      const vr::Skin::Bind& b = mi.skin->binds[a.bones[i][k]];
      m += w * (sk.bone_global_pose(b.bone) * b.inverse_bind);
    }
    out.push_back(vec3(m * vr::vec4(a.positions[i], 1.0f)));
  }
  return out;
}

}  // namespace

TEST_CASE("avatar skin: relaxed arms leave no flap above the shoulders, and seams shade smoothly") {
  RbDataFolder data({"idle"});
  for (const auto& [name, gender] : {std::pair{"Male_Adult_03", 0}, std::pair{"Female_Adult_05", 1}, std::pair{"Male_Adult_11", 0}}) {
    CAPTURE(std::string(name));
    data.add_avatar(name, gender);
    vr::SceneTree tree;
    auto* a = tree.root()->add_child(built({{"avatar", name}}));
    // Four moments of the idle clip are sampled. seek has to pose the skeleton at once, because no
    // tree step comes between it and the readings.
    for (float at : {0.0f, 1.0f, 2.0f, 3.0f}) {
    CAPTURE(at);
    a->clip_player()->seek(at);
    const vr::Skeleton3D& sk = *a->skeleton();
    const float shoulder_y = sk.bone_global_pose(sk.find_bone("Bip01 L UpperArm"))[3].y;
    const float shoulder_x = std::fabs(sk.bone_global_pose(sk.find_bone("Bip01 L UpperArm"))[3].x);
    for (const char* mesh : {"Body", "Clothes"}) {
      CAPTURE(std::string(mesh));
      auto* mi = a->model()->find_child_as<vr::MeshInstance3D>(mesh);
      REQUIRE(mi);
      // Round the shoulders the posed skin folds nowhere: neighbouring triangles never
      // turn more than a right angle against each other (a flap or a pinch does).
      const std::vector<vec3> p = skinned(*mi, sk);
      const vr::SurfaceArrays& s = mi->mesh->surface_arrays(0);
      // Holds the normal of the first triangle seen on each edge; later triangles on that edge are
      // compared with it.
      std::map<std::pair<uint32_t, uint32_t>, vec3> edge_normal;
      int folds = 0;
      for (size_t t = 0; t + 2 < s.indices.size(); t += 3) {
        const uint32_t v[3] = {s.indices[t], s.indices[t + 1], s.indices[t + 2]};
        const vec3 mid = (p[v[0]] + p[v[1]] + p[v[2]]) / 3.0f;
        // Keeps triangles whose middle lies beyond 70% of the shoulder's distance from the centre
        // and no more than 0.12 below the shoulder.
        if (std::fabs(mid.x) < shoulder_x * 0.7f || mid.y < shoulder_y - 0.12f) continue;
        const vec3 n = glm::cross(p[v[1]] - p[v[0]], p[v[2]] - p[v[0]]);
        // A triangle with almost no area has no usable direction, and normalising its cross
        // product would divide by nearly zero.
        if (glm::length(n) < 1e-10f) continue;
        for (int e = 0; e < 3; ++e) {
          // Neighbouring triangles may run along a shared edge in opposite directions. Sorting the
          // two indices gives both the same key: 7 to 3 and 3 to 7 become (3, 7).
          const auto key = std::minmax(v[e], v[(e + 1) % 3]);
          auto [it, added] = edge_normal.emplace(key, glm::normalize(n));
          // A negative dot product of two unit normals means an angle of more than 90 degrees.
          if (!added && glm::dot(it->second, glm::normalize(n)) < 0.0f) ++folds;
        }
      }
      CHECK(folds == 0);
      // Vertices that share a place share a normal (lofts and ellipsoids meet at seams).
      std::map<std::tuple<long, long, long>, vec3> first;
      int creased = 0;
      for (size_t i = 0; i < s.positions.size(); ++i) {
        // Rounding to steps of 1e-5 lets vertices with tiny differences in position share a key:
        // 0.123456 becomes 12346. The unposed positions are used, so this judges the mesh itself
        // and not the pose.
        const auto key = std::make_tuple(std::lround(s.positions[i].x * 1e5), std::lround(s.positions[i].y * 1e5),
                                         std::lround(s.positions[i].z * 1e5));
        auto [it, added] = first.emplace(key, s.normals[i]);
        // With unit normals, 0.999 allows an angle of about 2.6 degrees between vertices at the
        // same place.
        if (!added && glm::dot(it->second, s.normals[i]) < 0.999f) ++creased;
      }
      CHECK(creased == 0);
    }
    }
  }
}
