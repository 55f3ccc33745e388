// The run's stage with one of every model on it, drawn headless from the run camera
// under each map, saved to <build>/shots/world/<map>.png for a look.

#include <doctest/doctest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <set>
#include <string>

#include "engine/app/app.h"
#include "engine/core/files.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "game/data/catalog.h"
#include "game/world/static_batch.h"
#include "game/world/world_kit.h"
#include "tests/render/engine/render/render_fixture.h"
#include "tests/support/test_support.h"
#include "tests/support/hidden_window.h"

using game::StaticBatch;
using game::WorldKit;
using vr::vec3;

namespace {

// Builds the whole scene under `root` the way a run does, with the map's theme.
void build_scene(vr::Node3D& root, const game::Record& theme, const game::Record& train) {
  auto we = WorldKit::make_environment();
  we->environment->ambient_energy = 1.4f;
  we->environment->white = 2.2f;
  auto sun = WorldKit::make_sun();
  sun->set_rotation_degrees(vec3(-74.0f, 18.0f, 0.0f));
  sun->energy = 1.15f;
  // Runs after the values set by hand, so the theme wins wherever both write the same field. It
  // also has to come before the moves below, which leave both local pointers empty.
  WorldKit::apply_theme(*we, *sun, theme);
  root.add_child(std::move(we));
  root.add_child(std::move(sun));
  // Tilted only 14 degrees against the sun's 74, this weaker light reaches upright faces that the
  // steep sun mostly skims.
  auto* fill = root.add<vr::DirectionalLight3D>("fill");
  fill->set_rotation_degrees(vec3(-14.0f, 0.0f, 0.0f));
  fill->energy = 0.45f;
  fill->color = vr::Color(0.88f, 0.92f, 1.0f);

  auto* stage = root.add<vr::Node3D>("stage");
  // The stretch from -220 to 40 takes in every model placed below, from z -2 to -95, and passes
  // behind the camera at z 9.2, so the near end of the track stays out of view.
  WorldKit::build_tracks(*stage, -220.0f, 40.0f);
  WorldKit::build_walls(*stage, -220.0f, 40.0f);
  WorldKit::build_poles(*stage, -220.0f, 40.0f);
  WorldKit::build_platform(*stage, -1, -120.0f, 40.0f);
  StaticBatch::batch(*stage);

  // Each model is batched by itself, before it is positioned or joins the scene, so its merged
  // geometry stays relative to its own node and the later move carries all of it.
  auto place = [&](std::unique_ptr<vr::Node3D> model, vec3 at) {
    StaticBatch::batch(*model);
    model->set_position(at);
    root.add_child(std::move(model));
  };
  place(WorldKit::make_train(train, 16.0f), vec3(2.6f, 0, -24.0f));
  place(WorldKit::make_steam(16.0f), vec3(-2.6f, 0, -40.0f));
  place(WorldKit::make_barrier(), vec3(0, 0, -9.0f));
  place(WorldKit::make_beam(), vec3(-2.6f, 0, -14.0f));
  // The coins stand at z -2, -3.6, -5.2, -6.8 and -8.4, ending just short of the barrier at -9.
  for (int i = 0; i < 5; ++i) place(WorldKit::make_coin(), vec3(0, 0.9f, -2.0f - 1.6f * i));
  const char* tiers[] = {"normal", "rare", "legendary"};
  for (int i = 0; i < 3; ++i) place(WorldKit::make_chest(tiers[i]), vec3(-2.6f + 2.6f * i, 0.05f, -4.0f + 0.0f * i));
  place(WorldKit::make_tunnel(), vec3(0, 0, -95.0f));

  auto* cam = root.add<vr::Camera3D>("cam");
  cam->fov = 62.0f;
  cam->set_position(vec3(0, 3.4f, 9.2f));
  // The aim drops 2.2 over a distance of 13.2, a downward tilt of about 9 degrees.
  cam->look_at(vec3(0, 1.2f, -4.0f));
  cam->make_current();
}

}  // namespace

