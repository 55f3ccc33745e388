// Characters drawn headless: "lina", "phantom" and a default male, front and
// three-quarter, standing, mid-run and in the hit pose, face close-ups, and the dog
// mid-stride. The pictures go to <build>/shots/rig/ for a look.

#include <doctest/doctest.h>

#include <filesystem>
#include <string>

#include "engine/app/app.h"
#include "engine/core/files.h"
#include "engine/render/camera.h"
#include "engine/render/environment.h"
#include "engine/render/light.h"
#include "engine/render/visual_instance.h"
#include "game/data/game_data.h"
#include "game/rig/actor.h"
#include "game/rig/chase_dog.h"
#include "game/rig/rig_merge.h"
#include "game/rig/rig_skin.h"
#include "game/rig/skin_updater.h"
#include "tests/support/test_support.h"
#include "tests/support/hidden_window.h"

using namespace game;
using vr::vec3;

namespace {

// The scene shared by the tests below. world and camera are plain pointers to nodes that the tree
// owns, and frame keeps the pixels of the last shot so that a test can compare two of them.
struct Stage {
  vr::App app;
  vr::Node3D* world = nullptr;
  vr::Camera3D* camera = nullptr;
  vr::Rgba8Image frame;

  Stage() {
    REQUIRE(app.init(vr_test::hidden_window(300, 400)));
    world = app.tree().root()->add<vr::Node3D>("world");
    auto* env_node = world->add<vr::WorldEnvironment>();
    auto env = std::make_shared<vr::Environment>();
    env->background = vr::BackgroundMode::Color;
    env->background_color = vr::Color(0.55f, 0.6f, 0.68f);
    env->ambient_source = vr::AmbientSource::Color;
    env->ambient_color = vr::Color(0.86f, 0.9f, 1.0f);
    env->ambient_energy = 0.6f;
    env->tonemap = vr::ToneMapper::Filmic;
    env_node->environment = env;
    auto* key = world->add<vr::DirectionalLight3D>();
    key->color = vr::Color(1.0f, 0.94f, 0.84f);
    key->energy = 2.2f;
    key->shadow = true;
    key->set_rotation_degrees(vec3(-40, 34, 0));
    // A second, bluish light from another side, without shadows of its own.
    auto* rim = world->add<vr::DirectionalLight3D>();
    rim->color = vr::Color(0.62f, 0.8f, 1.0f);
    rim->energy = 1.0f;
    rim->set_rotation_degrees(vec3(-10, 210, 0));
    auto ground_mat = std::make_shared<vr::StandardMaterial>();
    ground_mat->albedo_color = vr::Color(0.45f, 0.43f, 0.4f);
    ground_mat->roughness = 0.9f;
    world->add<vr::MeshInstance3D>(vr::make_plane_mesh(vr::vec2(8, 8)), ground_mat, "ground");
    camera = world->add<vr::Camera3D>();
    camera->fov = 36.0f;
    camera->make_current();
  }

  void frame_body() {
    camera->set_position(vec3(0, 0.9f, 3.6f));
    camera->look_at(vec3(0, 0.86f, 0));
  }
  // Narrows the view for a close-up. It lasts for one picture, as shoot puts the angle back to 36
  // afterwards; frame_body relies on that and sets only position and aim.
  void frame_face(float head_y) {
    camera->fov = 20.0f;
    camera->set_position(vec3(0, head_y + 0.02f, 0.75f));
    camera->look_at(vec3(0, head_y, 0));
  }

  // Draws and saves; returns how many pixels differ clearly from the background.
  int shoot(const std::string& name) {
    app.step_frames(1, 1.0f / 60.0f);
    REQUIRE(app.read_pixels(frame));
    const std::string dir = vr_test::binary_dir() + "/shots/rig";
    vr::make_dirs(dir);
    app.save_png(dir + "/" + name + ".png");
    camera->fov = 36.0f;
    // The first pixel of the frame stands for the background, so a view must leave that corner
    // bare. The pointer looks into frame and is good until the next read.
    const uint8_t* bg = &frame.pixels[0];
    int differ = 0;
    // The sum is worked out before the comparison, so each pixel adds 1 or 0 and not its
    // difference. Alpha is left out.
    for (size_t i = 0; i + 3 < frame.pixels.size(); i += 4)
      differ += std::abs(frame.pixels[i] - bg[0]) + std::abs(frame.pixels[i + 1] - bg[1]) +
                    std::abs(frame.pixels[i + 2] - bg[2]) > 60;
    return differ;
  }
};

// Sends user data to a temporary folder for the length of a test. Tests declare it before Stage,
// so it takes effect before the app starts and is undone only after the app is gone.
struct DataScope {
  std::string dir = vr_test::make_temp_dir("rig_render");
  DataScope() { vr::set_user_data_dir_override(dir); }
  ~DataScope() {
    vr::set_user_data_dir_override("");
    std::error_code ec;
    // Passing ec makes a failed removal report through it instead of throwing, and an exception
    // leaving a destructor would end the program.
    std::filesystem::remove_all(dir, ec);
  }
};

}  // namespace

