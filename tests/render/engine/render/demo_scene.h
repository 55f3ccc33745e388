/*
 * Fills a caller's root node with a small fixed picture that exercises sky ambient, fog, filmic
 * tone mapping and shadows together. Two local helpers do the placing: one makes a material, the
 * other hangs a mesh under the root and hands back its node for further turning. The last step
 * makes the scene's own camera current, so the picture is framed from there.
 */
#pragma once
// The renderer's demo scene: ground, boxes, a cylinder, a sphere, a torus, a sun with
// shadows, two omni lights, fog and the game's sky.

#include <memory>
#include <string>

#include "engine/render/camera.h"
#include "engine/render/environment.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/visual_instance.h"

namespace vr_test {

inline void build_demo_scene(vr::Node* root, const std::string& sky_shader_path) {
  using namespace vr;
  auto env = std::make_shared<Environment>();
  env->background = BackgroundMode::Sky;
  env->sky_material = std::make_shared<ShaderMaterial>(sky_shader_path);
  env->ambient_source = AmbientSource::Sky;
  env->ambient_energy = 1.0f;
  env->tonemap = ToneMapper::Filmic;
  env->white = 6.0f;
  env->fog_enabled = true;
  env->fog_light_color = Color(0.67f, 0.75f, 0.81f);
  // By the formula the fog test checks, 1 - exp(-density * distance), something 60 units away gets
  // 1 - exp(-0.45), about 0.36 of fog.
  env->fog_density = 0.0075f;
  env->fog_aerial_perspective = 0.35f;
  env->fog_sky_affect = 0.35f;
  root->add<WorldEnvironment>()->environment = env;

  auto* sun = root->add<DirectionalLight3D>();
  sun->set_rotation_degrees(vec3(-52, 40, 0));
  sun->color = Color(1.0f, 0.96f, 0.9f);
  sun->energy = 1.9f;
  sun->shadow = true;
  sun->shadow_max_distance = 110.0f;
  sun->blend_splits = true;
  sun->shadow_bias = 0.02f;
  sun->shadow_normal_bias = 1.5f;
  sun->shadow_blur = 1.2f;

  // Makes a new material per call, so changing one object's look leaves the others alone.
  auto mat = [](Color c, float rough = 0.72f, float metal = 0.0f) {
    auto m = std::make_shared<StandardMaterial>();
    m->albedo_color = c;
    m->roughness = rough;
    m->metallic = metal;
    return m;
  };
  auto add = [&](MeshPtr mesh, MaterialPtr m, vec3 pos) {
    auto* mi = root->add<MeshInstance3D>(std::move(mesh), std::move(m));
    mi->set_position(pos);
    return mi;
  };
  add(make_plane_mesh(vec2(80, 120)), mat(Color(0.45f, 0.42f, 0.36f), 1.0f), vec3(0, 0, -30));
  // The centre sits at half the height, so the box rests on the ground at y 0: 1.6 high, centre at
  // 0.8. The other boxes, the cylinder and the sphere keep the same rule.
  add(make_box_mesh(vec3(1.6f)), mat(Color(0.8f, 0.25f, 0.2f)), vec3(-2.6f, 0.8f, -4));
  add(make_box_mesh(vec3(1.2f, 2.4f, 1.2f)), mat(Color(0.2f, 0.45f, 0.8f)), vec3(2.6f, 1.2f, -7))
      ->set_rotation(vec3(0, 0.5f, 0));
  // Boxes 6 long at a spacing of 9 leave gaps of 3; their centres run from z -14 to -59.
  for (int i = 0; i < 6; ++i)
    add(make_box_mesh(vec3(2.0f, 3.0f, 6.0f)), mat(Color(0.6f, 0.6f, 0.62f)), vec3(-6.5f, 1.5f, -14.0f - 9.0f * i));
  add(make_cylinder_mesh(0.5f, 0.5f, 2.0f), mat(Color(0.9f, 0.75f, 0.2f), 0.3f, 0.8f), vec3(0, 1.0f, -9));
  add(make_sphere_mesh(0.8f, 1.6f), mat(Color(0.95f, 0.95f, 0.95f), 0.2f), vec3(-0.6f, 0.8f, -2.5f));
  auto* torus = add(make_torus_mesh(0.5f, 1.0f), mat(Color(0.3f, 0.8f, 0.4f), 0.4f), vec3(1.4f, 0.9f, -3.0f));
  torus->set_rotation(vec3(1.2f, 0, 0));

  auto* omni1 = root->add<OmniLight3D>();
  omni1->set_position(vec3(-1.2f, 1.2f, -5.5f));
  omni1->color = Color(1.0f, 0.5f, 0.2f);
  omni1->energy = 3.0f;
  omni1->range = 5.0f;
  auto* omni2 = root->add<OmniLight3D>();
  omni2->set_position(vec3(2.5f, 0.6f, -1.2f));
  omni2->color = Color(0.3f, 0.5f, 1.0f);
  omni2->energy = 3.0f;
  omni2->range = 4.0f;

  auto* cam = root->add<Camera3D>();
  cam->fov = 60.0f;
  cam->set_position(vec3(0, 3.2f, 5.5f));
  cam->look_at(vec3(0, 0.8f, -6));
  cam->make_current();
}

}  // namespace vr_test
