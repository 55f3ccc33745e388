/*
 * Fills a caller's root node with a fixed, heavy load for renderer tests. Nodes hang from the root
 * through add, while meshes and materials are shared pointers, with eight box materials reused
 * across the model groups. The layout runs from the camera toward -z, and building it also makes
 * its own camera current. The steady-state allocation test wants more than 100 draw calls; the 40
 * merged, 60 separate, one instanced and one ground node come to 102, so taking models away can
 * fail it.
 */
#pragma once
// A scene shaped like a run: 40 merged meshes, 1 300 instanced boxes, 60 separate
// meshes, a shadowed sun, omni lights, fog and a sky.

#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <string>

#include "engine/render/camera.h"
#include "engine/render/environment.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/visual_instance.h"

namespace vr_test {

inline void build_busy_scene(vr::Node* root, const std::string& sky_shader_path) {
  using namespace vr;
  auto env = std::make_shared<Environment>();
  env->background = BackgroundMode::Sky;
  env->sky_material = std::make_shared<ShaderMaterial>(sky_shader_path);
  env->fog_enabled = true;
  env->white = 6.0f;
  root->add<WorldEnvironment>()->environment = env;
  auto* sun = root->add<DirectionalLight3D>();
  sun->set_rotation_degrees(vec3(-52, 40, 0));
  sun->shadow = true;
  sun->shadow_max_distance = 110.0f;
  sun->blend_splits = true;
  for (int i = 0; i < 4; ++i) {
    auto* o = root->add<OmniLight3D>();
    o->set_position(vec3(i % 2 ? 4.0f : -4.0f, 3.0f, -10.0f * i));
    o->range = 8.0f;
  }
  auto* cam = root->add<Camera3D>();
  cam->set_position(vec3(0, 4, 8));
  cam->look_at(vec3(0, 1, -20));
  cam->make_current();

  // 40 merged meshes of 24 boxes each, 8 materials.
  std::shared_ptr<StandardMaterial> mats[8];
  for (int i = 0; i < 8; ++i) {
    mats[i] = std::make_shared<StandardMaterial>();
    mats[i]->albedo_color = Color(0.2f + 0.1f * i, 0.5f, 0.8f - 0.1f * i);
    mats[i]->roughness = 0.7f;
  }
  for (int m = 0; m < 40; ++m) {
    SurfaceArrays merged;
    for (int b = 0; b < 24; ++b) {
      SurfaceArrays box = box_arrays(vec3(0.4f, 0.3f + 0.05f * b, 0.6f));
      // Taken before this box's vertices go in: box indices count from the box's own first vertex,
      // so they are shifted by what earlier boxes left here. Unshifted, later boxes would repeat
      // the first one's triangles.
      uint32_t base = static_cast<uint32_t>(merged.positions.size());
      // Six columns by four rows: b = 23 is column 5, row 3, so x is 2.0 and z is 3.6.
      vec3 off((b % 6) * 0.9f - 2.5f, 0.3f, (b / 6) * 1.2f);
      for (size_t k = 0; k < box.positions.size(); ++k) {
        merged.positions.push_back(box.positions[k] + off);
        merged.normals.push_back(box.normals[k]);
        merged.uvs.push_back(box.uvs[k]);
      }
      for (uint32_t idx : box.indices) merged.indices.push_back(base + idx);
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->add_surface(std::move(merged));
    auto* mi = root->add<MeshInstance3D>(mesh, mats[m % 8]);
    mi->set_position(vec3((m % 2 ? 6.0f : -6.0f), 0, -6.0f * (m / 2)));
  }
  // 1 300 instanced boxes (coins, sleepers).
  auto mm = std::make_shared<MultiMesh>();
  mm->mesh = make_box_mesh(vec3(0.3f, 0.3f, 0.05f));
  mm->use_colors = true;
  mm->set_instance_count(1300);
  // Three lanes, rows 0.9 apart: i = 1299 falls in row 433, at x -2.6 and z -389.7.
  for (int i = 0; i < 1300; ++i)
    mm->set_instance_transform(i, glm::translate(mat4(1.0f), vec3((i % 3 - 1) * 2.6f, 0.8f, -0.9f * (i / 3))));
  auto* mmi = root->add<MultiMeshInstance3D>();
  mmi->multimesh = mm;
  mmi->material_override = mats[0];
  // 60 separate meshes (trains, barriers, props).
  for (int i = 0; i < 60; ++i) {
    // The mesh is built anew for each node although the sizes match, so these nodes share
    // materials but no mesh.
    auto* mi = root->add<MeshInstance3D>(make_box_mesh(vec3(2.4f, 3.0f, 10.0f)), mats[i % 8]);
    mi->set_position(vec3((i % 3 - 1) * 2.6f, 1.5f, -15.0f * (i / 3) - 10.0f));
  }
  auto ground = std::make_shared<StandardMaterial>();
  root->add<MeshInstance3D>(make_plane_mesh(vec2(40, 400)), ground)->set_position(vec3(0, 0, -180));
}

}  // namespace vr_test
