// A run's light under each map: its own sky and ambient, shadows of the runner and a
// train on the ground, and a tunnel ahead that reads as a dark mouth with daylight at
// its far end. Frames go to <build>/shots/run_light/ for a look.

#include <doctest/doctest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/app/app.h"
#include "engine/core/files.h"
#include "engine/core/random.h"
#include "engine/render/renderer.h"
#include "game/data/game_data.h"
#include "game/run/run_scene.h"
#include "tests/support/test_support.h"
#include "tests/support/hidden_window.h"

using namespace game;
using vr::vec3;

namespace {

constexpr int W = 360, H = 640;

struct Frame {
  vr::Rgba8Image img;
  // Mean of r + g + b over the (2r+1)^2 pixels around (x, y); -1 off screen.
  double luma(int x, int y, int r = 2) const {
    if (x - r < 0 || y - r < 0 || x + r >= img.width || y + r >= img.height) return -1.0;
    double sum = 0.0;
    for (int j = -r; j <= r; ++j)
      for (int i = -r; i <= r; ++i) {
        const uint8_t* p = &img.pixels[(static_cast<size_t>(y + j) * img.width + (x + i)) * 4];
        sum += p[0] + p[1] + p[2];
      }
    return sum / ((2 * r + 1) * (2 * r + 1));
  }
};

struct Lit {
  vr::App app;
  GameData data;
  RunScene* run = nullptr;

  Lit() {
    vr::set_data_root(vr_test::binary_dir());
    REQUIRE(app.init(vr_test::hidden_window(W, H)));
    REQUIRE(app.renderer().ready());
  }

  void start(const std::string& map) {
    if (run) app.tree().root()->remove_child(run);
    data.equipped.set("map", map);
    run = app.tree().root()->add<RunScene>(RunKit::standard(), data);
    run->set_seed(21);
    run->setup();
    run->stage_sim().clear_placed();
    run->stage_sim().hold_spawning();
  }

  Frame draw(int frames = 2) {
    app.step_frames(frames, 1.0f / 60.0f);
    Frame f;
    REQUIRE(app.read_pixels(f.img));
    return f;
  }

  // Where a world point lands on screen, in pixels from the top left.
  bool project(vec3 p, int& x, int& y) const {
    const vr::Camera3D& cam = *run->cam;
    const vr::vec4 c = cam.projection(static_cast<float>(W) / H) * cam.view() * vr::vec4(p, 1.0f);
    if (c.w <= 0.0f) return false;
    x = static_cast<int>((c.x / c.w * 0.5f + 0.5f) * W);
    y = static_cast<int>((0.5f - c.y / c.w * 0.5f) * H);
    return x >= 0 && y >= 0 && x < W && y < H;
  }

  // The ground point where the sun's ray through p meets y = 0.
  vec3 shadow_of(vec3 p) const {
    const vec3 d = run->sun->direction();
    return p + d * (p.y / std::max(-d.y, 0.05f));
  }
};

vr::Aabb world_box(vr::Node& n) {
  vr::Aabb box;
  if (auto* mi = dynamic_cast<vr::MeshInstance3D*>(&n); mi && mi->mesh) box.merge(mi->mesh->aabb().transformed(mi->global_transform()));
  for (auto& c : n.children()) box.merge(world_box(*c));
  return box;
}

// Sky: the mean of r + g + b over the top tenth of the frame, HUD-free in these frames.
double sky_luma(const Frame& f) {
  double sum = 0.0;
  int n = 0;
  for (int y = 4; y < H / 10; y += 4)
    for (int x = 4; x < W - 4; x += 8, ++n) sum += f.luma(x, y, 1);
  return sum / n;
}

double record_luma(const vr::Color& c) { return c.r + c.g + c.b; }

}  // namespace

