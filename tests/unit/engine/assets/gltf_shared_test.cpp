// Shared imports: trees of one file over one set of meshes, materials and pictures,
// each with nodes, skeletons, clips and morphing meshes of its own.

#include <doctest/doctest.h>

#include <filesystem>

#include "engine/assets/clip_player.h"
#include "engine/assets/gltf_import.h"
#include "engine/assets/morph_weights.h"
#include "engine/core/files.h"
#include "engine/render/skeleton.h"
#include "engine/render/visual_instance.h"
#include "tests/support/gltf_models.h"
#include "tests/support/test_support.h"

using namespace vr;
using namespace vr_test::gltf;

namespace {

struct ModelFolder {
  std::string dir = vr_test::make_temp_dir("gltfshared");
  ModelFolder() { forget_shared_gltf(); }
  ~ModelFolder() {
    forget_shared_gltf();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::string put(const std::string& name, const Builder& b) const {
    const std::string path = dir + "/" + name + ".gltf";
    REQUIRE(write_file_atomic(path, b.gltf()));
    return path;
  }
};

}  // namespace

TEST_CASE("two imports of one file share meshes, materials and pictures, never nodes") {
  ModelFolder folder;
  // A picture, and a skin past the bone palette (drawn in parts).
  for (const auto& [name, model] : {std::pair{"textured", textured_square({})}, std::pair{"joints", many_joints(160)}}) {
    CAPTURE(name);
    const std::string path = folder.put(name, model);
    auto a = import_gltf_shared(path);
    auto b = import_gltf_shared(path);
    REQUIRE(a);
    REQUIRE(b);
    const auto ma = all_below<MeshInstance3D>(a.get()), mb = all_below<MeshInstance3D>(b.get());
    REQUIRE(ma.size() == mb.size());
    REQUIRE_FALSE(ma.empty());
    for (size_t i = 0; i < ma.size(); ++i) {
      CHECK(ma[i] != mb[i]);
      CHECK(ma[i]->mesh == mb[i]->mesh);
      CHECK(ma[i]->material_for(*ma[i]->mesh, 0) == mb[i]->material_for(*mb[i]->mesh, 0));
      // Each tree's skinned parts follow that tree's own skeleton.
      if (ma[i]->skeleton) {
        CHECK(ma[i]->skeleton != mb[i]->skeleton);
        CHECK(ma[i]->skeleton->is_ancestor_of(ma[i]));
      }
    }
    // The same look as an import of its own, bar the sharing.
    auto alone = import_gltf_file(path);
    REQUIRE(alone);
    const auto ml = all_below<MeshInstance3D>(alone.get());
    REQUIRE(ml.size() == ma.size());
    for (size_t i = 0; i < ml.size(); ++i) {
      CHECK(ml[i]->mesh != ma[i]->mesh);
      CHECK(ml[i]->mesh->surface_arrays(0).positions == ma[i]->mesh->surface_arrays(0).positions);
    }
  }

  // One tree's own surface material leaves the other's, and the mesh's, as they were.
  const std::string path = folder.put("textured", textured_square({}));
  auto a = import_gltf_shared(path), b = import_gltf_shared(path);
  auto* qa = all_below<MeshInstance3D>(a.get()).front();
  auto* qb = all_below<MeshInstance3D>(b.get()).front();
  const MaterialPtr shared = qb->material_for(*qb->mesh, 0);
  qa->set_surface_material(0, std::make_shared<StandardMaterial>());
  CHECK(qa->material_for(*qa->mesh, 0) != shared);
  CHECK(qb->material_for(*qb->mesh, 0) == shared);
  CHECK(qa->mesh->surface_material(0) == shared);
}

TEST_CASE("morphing meshes stay each tree's own; a changed or broken file is read again") {
  ModelFolder folder;
  for (const auto& [name, model] : {std::pair{"square", morph_square(0.5f)}, std::pair{"parts", many_joints(160, true)}}) {
    CAPTURE(name);
    const std::string path = folder.put(name, model);
    auto a = import_gltf_shared(path), b = import_gltf_shared(path);
    REQUIRE(a);
    REQUIRE(b);
    const auto morphs_a = all_below<MorphWeights>(a.get()), morphs_b = all_below<MorphWeights>(b.get());
    REQUIRE(morphs_a.size() == 1);
    REQUIRE(morphs_b.size() == 1);
    morphs_a[0]->set_weight(0, 1.0f);
    morphs_a[0]->apply();
    morphs_b[0]->set_weight(0, 0.0f);
    morphs_b[0]->apply();
    const auto ma = all_below<MeshInstance3D>(a.get()), mb = all_below<MeshInstance3D>(b.get());
    REQUIRE(ma.size() == mb.size());
    bool differ = false;
    for (size_t i = 0; i < ma.size(); ++i)
      differ = differ || ma[i]->mesh->surface_arrays(0).positions != mb[i]->mesh->surface_arrays(0).positions;
    CHECK(differ);
  }

  // New contents under the same name: a new import, not the kept one.
  const std::string path = folder.put("model", textured_square({}));
  auto before = import_gltf_shared(path);
  REQUIRE(before);
  const size_t kept = shared_gltf_count();
  folder.put("model", morph_square());
  auto after = import_gltf_shared(path);
  REQUIRE(after);
  CHECK(after->find_child_as<MeshInstance3D>("shape"));
  CHECK(shared_gltf_count() == kept);  // in place of the old contents

  // A broken file is refused each time and nothing of it is kept.
  REQUIRE(write_file_atomic(path, "{\"asset\":"));
  GltfSummary summary;
  CHECK_FALSE(import_gltf_shared(path, &summary));
  CHECK_FALSE(summary.error.empty());
  CHECK_FALSE(import_gltf_shared(path));
  CHECK_FALSE(import_gltf_shared(folder.dir + "/missing.gltf"));
}
