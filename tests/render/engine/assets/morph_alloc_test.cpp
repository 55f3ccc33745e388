// Drawn frames whose morph weights change every frame touch the heap no more than
// steady ones: the shaped vertices go to the GPU through buffers kept from before.

#include <doctest/doctest.h>

#include "engine/assets/gltf_import.h"
#include "engine/assets/morph_weights.h"
#include "tests/render/engine/render/render_fixture.h"
#include "tests/support/counting_allocator.h"
#include "tests/support/gltf_models.h"

using namespace vr_test::gltf;

namespace {

std::unique_ptr<vr::Node3D> load(const Builder& b) {
  const std::string text = b.gltf();
  return vr::import_gltf_memory(reinterpret_cast<const uint8_t*>(text.data()), text.size(), "", "morph");
}

}  // namespace

// The address sanitizer brings its own allocator; counting is left to plain builds.
#ifndef __SANITIZE_ADDRESS__
TEST_CASE("frames drawn while morph weights change allocate nothing") {
  vr_test::RenderFixture f(96, 96);
  f.plain_environment();
  f.camera(vr::vec3(0, 0, 8), vr::vec3(0, 0, 0));
  f.root()->add<vr::DirectionalLight3D>()->look_at(vr::vec3(0, -1, -1));
  // An unlit square and a normal-mapped one (its tangents made on import, so seams
  // split vertices), each with a morph target.
  Builder bumpy = normal_mapped_square(true);
  bumpy.doc["meshes"][0]["primitives"][0]["targets"] =
      Json::array({Json{{"POSITION", bumpy.floats(std::vector<float>(18, 0.5f), "VEC3")}}});
  for (const Builder& b : {morph_square(), bumpy}) {
    auto model = load(b);
    REQUIRE(model);
    f.root()->add_child(std::move(model));
  }
  const std::vector<vr::MorphWeights*> morphs = all_below<vr::MorphWeights>(f.root());
  REQUIRE(morphs.size() == 2);
  auto frame = [&](int i) {
    for (auto* m : morphs) {
      m->set_weight(0, 0.5f + 0.5f * std::sin(static_cast<float>(i) * 0.3f));
      m->apply();
    }
    f.app.renderer().render(f.root(), 96, 96);
  };
  for (int i = 0; i < 3; ++i) frame(i);  // warm-up: programs, buffers at their sizes
  vr_test::alloc_count = 0;
  vr_test::alloc_counting = true;
  for (int i = 3; i < 23; ++i) frame(i);
  vr_test::alloc_counting = false;
  CHECK(vr_test::alloc_count.load() == 0);
  CHECK(f.app.renderer().stats().draw_calls >= 3);
}
#endif
