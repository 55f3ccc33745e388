// Portraits: a figure in an off-screen view with a world of its own (environment,
// two lights, camera), shown by an image element that owns the view.

#include "engine/render/camera.h"
#include "engine/render/environment.h"
#include "engine/render/light.h"
#include "engine/render/sub_viewport.h"
#include "game/rig/actor_base.h"
#include "game/ui/ui_core.h"

namespace game {

using vr::Color;
using vr::vec3;

std::unique_ptr<vr::TextureRect> UICore::portrait_view(std::unique_ptr<vr::Node3D> figure, int width, int height) {
  auto rect = std::make_unique<vr::TextureRect>("Portrait");
  auto* view = rect->add<vr::SubViewport>("PortraitView");
  view->set_size(width, height);
  view->transparent_background = true;
  view->msaa = 4;
  view->update_every_frame = false;  // a still figure: drawn once, again when it changes

  auto env = std::make_shared<vr::Environment>();
  env->background = vr::BackgroundMode::ClearColor;
  env->background_color = Color(0, 0, 0, 0);
  env->ambient_source = vr::AmbientSource::Color;
  env->ambient_color = Color(0.86f, 0.9f, 1.0f);
  env->ambient_energy = 1.35f;
  env->ambient_sky_contribution = 0.0f;
  env->tonemap = vr::ToneMapper::Filmic;
  view->add<vr::WorldEnvironment>()->environment = env;

  // Key light from above, the camera's side and its right; rim light from behind left.
  auto* key = view->add<vr::DirectionalLight3D>("KeyLight");
  key->color = Color(1.0f, 0.94f, 0.84f);
  key->energy = 2.2f;
  key->set_rotation_degrees(vec3(-22.0f, 34.0f, 0.0f));
  auto* rim = view->add<vr::DirectionalLight3D>("RimLight");
  rim->color = Color(0.62f, 0.8f, 1.0f);
  rim->energy = 1.1f;
  rim->set_rotation_degrees(vec3(-10.0f, 210.0f, 0.0f));

  auto* cam = view->add<vr::Camera3D>("PortraitCamera");
  cam->fov = 36.0f;
  cam->set_position(vec3(0.0f, 0.96f, 3.05f));
  cam->look_at(vec3(0.0f, 0.94f, 0.0f));
  cam->make_current();

  if (figure) view->add_child(std::move(figure));

  rect->texture = view->texture();
  rect->stretch = vr::StretchMode::KeepAspectCentered;
  rect->ignore_texture_size = true;
  rect->custom_minimum_size = vr::vec2(0.0f, static_cast<float>(height));
  rect->mouse_filter = vr::MouseFilter::Ignore;
  return rect;
}

std::unique_ptr<vr::TextureRect> UICore::portrait(const Record& rig, int width, int height, float turn) {
  std::unique_ptr<ActorBase> actor = make_procedural_actor(rig);
  actor->set_position(vec3(0.0f));
  actor->set_rotation(vec3(0.0f, turn, 0.0f));
  // One idle step poses the figure; it gets no further steps, so the picture is still.
  actor->play("idle", 0.016f, 0.0f);
  return portrait_view(std::move(actor), width, height);
}

}  // namespace game
