/*
 * Hands out shared materials from one cache and wraps shared primitive meshes in new instances. A
 * material request is turned into a text key, looked up, and built only on a miss; the mesh
 * builders take whatever material the caller passes and do not consult the cache themselves.
 * Callers own the instances but share the materials, so changing a returned material changes
 * everything that uses it.
 */
#include "game/world/geo.h"

#include <string>
#include <unordered_map>

#include "engine/render/shared_mesh.h"
#include "game/world/cache_key.h"

namespace game {

namespace {

std::unordered_map<std::string, vr::StandardMaterialPtr>& material_cache() {
  static std::unordered_map<std::string, vr::StandardMaterialPtr> cache;
  return cache;
}

std::unique_ptr<vr::MeshInstance3D> instance_of(vr::MeshPtr mesh, vr::MaterialPtr material) {
  return std::make_unique<vr::MeshInstance3D>(std::move(mesh), std::move(material));
}

}  // namespace

vr::StandardMaterialPtr Geo::mat(vr::Color col, float rough, float metal, float emis) {
  // Opaque white with the default numbers gives "ffffffff|72|0|0"; a roughness of 0.721 gives the
  // same key and so the same object.
  std::string key = cache_key::color(col) + "|" + cache_key::number(rough, 2) + "|" +
                    cache_key::number(metal, 2) + "|" + cache_key::number(emis, 2);
  auto& cache = material_cache();
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;

  auto m = std::make_shared<vr::StandardMaterial>();
  m->albedo_color = col;
  m->roughness = rough;
  m->metallic = metal;
  if (emis > 0.0f) {
    m->emission_enabled = true;
    m->emission = vr::Color(col.r, col.g, col.b, 1.0f);
    m->emission_energy = emis;
  }
  // The cache keeps its own pointer, so a material outlives the last instance using it.
  cache.emplace(std::move(key), m);
  return m;
}

std::unique_ptr<vr::MeshInstance3D> Geo::mk_box(vr::vec3 size, vr::MaterialPtr material) {
  return instance_of(vr::shared_box_mesh(size), std::move(material));
}

std::unique_ptr<vr::MeshInstance3D> Geo::mk_cyl(float radius, float height, vr::MaterialPtr material) {
  return instance_of(vr::shared_cylinder_mesh(radius, radius, height, 14), std::move(material));
}

std::unique_ptr<vr::MeshInstance3D> Geo::mk_sphere(float radius, vr::MaterialPtr material) {
  // The second argument is the full height, so twice the radius keeps the sphere round.
  return instance_of(vr::shared_sphere_mesh(radius, radius * 2.0f, 16, 10), std::move(material));
}

size_t Geo::material_count() { return material_cache().size(); }

}  // namespace game
