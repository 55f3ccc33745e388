/*
 * Builds each primitive shape once and hands the same mesh to everyone who asks with equal
 * measures. The shape functions pack their arguments into a key, and one process-wide map from key
 * to weak pointer either yields the living mesh or has it built. The map owns nothing, so a mesh
 * goes with its last holder.
 */
#include "engine/render/shared_mesh.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>

namespace vr {

namespace {

enum class Shape : uint32_t { Box, Cylinder, Sphere };

// A shape and its measures, bit for bit: sizes that differ by any amount are other meshes.
using Key = std::array<uint32_t, 5>;

uint32_t bits(float v) {
  // Both zeros compare equal but differ in their sign bit, which would make two keys of one shape.
  const float f = v == 0.0f ? 0.0f : v;  // -0 is 0
  uint32_t b;
  std::memcpy(&b, &f, sizeof b);
  return b;
}

std::map<Key, std::weak_ptr<Mesh>>& kept() {
  static std::map<Key, std::weak_ptr<Mesh>> shapes;
  return shapes;
}

MeshPtr shared(const Key& key, const std::function<MeshPtr()>& make) {
  auto& shapes = kept();
  // Indexing adds an empty slot for a new key, so the size tested below already counts it.
  std::weak_ptr<Mesh>& slot = shapes[key];
  if (MeshPtr mesh = slot.lock()) return mesh;
  // Now and then, let go of shapes nobody holds any more.
  if (shapes.size() % 256 == 0) std::erase_if(shapes, [](const auto& s) { return s.second.expired(); });
  MeshPtr mesh = make();
  // Looked up again rather than written through slot: the sweep also erases this still empty
  // entry, leaving that reference dangling.
  shapes[key] = mesh;
  return mesh;
}

}  // namespace

MeshPtr shared_box_mesh(vec3 size) {
  return shared({static_cast<uint32_t>(Shape::Box), bits(size.x), bits(size.y), bits(size.z), 0},
                [&] { return make_box_mesh(size); });
}

MeshPtr shared_cylinder_mesh(float top_radius, float bottom_radius, float height, int radial_segments) {
  return shared({static_cast<uint32_t>(Shape::Cylinder), bits(top_radius), bits(bottom_radius), bits(height),
                 static_cast<uint32_t>(radial_segments)},
                [&] { return make_cylinder_mesh(top_radius, bottom_radius, height, radial_segments); });
}

MeshPtr shared_sphere_mesh(float radius, float height, int radial_segments, int rings) {
  return shared({static_cast<uint32_t>(Shape::Sphere), bits(radius), bits(height), static_cast<uint32_t>(radial_segments),
                 static_cast<uint32_t>(rings)},
                [&] { return make_sphere_mesh(radius, height, radial_segments, rings); });
}

// Expired entries can linger until a sweep, so the map's size alone would count too many.
size_t shared_mesh_count() {
  size_t n = 0;
  for (const auto& [key, mesh] : kept()) n += mesh.expired() ? 0 : 1;
  return n;
}

}  // namespace vr