TEST_CASE("the run's stage under every map, drawn") {
  vr::set_data_root(vr_test::binary_dir());
  vr::App app;
  REQUIRE(app.init(vr_test::hidden_window(360, 640)));
  REQUIRE(app.renderer().ready());

  game::Catalog cat;
  const std::string dir = vr_test::binary_dir() + "/shots/world";
  vr::make_dirs(dir);
  for (const auto& map : cat.MAPS) {
    CAPTURE(map.id);
    auto* scene = app.tree().root()->add<vr::Node3D>("scene");
    // The same train goes into every scene, so the pictures differ by map theme alone.
    build_scene(*scene, map.value, *cat.TRAINS.find("red"));
    app.step_frames(2, 1.0f / 60.0f);
    REQUIRE(app.save_png(dir + "/" + map.id + ".png"));

    const vr::RenderStats& st = app.renderer().stats();
    MESSAGE(map.id << ": draws " << st.draw_calls << ", triangles " << st.triangles << ", shadow draws "
                   << st.shadow_draw_calls);
    // The lower bound catches a stage that failed to draw, the upper one a stage whose batching no
    // longer merges its pieces.
    CHECK(st.draw_calls > 20);
    CHECK(st.draw_calls < 120);

    // The picture is a scene, not a cleared screen: many distinct colours, the sky on
    // top differs from the ground at the bottom.
    vr::Rgba8Image img;
    REQUIRE(app.read_pixels(img));
    std::set<uint32_t> colours;
    for (int y = 0; y < img.height; y += 8)
      for (int x = 0; x < img.width; x += 8) {
        const uint8_t* p = &img.pixels[(static_cast<size_t>(y) * img.width + x) * 4];
        // Keeps the top five bits of each channel in a 15-bit key, so close shades count once: 200
        // and 207 both become 25, while 208 becomes 26. Noise or a faint gradient then adds few
        // entries.
        colours.insert((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
      }
    CHECK(colours.size() > 100);

    // One app serves all maps, so a scene left in the tree would add its lights, models and draw
    // calls to the next map's picture.
    app.tree().root()->remove_child(scene);
  }
}

TEST_CASE("camera-facing quads draw where their own node stands, batched or instanced") {
  vr_test::RenderFixture f(96, 96);
  f.plain_environment();
  f.camera(vec3(0, 0, 6), vec3(0), 60.0f);
  auto red = vr_test::unshaded(vr::Color(1, 0, 0, 1));
  // The batched plane and the instanced halos share this material, so both drawing paths face the
  // same billboard test.
  red->billboard = true;
  auto* model = f.root()->add<vr::Node3D>("model");
  model->add_child(WorldKit::box(vec3(0.6f), vr_test::unshaded(vr::Color(0, 1, 0, 1)), vec3(-1.5f, 0, 0)));
  model->add_child(WorldKit::plane(vr::vec2(0.8f, 0.8f), red, vec3(1.5f, 0, 0)));
  // Batching comes before the move on purpose: the red quad, at x 1.5 inside the model, must still
  // end up at (1.5, 0.8) in the world.
  StaticBatch::batch(*model);
  model->set_position(vec3(0, 0.8f, 0));  // moved as a whole after batching, as pooled models are

  auto halos = std::make_shared<vr::MultiMesh>();
  halos->mesh = vr::make_quad_mesh(vr::vec2(0.8f, 0.8f));
  // The count is set first so that instances 0 and 1 exist when their transforms are written.
  halos->set_instance_count(2);
  for (int i = 0; i < 2; ++i)
    halos->set_instance_transform(i, glm::translate(vr::mat4(1.0f), vec3(i == 0 ? -1.5f : 1.5f, -1.2f, 0)));
  auto* row = f.root()->add<vr::MultiMeshInstance3D>("halos");
  row->multimesh = halos;
  row->material_override = red;
  f.draw();

  // 48 pixels span tan(30 deg) * 6 metres at the quads' depth.
  auto px = [](float metres) { return static_cast<int>(std::lround(metres * 48.0f / (std::tan(vr::deg_to_rad(30.0f)) * 6.0f))); };
  auto is_red = [](vr_test::Rgb c) { return c.r > 200 && c.g < 40 && c.b < 40; };
  // One metre is about 13.9 pixels, so 1.5 becomes 21 and 0.8 becomes 11, giving pixel (69, 37).
  // Height is subtracted because rows count downwards. The quad reaches 5 pixels either way, which
  // absorbs the rounding.
  CHECK_MESSAGE(is_red(f.at(48 + px(1.5f), 48 - px(0.8f))), vr_test::rgb_text(f.at(48 + px(1.5f), 48 - px(0.8f))));
  CHECK(f.at(48, 48 - px(0.8f)).luma() == 0);  // nothing at the model's own origin
  // The box does not face the camera by itself, so it shows that ordinary geometry in the same
  // batch also followed the move.
  CHECK(f.at(48 - px(1.5f), 48 - px(0.8f)).g > 200);
  for (float x : {-1.5f, 1.5f}) {
    CAPTURE(x);
    CHECK(is_red(f.at(48 + px(x), 48 + px(1.2f))));
  }
  // The halos' node stands at x 0, so red here would mean the quads were placed by the node and
  // not by their instance transforms.
  CHECK(f.at(48, 48 + px(1.2f)).luma() == 0);
}