TEST_CASE("each map lights a run with its own sky, ambient and sun, and the sun casts shadows") {
  Lit lit;
  const std::string dir = vr_test::binary_dir() + "/shots/run_light";
  vr::make_dirs(dir);

  struct Seen {
    std::string map;
    double sky = 0, ambient = 0, sky_record = 0, ambient_record = 0;
  };
  std::vector<Seen> seen;
  for (const auto& map : lit.data.MAPS) {
    CAPTURE(map.id);
    lit.start(map.id);
    RunScene& run = *lit.run;
    run.stage_sim().spawn_train(2, -16.0, false);
    REQUIRE(!run.state().obstacles.empty());
    const Frame on = lit.draw();
    REQUIRE(lit.app.save_png(dir + "/" + map.id + ".png"));
    CHECK(lit.app.renderer().stats().shadow_draw_calls > 0);
    run.sun->shadow = false;
    const Frame off = lit.draw(1);

    // The runner: the ground along the line its body's shadow takes, from the feet out.
    const vec3 feet = run.player->global_position();
    const vec3 head_shadow = lit.shadow_of(feet + vec3(0, 1.5f, 0));
    const vec3 across = glm::normalize(glm::cross(head_shadow - feet + vec3(0, 0, 1e-4f), vec3(0, 1, 0)));
    double runner = 1e9;
    for (float t = 0.1f; t <= 1.0f; t += 0.1f)
      for (float side : {-0.12f, 0.0f, 0.12f}) {
        int x = 0, y = 0;
        const vec3 g = feet + (head_shadow - feet) * t + across * side;
        if (!lit.project(vec3(g.x, 0.0f, g.z), x, y)) continue;
        if (off.luma(x, y, 1) > 30) runner = std::min(runner, on.luma(x, y, 1) / off.luma(x, y, 1));
      }
    // The train: the strip of ground beside its long side that its body shades, as far
    // out as the sun's slant carries the roof's edge.
    const vr::Aabb box = world_box(*run.node_of(run.state().obstacles.front()));
    const vec3 d = run.sun->direction();
    const float reach = box.max.y * std::abs(d.x) / std::max(-d.y, 0.05f);
    const float edge = d.x < 0 ? box.min.x : box.max.x, out = d.x < 0 ? -1.0f : 1.0f;
    double train = 1e9;
    for (float s = -0.3f; s <= reach; s += 0.1f)
      for (float t = 0.15f; t < 0.9f; t += 0.15f) {
        int x = 0, y = 0;
        if (!lit.project(vec3(edge + out * s, 0.0f, box.min.z + t * (box.max.z - box.min.z)), x, y)) continue;
        if (off.luma(x, y, 1) > 30) train = std::min(train, on.luma(x, y, 1) / off.luma(x, y, 1));
      }
    MESSAGE(map.id << ": runner shadow " << runner << ", train shadow " << train << " (shadowed / unshadowed)");
    CHECK(runner < 0.85);
    CHECK(train < 0.85);

    // Ambient alone: no sun, no fill.
    run.sun->hide();
    run.fill_light->hide();
    const Frame ambient = lit.draw(1);
    run.sun->show();
    run.fill_light->show();
    run.sun->shadow = true;

    const Record& sky = map.value.record("sky");
    Seen s;
    s.map = map.id;
    s.sky = sky_luma(on);
    s.ambient = ambient.luma(W / 2, H * 9 / 10, 6);
    s.sky_record = record_luma(sky.color("zenith")) + record_luma(sky.color("horizon"));
    s.ambient_record = map.value.number("ambient") * s.sky_record;
    MESSAGE(map.id << ": sky " << s.sky << ", ambient-lit ground " << s.ambient);
    seen.push_back(s);
  }
  REQUIRE(seen.size() == 4);
  // The themes rank alike on screen and in their records.
  for (size_t a = 0; a < seen.size(); ++a)
    for (size_t b = 0; b < seen.size(); ++b) {
      if (seen[a].sky_record < seen[b].sky_record - 0.1) {
        CAPTURE(seen[a].map);
        CAPTURE(seen[b].map);
        CHECK(seen[a].sky < seen[b].sky);
      }
      if (seen[a].ambient_record < seen[b].ambient_record - 0.1) {
        CAPTURE(seen[a].map);
        CAPTURE(seen[b].map);
        CHECK(seen[a].ambient < seen[b].ambient);
      }
    }
}

TEST_CASE("a tunnel ahead is a dark mouth with daylight at its far end") {
  Lit lit;
  lit.start("station_dusk");
  RunScene& run = *lit.run;
  constexpr float CENTRE = -64.0f;  // the near sleeve's mouth 27 m ahead of the runner
  run.stage_sim().spawn_tunnel(CENTRE);
  const Frame f = lit.draw();
  REQUIRE(lit.app.save_png(vr_test::binary_dir() + "/shots/run_light/tunnel_approach.png"));

  // The mouth on screen: rays into the near sleeve around its middle (clear of the
  // lamp row overhead), where the end glow used to stand as a white panel.
  const float mouth = CENTRE + 37.0f - 2.0f;
  double mouth_mean = 0.0, brightest_mouth = 0.0;
  const vec3 ring[] = {vec3(-2.5f, 1.2f, mouth), vec3(2.5f, 1.2f, mouth), vec3(-2.5f, 3.0f, mouth),
                       vec3(2.5f, 3.0f, mouth), vec3(-1.2f, 0.6f, mouth), vec3(1.2f, 0.6f, mouth)};
  for (vec3 p : ring) {
    int x = 0, y = 0;
    REQUIRE(lit.project(p, x, y));
    brightest_mouth = std::max(brightest_mouth, f.luma(x, y, 1));
    mouth_mean += f.luma(x, y, 1) / std::size(ring);
  }
  int fx = 0, fy = 0;
  REQUIRE(lit.project(vec3(0.0f, 2.3f, CENTRE - 36.6f), fx, fy));
  const double far_end = f.luma(fx, fy, 1);
  MESSAGE("mouth mean " << mouth_mean << ", brightest " << brightest_mouth << ", far end " << far_end);
  // r + g + b: the mouth stays below a third of full white; the far end is well lit.
  CHECK(brightest_mouth < 255.0);
  CHECK(far_end > 420.0);
  CHECK(far_end > 2.0 * brightest_mouth);
}
