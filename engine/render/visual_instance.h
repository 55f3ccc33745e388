#pragma once
// Drawable nodes: meshes and instanced multimeshes, each with an optional
// whole-instance material override and a shadow-casting setting.

#include <memory>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/scene/node3d.h"

namespace vr {

class Skeleton3D;
class Skin;

enum class ShadowCasting { Off, On, ShadowsOnly };

class GeometryInstance3D : public Node3D {
 public:
  using Node3D::Node3D;
  // Replaces every surface's material when set.
  MaterialPtr material_override;
  ShadowCasting cast_shadow = ShadowCasting::On;
  // Bit mask of render layers; cameras and sub-views see the layers they cull in.
  uint32_t layers = 1;

  // Surface materials of this instance alone, in place of the mesh's (an empty slot
  // keeps the mesh's): a look given to one instance never reaches others sharing the mesh.
  std::vector<MaterialPtr> surface_materials;
  void set_surface_material(size_t surface, MaterialPtr material) {
    if (surface_materials.size() <= surface) surface_materials.resize(surface + 1);
    surface_materials[surface] = std::move(material);
  }

  // The material a surface draws with: the override, else the instance's own for that
  // surface, else the surface's.
  const MaterialPtr& material_for(const Mesh& mesh, size_t surface) const {
    if (material_override) return material_override;
    if (surface < surface_materials.size() && surface_materials[surface]) return surface_materials[surface];
    return mesh.surface_material(surface);
  }

 protected:
  void on_enter_tree() override;
};

// Counts geometry nodes entering a scene tree. When it moves, the renderer prepares
// every mesh of the world (hidden ones too) in its next frame, so a model that shows
// later costs no first-use work in the frame it appears.
uint64_t geometry_entered_serial();

class MeshInstance3D : public GeometryInstance3D {
 public:
  explicit MeshInstance3D(std::string name = "MeshInstance3D") : GeometryInstance3D(std::move(name)) {
    kind_ = NodeKind::MeshInstance3D;
  }
  MeshInstance3D(MeshPtr m, MaterialPtr override_material, std::string name = "MeshInstance3D")
      : GeometryInstance3D(std::move(name)) {
    kind_ = NodeKind::MeshInstance3D;
    mesh = std::move(m);
    material_override = std::move(override_material);
  }

  MeshPtr mesh;
  // Skinned meshes: the skeleton whose poses deform this mesh, and the binds that map
  // the mesh's bone indices to the skeleton's bones.
  Skeleton3D* skeleton = nullptr;
  std::shared_ptr<Skin> skin;
};

class MultiMesh : public Resource {
 public:
  MeshPtr mesh;
  bool use_colors = false;

  void set_instance_count(int n);
  int instance_count() const { return static_cast<int>(transforms_.size()); }
  // How many of the instances draw; -1 means all.
  int visible_instance_count = -1;
  int drawn_count() const {
    return visible_instance_count < 0 ? instance_count() : std::min(visible_instance_count, instance_count());
  }

  void set_instance_transform(int i, const mat4& m);
  const mat4& instance_transform(int i) const { return transforms_[static_cast<size_t>(i)]; }
  // Instance colour multiplies the albedo (when use_colors).
  void set_instance_color(int i, Color c);
  Color instance_color(int i) const { return colors_[static_cast<size_t>(i)]; }

  const std::vector<mat4>& transforms() const { return transforms_; }
  const std::vector<Color>& colors() const { return colors_; }
  // The box around every drawn instance's mesh box (in the multimesh's own space);
  // recomputed only after a change.
  const Aabb& aabb() const;

 private:
  std::vector<mat4> transforms_;
  std::vector<Color> colors_;
  mutable Aabb aabb_;
  mutable uint32_t aabb_version_ = 0;
  mutable uint32_t aabb_mesh_version_ = 0;
  mutable int aabb_count_ = -1;
};

using MultiMeshPtr = std::shared_ptr<MultiMesh>;

class MultiMeshInstance3D : public GeometryInstance3D {
 public:
  explicit MultiMeshInstance3D(std::string name = "MultiMeshInstance3D") : GeometryInstance3D(std::move(name)) {
    kind_ = NodeKind::MultiMeshInstance3D;
  }
  MultiMeshPtr multimesh;
};

}  // namespace vr
