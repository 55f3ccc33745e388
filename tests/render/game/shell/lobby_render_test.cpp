// The lobby drawn headless: the splash over the hall, the lobby after the flight, the
// hall from three places along the walk and every kiosk close up. The pictures land in
// the build folder as shell_*.png; a few pixel checks catch an empty or unlit view.

#include <cmath>
#include <string>

#include "engine/core/files.h"
#include "engine/ui/ui_layer.h"
#include "game/shell/kiosk_views.h"
#include "game/shell/main_scene.h"
#include "game/ui/lobby_ui.h"
#include "game/world/station.h"
#include "tests/render/engine/render/render_fixture.h"
#include "tests/support/test_support.h"

using namespace vr_test;
using game::GameState;
using game::Main;
using vr::vec3;

namespace {

struct LobbyShots : RenderFixture {
  vr::UiLayer& layer = app.ui();
  game::GameData data;
  Main* main = nullptr;

  LobbyShots() : RenderFixture(360, 640) {
    vr::set_data_root(binary_dir());
    vr::set_user_data_dir_override(make_temp_dir("shell_render"));
    main = root()->add<Main>(data);
    main->setup();
  }
  ~LobbyShots() { vr::set_user_data_dir_override(""); }

  void shoot(const std::string& name) {
    draw(2);
    REQUIRE(app.save_png(binary_dir() + "/shell_" + name + ".png"));
  }
  // Mean brightness (0-765) and how many pixels differ clearly from the mean.
  std::pair<double, int> spread() const {
    double sum = 0;
    const int n = frame.width * frame.height;
    for (int i = 0; i < n; ++i) sum += frame.pixels[i * 4] + frame.pixels[i * 4 + 1] + frame.pixels[i * 4 + 2];
    const double mean = sum / n;
    int off = 0;
    for (int i = 0; i < n; ++i)
      off += std::abs(frame.pixels[i * 4] + frame.pixels[i * 4 + 1] + frame.pixels[i * 4 + 2] - mean) > 60;
    return {mean, off};
  }
  // Pixels whose colour leans toward `accent` (hue match, reasonably bright).
  int accent_pixels(vr::Color accent) const {
    const vec3 want = glm::normalize(vec3(accent.r, accent.g, accent.b));
    int n = 0;
    for (int i = 0; i < frame.width * frame.height; ++i) {
      vec3 c(frame.pixels[i * 4], frame.pixels[i * 4 + 1], frame.pixels[i * 4 + 2]);
      if (c.r + c.g + c.b < 150) continue;
      n += glm::dot(glm::normalize(c), want) > 0.985f;
    }
    return n;
  }
  // Puts the hero at `p` with the camera where the follow camera settles behind it.
  void stand_at(vec3 p) {
    main->roam().place_hero(p);
    main->lobby().hero->set_position(p);
    main->roam().fix_camera(game::LobbyRoam::follow_pos(p), game::LobbyRoam::follow_look(p));
  }
};

}  // namespace

TEST_CASE("the splash over the hall, then the lobby after the flight") {
  LobbyShots s;
  s.shoot("splash");
  auto [mean, off] = s.spread();
  CHECK(mean > 60);              // the hall is lit, not the bare clear colour
  CHECK(off > 360 * 640 / 20);   // and has something to see
  // The enter button: gold near the bottom.
  Rgb button = s.at(180, 565);
  CHECK_MESSAGE(button.r > 180, rgb_text(button));
  CHECK(button.r > button.b + 60);

  s.main->ui()->enter_pressed.emit();
  s.app.step_frames_undrawn(170, 1.0f / 60.0f);
  REQUIRE(s.main->flow().state() == GameState::LOBBY);
  s.shoot("lobby");
  // The hero stands in the middle of the view, lit: its pixels are not the floor's.
  Rgb centre = s.at(180, 400);
  Rgb floor = s.at(40, 600);
  CHECK_MESSAGE(std::abs(centre.luma() - floor.luma()) > 20, rgb_text(centre), " vs ", rgb_text(floor));
}

TEST_CASE("the hall from three places along the walk, and each kiosk close up") {
  LobbyShots s;
  s.main->ui()->enter_pressed.emit();
  s.app.step_frames_undrawn(170, 1.0f / 60.0f);
  REQUIRE(s.main->flow().state() == GameState::LOBBY);
  s.main->ui()->hide();  // the view alone
  const vec3 walk[] = {{1.2f, 0.636f, -6.0f}, {6.0f, 0.636f, -14.0f}, {12.0f, 0.636f, 4.0f}};
  for (int i = 0; i < 3; ++i) {
    CAPTURE(i);
    s.stand_at(walk[i]);
    s.shoot("walk" + std::to_string(i + 1));
    auto [mean, off] = s.spread();
    CHECK(mean > 60);
    CHECK(off > 360 * 640 / 20);
  }

  const auto& table = game::Station::kiosk_table();
  for (size_t i = 0; i < table.size(); ++i) {
    CAPTURE(table[i].title);
    // Before the counter, with nothing of the hall in between.
    s.main->lobby().hero->hide();
    vec3 pos, look;
    REQUIRE(game::kiosk_view(s.main->roam(), i, pos, look));
    s.main->roam().fix_camera(pos, look);
    s.shoot("kiosk" + std::to_string(i + 1));
    // The accent shows: counter top, light strip, sign bar and the lit title.
    CHECK(s.accent_pixels(table[i].accent) > 300);
  }
}
