// Views of things that are not figures (a train, a board): framed by their size.

#include <algorithm>
#include <cmath>

#include "engine/render/camera.h"
#include "engine/render/sub_viewport.h"
#include "engine/render/visual_instance.h"
#include "game/ui/ui_core.h"

namespace game {

namespace {
// Walks the children depth first, carrying the product of the transforms down to each. A child
// that is not a Node3D passes its parent's matrix on unchanged, so meshes below it still land in
// the right place.
void gather(const vr::Node& n, const vr::mat4& to_root, vr::Aabb& box) {
  for (const auto& c : n.children()) {
    vr::mat4 m = to_root;
    if (auto* n3 = dynamic_cast<const vr::Node3D*>(c.get())) m = to_root * n3->transform();
    if (auto* mi = dynamic_cast<const vr::MeshInstance3D*>(c.get()))
      if (mi->mesh) box.merge(mi->mesh->aabb().transformed(m));
    gather(*c, m, box);
  }
}
}  // namespace

// Starting from the model's own transform puts the box in the space of the model's parent, the
// same space the camera is placed in.
vr::Aabb UICore::model_bounds(const vr::Node3D& model) {
  vr::Aabb box;
  gather(model, model.transform(), box);
  return box;
}

void UICore::frame_bounds(vr::Camera3D& camera, const vr::Aabb& box, float aspect, float yaw, float pitch) {
  const vr::vec3 centre = box.center();
  // Half the box's diagonal; the floor of 0.1 keeps the camera off the centre when the box is
  // tiny.
  const float radius = std::max(0.1f, glm::length(box.size()) * 0.5f);
  // Far enough back that a ball round the whole model fits the narrower way of the view.
  const float half_v = glm::radians(camera.fov) * 0.5f;
  // With fov 36 and aspect 0.5, half_v is 18 degrees and half_h about 9.2, so the width decides
  // the distance: about 6.4 radii.
  const float half_h = std::atan(std::tan(half_v) * aspect);
  const float distance = radius / std::sin(std::min(half_v, half_h)) * 1.02f;
  // Yaw 0 and pitch 0 look from +z; a positive pitch raises the camera.
  const vr::vec3 dir(std::sin(yaw) * std::cos(pitch), std::sin(pitch), std::cos(yaw) * std::cos(pitch));
  camera.set_position(centre + dir * distance);
  camera.look_at(centre);
  camera.far = distance + radius * 2.0f + 1.0f;
}

std::unique_ptr<vr::TextureRect> UICore::model_view(std::unique_ptr<vr::Node3D> model, int width, int height,
                                                     float yaw, float pitch) {
  // Measured before the move below, which leaves model empty.
  const vr::Aabb box = model ? model_bounds(*model) : vr::Aabb{};
  auto rect = portrait_view(std::move(model), width, height);
  if (auto* cam = rect->find_child_as<vr::Camera3D>("PortraitCamera"))
    frame_bounds(*cam, box, static_cast<float>(width) / static_cast<float>(height), yaw, pitch);
  return rect;
}

}  // namespace game
