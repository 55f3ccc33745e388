// Avatars drawn headless from the generated cast: the default character, the guard
// and four others standing, mid-run and in the jump pose, a face close-up, and the
// thumbnails of the whole cast as one contact sheet. Pictures go to
// <build>/shots/rb/ for a look.

#include <doctest/doctest.h>

#include <filesystem>
#include <string>

#include "engine/app/app.h"
#include "engine/core/files.h"
#include "engine/core/image_io.h"
#include "engine/render/camera.h"
#include "engine/render/environment.h"
#include "engine/render/light.h"
#include "engine/render/visual_instance.h"
#include "game/rig/rb_actor.h"
#include "tests/support/test_support.h"
#include "tools/assetgen/avatar_model.h"
#include "tests/support/hidden_window.h"

using namespace game;
using vr::vec3;

namespace {

const vr::Color BACKGROUND(0.55f, 0.6f, 0.68f);

// A small lit scene with a ground plane, one light with shadows and a camera. The node tree owns
// the nodes, so camera is a plain pointer that is good only while app lives. Tests set the view
// and pose first, then call shoot.
struct Stage {
  vr::App app;
  vr::Camera3D* camera = nullptr;
  std::string out;

  Stage() {
    // The data root points at the build folder, where the generated characters are, and is set
    // before the app starts.
    vr::set_data_root(vr_test::binary_dir());
    out = vr_test::binary_dir() + "/shots/rb/";
    vr::make_dirs(out);
    REQUIRE(app.init(vr_test::hidden_window(300, 400)));
    vr::Node* root = app.tree().root();
    auto env = std::make_shared<vr::Environment>();
    env->background = vr::BackgroundMode::Color;
    env->background_color = BACKGROUND;
    env->ambient_source = vr::AmbientSource::Color;
    env->ambient_color = vr::Color(0.86f, 0.9f, 1.0f);
    env->ambient_energy = 0.6f;
    root->add<vr::WorldEnvironment>()->environment = env;
    auto* key = root->add<vr::DirectionalLight3D>();
    key->energy = 2.2f;
    key->shadow = true;
    key->set_rotation_degrees(vec3(-40, 34, 0));
    auto ground = std::make_shared<vr::StandardMaterial>();
    ground->albedo_color = vr::Color(0.3f, 0.32f, 0.35f);
    root->add<vr::MeshInstance3D>(vr::make_plane_mesh(vr::vec2(8, 8)), ground, "Ground");
    camera = root->add<vr::Camera3D>();
    camera->fov = 40.0f;
    camera->make_current();
  }

  void view(vec3 eye, vec3 at) {
    camera->set_position(eye);
    camera->look_at(at);
  }

  // Saves the frame; returns how many pixels differ clearly from the background.
  int shoot(const std::string& name) {
    // A frame has to be stepped before saving, or the picture would still show the earlier pose
    // and view.
    app.step_frames(1, 1.0f / 60.0f);
    REQUIRE(app.save_png(out + name + ".png"));
    vr::Rgba8Image img;
    REQUIRE(vr::read_image(out + name + ".png", img));
    int differing = 0;
    for (size_t i = 0; i + 3 < img.pixels.size(); i += 4) {
      // The three numbers are the background as it appears in the saved picture, not BACKGROUND
      // times 255, which would give 140 for red. Change them together with that colour. The
      // differences of the three channels are added up and alpha is ignored: 20 on each makes 60,
      // which does not count yet.
      int d = std::abs(img.pixels[i] - 194) + std::abs(img.pixels[i + 1] - 203) + std::abs(img.pixels[i + 2] - 216);
      if (d > 60) ++differing;
    }
    return differing;
  }
};

}  // namespace

