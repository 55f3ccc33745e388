#pragma once
// A hidden window with a GL context and helpers to build small scenes and read back
// what the renderer drew.

#include <doctest/doctest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/app/app.h"
#include "engine/render/camera.h"
#include "engine/render/color_math.h"
#include "engine/render/environment.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/visual_instance.h"
#include "tests/support/hidden_window.h"

namespace vr_test {

struct Rgb {
  int r = 0, g = 0, b = 0, a = 0;
  int luma() const { return r + g + b; }
};

inline doctest::String rgb_text(const Rgb& c) {
  return doctest::String((std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
                          std::to_string(c.a)).c_str());
}

struct RenderFixture {
  vr::App app;
  vr::Rgba8Image frame;
  int width, height;

  explicit RenderFixture(int w = 96, int h = 96) : width(w), height(h) {
    REQUIRE(app.init(vr_test::hidden_window(w, h)));
    REQUIRE(app.renderer().ready());
  }

  vr::Node* root() { return app.tree().root(); }

  // Draws n frames and reads the last back.
  void draw(int frames = 1) {
    app.step_frames(frames, 1.0f / 60.0f);
    REQUIRE(app.read_pixels(frame));
  }

  Rgb at(int x, int y) const {
    const uint8_t* p = &frame.pixels[(static_cast<size_t>(y) * frame.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
  }

  vr::Camera3D* camera(vr::vec3 pos, vr::vec3 target, float fov = 60.0f) {
    auto* cam = root()->add<vr::Camera3D>();
    cam->fov = fov;
    cam->set_position(pos);
    cam->look_at(target);
    cam->make_current();
    return cam;
  }

  // An environment with linear output, no ambient and no fog unless a test asks.
  std::shared_ptr<vr::Environment> plain_environment(vr::Color background = vr::Color(0, 0, 0, 1)) {
    auto env = std::make_shared<vr::Environment>();
    env->background = vr::BackgroundMode::Color;
    env->background_color = background;
    env->ambient_source = vr::AmbientSource::Color;
    env->ambient_color = vr::Color(0, 0, 0, 1);
    env->ambient_energy = 0.0f;
    env->tonemap = vr::ToneMapper::Linear;
    auto* we = root()->add<vr::WorldEnvironment>();
    we->environment = env;
    return env;
  }

  // A white floor seen straight down from 8 m under a little ambient light, and a sun
  // casting shadows from +x, 60 degrees up: where the shadow tests stand their casters.
  vr::DirectionalLight3D* sunlit_floor();

  vr::MeshInstance3D* mesh(vr::MeshPtr m, vr::MaterialPtr mat, vr::vec3 pos = vr::vec3(0.0f), vr::Node* parent = nullptr) {
    auto* mi = (parent ? parent : root())->add<vr::MeshInstance3D>(std::move(m), std::move(mat));
    mi->set_position(pos);
    return mi;
  }
};

inline std::shared_ptr<vr::StandardMaterial> unshaded(vr::Color c) {
  auto m = std::make_shared<vr::StandardMaterial>();
  m->unshaded = true;
  m->albedo_color = c;
  return m;
}

inline std::shared_ptr<vr::StandardMaterial> lit(vr::Color c, float roughness = 1.0f) {
  auto m = std::make_shared<vr::StandardMaterial>();
  m->albedo_color = c;
  m->roughness = roughness;
  m->specular_enabled = false;
  return m;
}

inline vr::DirectionalLight3D* RenderFixture::sunlit_floor() {
  auto env = plain_environment();
  env->ambient_color = vr::Color(0.5f, 0.5f, 0.5f, 1);
  env->ambient_energy = 0.3f;
  camera(vr::vec3(0, 8, 0.01f), vr::vec3(0, 0, 0), 50.0f);
  auto* sun = root()->add<vr::DirectionalLight3D>();
  sun->set_rotation_degrees(vr::vec3(-60, 90, 0));  // comes from +x, travels toward -x
  sun->shadow = true;
  sun->shadow_max_distance = 40.0f;
  mesh(vr::make_plane_mesh(vr::vec2(20, 20)), lit(vr::Color(1, 1, 1, 1)));
  return sun;
}

inline int to8(float linear) { return static_cast<int>(std::lround(vr::linear_to_srgb(linear) * 255.0f)); }

}  // namespace vr_test
