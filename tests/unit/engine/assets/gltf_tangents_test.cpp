// Tangents the importer makes for normal-mapped primitives that come without them,
// checked against the MikkTSpace reference run on the file's own triangles.

#include <doctest/doctest.h>
#include <mikktspace.h>

#include "engine/assets/gltf_import.h"
#include "engine/assets/morph_weights.h"
#include "engine/render/visual_instance.h"
#include "tests/support/gltf_models.h"

using namespace vr;
using namespace vr_test::gltf;

namespace {

std::unique_ptr<Node3D> load(const Builder& b) {
  const std::string text = b.gltf();
  return import_gltf_memory(reinterpret_cast<const uint8_t*>(text.data()), text.size(), "", "test");
}

const SurfaceArrays& first_surface(Node* root) {
  for (const auto& c : root->children())
    if (auto* mi = dynamic_cast<MeshInstance3D*>(c.get())) return mi->mesh->surface_arrays(0);
  FAIL("no mesh");
  static SurfaceArrays none;
  return none;
}

// The reference: MikkTSpace over the triangles as loose corners, coordinates given
// as glTF spells them with v turned up the picture (MikkTSpace's way round).
struct Soup {
  std::vector<vec3> pos, nrm;
  std::vector<vec2> uv;
  std::vector<vec4> tangents;
};
std::vector<vec4> reference_tangents(const SurfaceArrays& a) {
  Soup s;
  for (size_t i = 0; i < a.index_count(); ++i) {
    const uint32_t v = a.corner(i);
    s.pos.push_back(a.positions[v]);
    s.nrm.push_back(a.normals[v]);
    s.uv.push_back(vec2(a.uvs[v].x, 1.0f - a.uvs[v].y));
  }
  s.tangents.resize(s.pos.size());
  SMikkTSpaceInterface calls{};
  calls.m_getNumFaces = [](const SMikkTSpaceContext* c) { return static_cast<int>(static_cast<Soup*>(c->m_pUserData)->pos.size() / 3); };
  calls.m_getNumVerticesOfFace = [](const SMikkTSpaceContext*, int) { return 3; };
  calls.m_getPosition = [](const SMikkTSpaceContext* c, float out[], int f, int v) {
    const vec3 p = static_cast<Soup*>(c->m_pUserData)->pos[static_cast<size_t>(f * 3 + v)];
    out[0] = p.x;
    out[1] = p.y;
    out[2] = p.z;
  };
  calls.m_getNormal = [](const SMikkTSpaceContext* c, float out[], int f, int v) {
    const vec3 n = static_cast<Soup*>(c->m_pUserData)->nrm[static_cast<size_t>(f * 3 + v)];
    out[0] = n.x;
    out[1] = n.y;
    out[2] = n.z;
  };
  calls.m_getTexCoord = [](const SMikkTSpaceContext* c, float out[], int f, int v) {
    const vec2 t = static_cast<Soup*>(c->m_pUserData)->uv[static_cast<size_t>(f * 3 + v)];
    out[0] = t.x;
    out[1] = t.y;
  };
  calls.m_setTSpaceBasic = [](const SMikkTSpaceContext* c, const float t[], float sign, int f, int v) {
    static_cast<Soup*>(c->m_pUserData)->tangents[static_cast<size_t>(f * 3 + v)] = vec4(t[0], t[1], t[2], sign);
  };
  SMikkTSpaceContext context{&calls, &s};
  REQUIRE(genTangSpaceDefault(&context));
  return s.tangents;
}

Builder with_normal_map(Builder b) {
  b.doc["materials"][0]["normalTexture"] = {{"index", 0}};
  return b;
}
Builder without_normal_map(Builder b) {
  b.doc["materials"][0].erase("normalTexture");
  return b;
}

}  // namespace

TEST_CASE("generated tangents are MikkTSpace's at every corner, across seams and mirrored halves") {
  const struct {
    const char* name;
    Builder model;
  } cases[] = {{"mirrored halves sharing their middle column", normal_mapped_square(true)},
               {"a sphere with a seam and poles", with_normal_map(metal_rough_sphere(0x00ff00))}};
  for (const auto& c : cases) {
    CAPTURE(c.name);
    auto plain_root = load(without_normal_map(c.model));
    auto mapped_root = load(c.model);
    REQUIRE(plain_root);
    REQUIRE(mapped_root);
    const SurfaceArrays& plain = first_surface(plain_root.get());  // the file's vertices
    const SurfaceArrays& mapped = first_surface(mapped_root.get());
    CHECK(plain.tangents.empty());
    REQUIRE(mapped.tangents.size() == mapped.vertex_count());
    REQUIRE(mapped.index_count() == plain.index_count());
    const std::vector<vec4> want = reference_tangents(plain);
    int wrong = 0;
    for (size_t i = 0; i < plain.index_count(); ++i) {
      const uint32_t v = mapped.corner(i);
      // The same corner of the same triangle, whichever copy of its vertex it uses.
      REQUIRE(mapped.positions[v] == plain.positions[plain.corner(i)]);
      REQUIRE(mapped.uvs[v] == plain.uvs[plain.corner(i)]);
      const vec4 got = mapped.tangents[v];
      if (glm::length(vec3(got) - vec3(want[i])) > 1e-5f || got.w != want[i].w) ++wrong;
    }
    CHECK(wrong == 0);
  }

  // By hand on the mirrored halves: the tangent runs along u, so +x on the left and -x
  // on the right, and the bitangent points up the picture (+y) on both, which makes the
  // sign +1 on the left and -1 on the right. The two shared vertices of the middle
  // column are split, one copy a half.
  auto root = load(normal_mapped_square(true));
  const SurfaceArrays& a = first_surface(root.get());
  CHECK(a.vertex_count() == 8);
  for (size_t i = 0; i < a.index_count(); ++i) {
    const uint32_t v = a.corner(i);
    const bool left = i < 6;  // the first two triangles
    CAPTURE(i);
    CHECK(glm::length(vec3(a.tangents[v]) - vec3(left ? 1.0f : -1.0f, 0, 0)) < 1e-5f);
    CHECK(a.tangents[v].w == (left ? 1.0f : -1.0f));
    const vec3 bitangent = glm::cross(a.normals[v], vec3(a.tangents[v])) * a.tangents[v].w;
    CHECK(bitangent.y == doctest::Approx(1.0f));
  }
}

TEST_CASE("morph targets follow the vertices a tangent seam splits") {
  // Each of the six vertices has its own offset; the split copies must move as their
  // originals do.
  Builder b = normal_mapped_square(true);
  std::vector<float> offsets;
  for (int v = 0; v < 6; ++v) offsets.insert(offsets.end(), {0.0f, 0.0f, 0.1f * static_cast<float>(v + 1)});
  b.doc["meshes"][0]["primitives"][0]["targets"] = Json::array({Json{{"POSITION", b.floats(offsets, "VEC3")}}});
  b.doc["meshes"][0]["weights"] = Json::array({1.0});
  auto plain_root = load(without_normal_map(normal_mapped_square(true)));
  auto root = load(b);
  REQUIRE(root);
  const SurfaceArrays& plain = first_surface(plain_root.get());
  const SurfaceArrays& a = first_surface(root.get());
  REQUIRE(a.vertex_count() == 8);
  for (size_t i = 0; i < a.index_count(); ++i) {
    const uint32_t original = plain.corner(i);
    CAPTURE(i);
    CHECK(a.positions[a.corner(i)].z == doctest::Approx(0.1f * static_cast<float>(original + 1)));
  }
}