TEST_CASE("avatars stand, run and jump on screen") {
  Stage st;
  const char* cast[] = {"Female_Adult_01", "Male_Adult_03", "Female_Adult_07", "Male_Adult_10", "Female_Party_02",
                        "Male_Adult_16"};
  for (const char* name : cast) {
    CAPTURE(name);
    // The actor is built while it is still held here, then handed to the tree, which owns it from
    // then on. The plain pointer a is used for the rest of the loop.
    auto actor = std::make_unique<RbActor>();
    actor->build({{"avatar", name}, {"albedo_k", 0.62}, {"flat_normals", true}});
    REQUIRE(actor->skeleton());
    RbActor* a = st.app.tree().root()->add_child(std::move(actor));
    a->set_rotation(vec3(0, 0.5f, 0));
    st.view(vec3(0, 1.1f, 4.2f), vec3(0, 0.9f, 0));
    a->play("idle", 0.016f);
    const int idle = st.shoot(std::string(name) + "_idle");
    CHECK(idle > 3000);
    a->set_rotation(vec3(0, 1.57f, 0));  // side view shows the stride
    a->play("run", 0.016f, 5.0f);
    // These 14 frames and the one that shoot steps put the picture a quarter of a second after the
    // run began.
    st.app.step_frames(14, 1.0f / 60.0f);
    CHECK(st.shoot(std::string(name) + "_run") > 3000);
    a->jump();
    CHECK(st.shoot(std::string(name) + "_jump") > 3000);
    // The names are turned into strings because == on two char pointers would compare addresses,
    // not letters.
    if (std::string(name) == "Female_Adult_01" || std::string(name) == "Male_Adult_03") {
      a->set_rotation(vec3(0, 0.3f, 0));
      a->play("idle", 0.016f);
      st.view(vec3(0, 1.62f, 1.0f), vec3(0, 1.55f, 0));
      st.shoot(std::string(name) + "_face");
    }
    // Removed so that the next character stands alone in its pictures.
    st.app.tree().root()->remove_child(a);
  }
}

TEST_CASE("the thumbnails of the cast as one contact sheet") {
  vr::set_data_root(vr_test::binary_dir());
  const std::string dir = vr_test::binary_dir() + "/assets/rb/thumb/";
  const auto& cast = assetgen::avatar_cast();
  const int cols = 10, w = 192, h = 288;
  vr::Rgba8Image sheet;
  sheet.width = cols * w;
  // The division rounds up, so a last row that is only part full still gets its space: 23
  // characters need (23 + 9) / 10 = 3 rows, 864 pixels high.
  sheet.height = static_cast<int>((cast.size() + cols - 1) / cols) * h;
  // Zero bytes make the sheet transparent black, which is what cells without a picture keep.
  sheet.pixels.assign(static_cast<size_t>(sheet.width) * static_cast<size_t>(sheet.height) * 4, 0);
  int found = 0;
  for (size_t i = 0; i < cast.size(); ++i) {
    vr::Rgba8Image t;
    // A picture that is missing or unreadable is skipped without stopping the loop. The count
    // after the loop then fails, but the sheet is still written with a gap to look at.
    if (!vr::file_exists(dir + cast[i].name + ".png") || !vr::read_image(dir + cast[i].name + ".png", t)) continue;
    CHECK(t.width == w);
    CHECK(t.height == h);
    ++found;
    // The cell follows the place in the cast, not the number found, so a gap does not shift the
    // rest. Entry 13 goes to column 3, row 1, at pixel (576, 288).
    const int ox = static_cast<int>(i % cols) * w, oy = static_cast<int>(i / cols) * h;
    // The size checks above do not stop the test, so the copy is limited to the smaller of cell
    // and picture. A wrong size then cannot read past the picture or spill into the next cell.
    for (int y = 0; y < std::min(h, t.height); ++y)
      for (int x = 0; x < std::min(w, t.width); ++x)
        for (int c = 0; c < 4; ++c)
          sheet.pixels[(static_cast<size_t>(oy + y) * static_cast<size_t>(sheet.width) + static_cast<size_t>(ox + x)) * 4 + static_cast<size_t>(c)] =
              t.pixels[(static_cast<size_t>(y) * static_cast<size_t>(t.width) + static_cast<size_t>(x)) * 4 + static_cast<size_t>(c)];
  }
  CHECK(found == static_cast<int>(cast.size()));
  vr::make_dirs(vr_test::binary_dir() + "/shots/rb");
  vr::write_png(vr_test::binary_dir() + "/shots/rb/thumbs_sheet.png", sheet);
}