TEST_CASE("figures, drawn standing, running and hit, front and three-quarter") {
  DataScope data;
  Stage stage;
  struct Who {
    const char* name;
    Record record;
  };
  const GameData catalog;
  const Who cast[] = {{"lina", catalog.rig_params("lina")},
                      {"phantom", catalog.rig_params("phantom")},
                      {"male", Character::defaults()}};
  for (const Who& who : cast) {
    auto owned = make_procedural_actor(who.record);
    auto* actor = stage.world->add_child(std::move(owned));
    // The cast is not checked at run time; it relies on make_procedural_actor returning an Actor.
    Character* ch = static_cast<Actor*>(actor)->figure();
    struct Pose {
      const char* name;
      const char* state;
      float seconds, speed;
    };
    for (Pose pose : {Pose{"stand", "idle", 0.5f, 0.0f}, Pose{"run", "run", 0.43f, 6.0f}, Pose{"hit", "hit", 0.14f, 0.0f}}) {
      // Three poses at three angles make nine body pictures for each figure, and a face follows.
      for (float turn : {0.0f, 0.6f, 1.5708f}) {
        actor->set_rotation(vec3(0, turn, 0));
        // Going through idle first makes the pose start afresh at each angle instead of carrying
        // on from the last one. The call with zero time then enters the state before the clock
        // runs.
        actor->play("idle", 0.016f);
        actor->play(pose.state, 0.0f, pose.speed);
        // Time advances in small even steps, not one jump, so the movement plays through: 0.14
        // seconds for the hit takes 17 steps.
        for (float t = 0; t < pose.seconds; t += 1.0f / 120.0f) actor->play(pose.state, 1.0f / 120.0f, pose.speed);
        stage.frame_body();
        // The angle picks the ending: 0 gives _front, 0.6 gives _34 and 1.5708, a quarter turn,
        // gives _side, as in "lina_run_34".
        const std::string tag = std::string(who.name) + "_" + pose.name + (turn > 1 ? "_side" : turn > 0 ? "_34" : "_front");
        CAPTURE(tag);
        CHECK(stage.shoot(tag) > 3000);
      }
    }
    actor->set_rotation(vec3(0, 0.35f, 0));
    actor->play("idle", 0.5f);
    // The camera height comes from the figure's own head, read after the idle pose is set, so
    // figures of different heights are all framed at the face.
    stage.frame_face(ch->head_pivot->global_position().y + 0.13f);
    // The window has 300 x 400 = 120,000 pixels, so the face must fill more than a quarter of it.
    CHECK(stage.shoot(std::string(who.name) + "_face") > 30000);
    stage.world->remove_child(actor);
  }
}

TEST_CASE("the dog mid-stride, whole and merged") {
  DataScope data;
  Stage stage;
  auto* dog = stage.world->add<ChaseDog>();
  dog->build();
  dog->set_rotation(vec3(0, 2.2f, 0));
  dog->run_cycle(0.3f, 13.0f);
  stage.camera->set_position(vec3(0, 0.6f, 2.0f));
  stage.camera->look_at(vec3(0, 0.38f, 0));
  CHECK(stage.shoot("dog_stride") > 3000);
  // The merge works on the dog already in the scene, so the second picture has the same stride and
  // view as the first.
  RigMerge::merge_body(dog);
  CHECK(stage.shoot("dog_stride_merged") > 3000);
}

TEST_CASE("a skinned figure draws like its pieces, posed") {
  DataScope data;
  Stage stage;
  auto* actor = stage.world->add_child(make_procedural_actor(Character::defaults()));
  Character* ch = static_cast<Actor*>(actor)->figure();
  actor->set_rotation(vec3(0, 0.6f, 0));
  for (int i = 0; i < 30; ++i) actor->play("run", 1.0f / 60.0f, 6.0f);
  stage.frame_body();
  stage.shoot("male_pieces");
  // A copy is needed, because the next shot overwrites stage.frame.
  const vr::Rgba8Image pieces = stage.frame;
  RigSkin::convert(ch);
  // The skin is updated by hand after the conversion, so that it follows the running pose before
  // the next picture is taken.
  ch->find_child_as<SkinUpdater>("SkinUpdater", false)->update();
  stage.shoot("male_skinned");
  int differ = 0;
  // Both pictures come from the same window and view, so equal offsets are the same pixel. The
  // limit of 30 is half the one in shoot, which makes this comparison stricter.
  for (size_t i = 0; i + 3 < pieces.pixels.size(); i += 4)
    differ += std::abs(pieces.pixels[i] - stage.frame.pixels[i]) + std::abs(pieces.pixels[i + 1] - stage.frame.pixels[i + 1]) +
                  std::abs(pieces.pixels[i + 2] - stage.frame.pixels[i + 2]) > 30;
  // Edges, and the skin's blend round the bent knees, may differ by a sample or two;
  // whole pieces out of place would show in thousands.
  CHECK(differ < 650);
}
