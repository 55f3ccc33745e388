// WorldKit: the environment (sky, ambient, tone mapping, fog), the sun and map themes.

#include "game/world/world_kit.h"

namespace game {

std::unique_ptr<vr::WorldEnvironment> WorldKit::make_environment() {
  auto we = std::make_unique<vr::WorldEnvironment>();
  auto env = std::make_shared<vr::Environment>();
  env->background = vr::BackgroundMode::Sky;
  // No parameter is set: the program's own defaults stand until a theme sets them.
  env->sky_material = std::make_shared<vr::ShaderMaterial>(SKY_SHADER);
  env->ambient_source = vr::AmbientSource::Sky;
  env->ambient_energy = 1.0f;
  env->tonemap = vr::ToneMapper::Filmic;
  env->white = 6.0f;
  env->fog_enabled = true;
  env->fog_light_color = vr::Color(0.67f, 0.75f, 0.81f);
  env->fog_density = 0.0075f;
  env->fog_aerial_perspective = 0.35f;
  env->fog_sky_affect = 0.35f;
  // A soft glow around emission and the brightest highlights.
  env->bloom_intensity = 0.08f;
  env->bloom_threshold = 1.0f;
  we->environment = std::move(env);
  return we;
}

std::unique_ptr<vr::DirectionalLight3D> WorldKit::make_sun() {
  auto sun = std::make_unique<vr::DirectionalLight3D>("Sun");
  sun->set_rotation_degrees(vr::vec3(-52.0f, 40.0f, 0.0f));
  sun->color = vr::Color(1.0f, 0.96f, 0.9f);
  sun->energy = 1.9f;
  sun->shadow = true;
  sun->shadow_max_distance = 110.0f;
  sun->shadow_splits = 4;
  sun->blend_splits = true;
  sun->shadow_bias = 0.02f;
  sun->shadow_normal_bias = 1.5f;
  sun->shadow_blur = 1.2f;
  return sun;
}

void WorldKit::apply_theme(vr::WorldEnvironment& we, vr::DirectionalLight3D& sun, const Record& th) {
  if (th.empty()) return;
  vr::Environment* env = we.environment.get();

  const Record& sky = th.record("sky");
  if (env && env->sky_material && env->sky_material->shader_path == SKY_SHADER) {
    vr::ShaderMaterial& shader = *env->sky_material;
    for (const char* key : {"zenith", "horizon", "haze", "cloud_light"})
      if (sky.has(key)) shader.set_param(std::string(key) + "_color", sky.color(key));
    for (const char* key : {"cloud_cover", "sun_warmth"})
      if (sky.has(key)) shader.set_param(key, static_cast<float>(sky.number(key)));
  }

  const Record& sun_rec = th.record("sun");
  if (sun_rec.has("color")) sun.color = sun_rec.color("color");
  if (sun_rec.has("energy")) sun.energy = static_cast<float>(sun_rec.number("energy"));
  if (sun_rec.has("rot")) sun.set_rotation_degrees(sun_rec.vec3("rot"));

  if (!env) return;
  const Record& fog = th.record("fog");
  if (fog.has("color")) env->fog_light_color = fog.color("color");
  if (fog.has("density")) env->fog_density = static_cast<float>(fog.number("density"));
  if (th.has("ambient")) env->ambient_energy = static_cast<float>(th.number("ambient"));

  // Beyond those, optional keys of a theme's own look: the sky's light left in the sun's
  // shadow, where the fog closes over the world's far edge, and the grade of the picture.
  const auto set = [](const Record& r, const char* key, float& into) {
    if (r.has(key)) into = static_cast<float>(r.number(key, into));
  };
  set(sun_rec, "shade", env->shadow_ambient);
  set(fog, "sky_affect", env->fog_sky_affect);
  set(fog, "far_begin", env->fog_depth_begin);
  set(fog, "far_end", env->fog_depth_end);
  const Record& grade = th.record("grade");
  // The exposure multiplies the one the caller set (the run's, the hall's).
  if (grade.has("exposure")) env->exposure *= static_cast<float>(grade.number("exposure", 1.0));
  set(grade, "contrast", env->grade_contrast);
  set(grade, "saturation", env->grade_saturation);
  if (grade.has("tint")) env->grade_tint = grade.color("tint", env->grade_tint);
  set(grade, "bloom", env->bloom_intensity);
  set(grade, "bloom_threshold", env->bloom_threshold);
  set(grade, "heat_haze", env->heat_haze);
  env->changed();
}

}  // namespace game
