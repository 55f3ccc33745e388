#include "tests/render/engine/render/render_fixture.h"

using namespace vr;
using namespace vr_test;

// Meshes carry the index of their GPU copy. A freed mesh's slot goes to the next new
// one, and a mesh drawn by an earlier renderer still carries that renderer's index:
// neither may draw someone else's buffers.
TEST_CASE("a mesh made where a freed one was, and one outliving its renderer, draw their own geometry") {
  const Color red(1, 0, 0, 1), green(0, 1, 0, 1), blue(0, 0, 1, 1);
  MeshPtr outliving = make_quad_mesh(vec2(1.0f));
  {
    RenderFixture first;
    first.plain_environment();
    first.camera(vec3(0, 0, 3), vec3(0, 0, 0));
    first.mesh(outliving, unshaded(red));
    first.draw();
    CHECK(first.at(48, 48).r > 250);
  }

  RenderFixture f;
  f.plain_environment();
  f.camera(vec3(0, 0, 3), vec3(0, 0, 0));
  MeshInstance3D* big = f.mesh(make_quad_mesh(vec2(3.0f)), unshaded(green));
  f.draw();
  REQUIRE(f.at(20, 48).g > 250);
  big->parent()->remove_child(big);  // its mesh goes with it
  f.mesh(make_quad_mesh(vec2(0.5f)), unshaded(blue));
  f.mesh(outliving, unshaded(red), vec3(0, 1.0f, 0));
  f.draw(2);
  // The outliving quad reaches 0.5 above its centre: the row at 0.4 above must be red.
  Rgb centre = f.at(48, 48), left = f.at(20, 48), top = f.at(48, 9);
  CHECK_MESSAGE(centre.b > 250, rgb_text(centre));
  CHECK_MESSAGE(left.luma() == 0, rgb_text(left));  // the small quad drew its own size
  CHECK_MESSAGE((top.r > 250 && top.g < 5), rgb_text(top));
}

// A merged batch keeps no CPU copy: once drawn its arrays are gone, yet it keeps its
// counts and draws as its twin that kept them, normal map (and so tangents) included.
TEST_CASE("a mesh that keeps no CPU copy gives its arrays up once drawn and draws on as its twin") {
  RenderFixture f(96, 48);
  f.plain_environment();
  f.camera(vec3(0, 6, 0.01f), vec3(0, 0, 0), 60.0f);  // straight down
  auto* sun = f.root()->add<DirectionalLight3D>();
  sun->set_rotation_degrees(vec3(-45, 90, 0));  // from +x: which way the bump leans shows
  const Color tilted(0.7f, 0.5f, 0.9f, 1);  // leans along the tangent
  auto bumpy = lit(Color(1, 1, 1, 1));
  bumpy->normal_texture = make_linear_gradient_texture({{0.0f, tilted}, {1.0f, tilted}}, 4, 4);
  auto twin = [&](bool keep, float x) {
    // Its texture runs along z, so the tangent the mesh gives is not the one a draw
    // without tangents falls back to (+x).
    SurfaceArrays a = plane_arrays(vec2(2.0f));
    for (vec2& uv : a.uvs) uv = vec2(uv.y, uv.x);
    auto m = std::make_shared<Mesh>();
    m->add_surface(std::move(a), bumpy);
    m->set_keeps_cpu_copy(keep);
    f.mesh(m, bumpy, vec3(x, 0, 0));
    return m;
  };
  MeshPtr released = twin(false, -2.5f), kept = twin(true, 2.5f);
  f.draw(2);

  CHECK(released->cpu_copy_released());
  CHECK(released->surface_arrays(0).positions.empty());
  CHECK(released->surface_vertex_count(0) == kept->surface_vertex_count(0));
  CHECK(released->triangle_count() == kept->triangle_count());
  CHECK_FALSE(kept->cpu_copy_released());
  const Rgb a = f.at(31, 24), b = f.at(65, 24);  // the planes' centres
  CHECK_MESSAGE(std::abs(a.luma() - b.luma()) <= 1, rgb_text(a), " vs ", rgb_text(b));
}
