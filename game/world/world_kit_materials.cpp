// WorldKit: texture and textured-material caches, plain-material wrappers, panels and
// the grass material.

#include <functional>
#include <optional>
#include <unordered_map>

#include "engine/core/data_packages.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "game/world/cache_key.h"
#include "game/world/geo.h"
#include "game/world/world_kit.h"

namespace game {

namespace {

// A function-local static is built on the first call, so the cache is ready however early a
// texture is asked for. Entries are never erased here, so a texture lives on after its last user
// is gone.
std::unordered_map<std::string, vr::TexturePtr>& texture_cache() {
  static std::unordered_map<std::string, vr::TexturePtr> cache;
  return cache;
}

// Files with the same bytes (liveries share their normal maps) share one texture, so
// the GPU holds each picture once.
std::unordered_map<std::string, vr::TexturePtr>& texture_by_content() {
  static std::unordered_map<std::string, vr::TexturePtr> cache;
  return cache;
}

// The length goes in front of the hash, so only files of equal size can ever share a key, and the
// map need not hold the bytes themselves.
std::string content_key(const std::string& bytes) {
  return std::to_string(bytes.size()) + ":" + std::to_string(std::hash<std::string>()(bytes));
}

std::unordered_map<std::string, vr::StandardMaterialPtr>& texmat_cache() {
  static std::unordered_map<std::string, vr::StandardMaterialPtr> cache;
  return cache;
}

constexpr const char* PACK_PREFIX = "pack:";

}  // namespace

vr::StandardMaterialPtr WorldKit::m(vr::Color col, float rough, float metal) { return Geo::mat(col, rough, metal); }

vr::StandardMaterialPtr WorldKit::mc(vr::Color col, float rough, float metal) { return Geo::mat(col, rough, metal); }

std::unique_ptr<vr::MeshInstance3D> WorldKit::box(vr::vec3 size, vr::MaterialPtr material, vr::vec3 pos) {
  auto b = Geo::mk_box(size, std::move(material));
  b->set_position(pos);
  return b;
}

std::unique_ptr<vr::MeshInstance3D> WorldKit::plane(vr::vec2 size, vr::MaterialPtr material, vr::vec3 pos,
                                                    vr::vec3 rot) {
  auto p = std::make_unique<vr::MeshInstance3D>(vr::make_quad_mesh(size), std::move(material));
  p->set_position(pos);
  p->set_rotation(rot);
  return p;
}

std::string WorldKit::tex_path(const std::string& name) {
  // rfind with position 0 tests the start of the name only. The 5 is the length of PACK_PREFIX and
  // must change with it: "pack:Grass004/Color.jpg" gives
  // "assets/packs/tex/textures512/Grass004/Color.jpg".
  if (name.rfind(PACK_PREFIX, 0) == 0) return "assets/packs/tex/textures512/" + name.substr(5);
  return "assets/tex/" + name + ".png";
}

vr::TexturePtr WorldKit::tex(const std::string& name) {
  auto& cache = texture_cache();
  auto it = cache.find(name);
  // A hit may hold nullptr, the mark of a name that failed before.
  if (it != cache.end()) return it->second;
  // One warning line for a missing or unreadable file; the empty result is remembered
  // so the file is not tried again.
  const std::string path = vr::data_path(tex_path(name));
  vr::TexturePtr t;
  if (!vr::want_data(path)) {
    // Still downloading (the browser build): drawn plain until it lands.
    t = vr::Texture::arriving(path);
    // The placeholder itself is cached, so later calls for this name get the same object. With no
    // bytes to compare yet, it stays out of the sharing by content.
    t->name = name;
    t->follows_texture_detail = true;
    cache.emplace(name, t);
    return t;
  }
  const std::optional<std::string> bytes = vr::read_file(path);
  if (!bytes) {
    vr::log_warn("missing picture " + path);
  } else {
    // A reference into the map: filling `same` fills the slot. Two names with equal bytes end up
    // with one texture, which keeps the name that loaded it first.
    vr::TexturePtr& same = texture_by_content()[content_key(*bytes)];
    if (!same) {
      same = vr::Texture::load(path, *bytes);
      if (same) {
        same->name = name;
        same->follows_texture_detail = true;
      }
    }
    t = same;
  }
  // Runs for failures too, which is what stops a second read and a second warning.
  cache.emplace(name, t);
  return t;
}

vr::StandardMaterialPtr WorldKit::texmat(const std::string& albedo, float rough, float metal, vr::vec2 uv,
                                         const std::string& nrm, float nscale, vr::Color tint) {
  using cache_key::number;
  // Each argument is part of the key; one left out would hand a caller a material made for other
  // values. The result is shared, so changing it changes it for everyone who asked with the same
  // arguments.
  std::string key = albedo + "|" + number(rough, 3) + "|" + number(metal, 3) + "|" + number(uv.x, 3) + "|" +
                    number(uv.y, 3) + "|" + nrm + "|" + number(nscale, 3) + "|" + cache_key::color(tint);
  auto& cache = texmat_cache();
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;

  auto mat = std::make_shared<vr::StandardMaterial>();
  mat->name = albedo;
  mat->albedo_texture = tex(albedo);
  mat->albedo_color = tint;
  mat->roughness = rough;
  mat->metallic = metal;
  mat->uv_scale = uv;
  if (!nrm.empty()) {
    mat->normal_texture = tex(nrm);
    // The flag sits on the shared texture, so it holds for every material using that picture, also
    // under another name with the same bytes.
    if (mat->normal_texture) mat->normal_texture->normal_map = true;
    mat->normal_scale = nscale;
  }
  cache.emplace(std::move(key), mat);
  return mat;
}

vr::StandardMaterialPtr WorldKit::grass_material(bool id_colours) {
  if (id_colours) {
    // Built once and outside the texmat cache, so no texmat call can return it.
    static vr::StandardMaterialPtr flat = [] {
      auto m = std::make_shared<vr::StandardMaterial>();
      m->name = "grass_idcol";
      m->albedo_color = vr::Color(0.0f, 0.3f, 1.0f);
      m->unshaded = true;
      return m;
    }();
    return flat;
  }
  static vr::StandardMaterialPtr grass = [] {
    auto g = texmat("pack:Grass004/Color.jpg", 1.0f, 0.0f, vr::vec2(2, 6), "pack:Grass004/NormalGL.jpg", 1.1f,
                    vr::Color(0.44f, 0.42f, 0.36f));
    g->specular_enabled = false;
    g->filter = vr::TextureFilter::LinearMipmapAnisotropic;
    return g;
  }();
  return grass;
}

vr::StandardMaterialPtr WorldKit::verge_material(const StageLook& look, bool id_colours) {
  // A default look serves as the yardstick: only when all three verge fields match it is the plain
  // grass used. Identification colours win over any look.
  const StageLook plain;
  if (id_colours || (look.verge == plain.verge && look.verge_normal == plain.verge_normal &&
                     look.verge_tint == plain.verge_tint))
    return grass_material(id_colours);
  auto g = texmat(look.verge, 1.0f, 0.0f, vr::vec2(2, 6), look.verge_normal, 1.1f, look.verge_tint);
  // The material comes from the cache, so these settings are simply written again on later calls,
  // with the same values.
  g->specular_enabled = false;
  g->filter = vr::TextureFilter::LinearMipmapAnisotropic;
  return g;
}

}  // namespace game
