#include "engine/assets/gltf_tangents.h"

#include <mikktspace.h>

#include <climits>
#include <cmath>
#include <numeric>

namespace vr::gltf {

namespace {

struct Corners {
  const SurfaceArrays* a;
  const std::vector<vec2>* uvs;
  std::vector<vec4> tangents;  // one a triangle corner
};

const Corners& corners_of(const SMikkTSpaceContext* c) { return *static_cast<const Corners*>(c->m_pUserData); }

// MikkTSpace is handed only finite numbers: a damaged file must not steer its grid.
void put(float out[], const float* in, int n) {
  for (int i = 0; i < n; ++i) out[i] = std::isfinite(in[i]) ? in[i] : 0.0f;
}

int face_count(const SMikkTSpaceContext* c) { return static_cast<int>(corners_of(c).a->triangle_count()); }
int face_size(const SMikkTSpaceContext*, const int) { return 3; }

uint32_t vertex_at(const Corners& k, int face, int corner) {
  return k.a->corner(static_cast<size_t>(face) * 3 + static_cast<size_t>(corner));
}

void position(const SMikkTSpaceContext* c, float out[], const int face, const int corner) {
  const Corners& k = corners_of(c);
  put(out, &k.a->positions[vertex_at(k, face, corner)].x, 3);
}

void normal(const SMikkTSpaceContext* c, float out[], const int face, const int corner) {
  const Corners& k = corners_of(c);
  put(out, &k.a->normals[vertex_at(k, face, corner)].x, 3);
}

// Our coordinates run down the picture (v = 0 is its top row) and MikkTSpace's run up
// it, so v is turned over: the bitangent then points up the picture, where a normal
// map's green channel points.
void texcoord(const SMikkTSpaceContext* c, float out[], const int face, const int corner) {
  const Corners& k = corners_of(c);
  const vec2 uv = (*k.uvs)[vertex_at(k, face, corner)];
  const float flipped[2] = {uv.x, 1.0f - uv.y};
  put(out, flipped, 2);
}

void store(const SMikkTSpaceContext* c, const float t[], const float sign, const int face, const int corner) {
  auto& k = *static_cast<Corners*>(c->m_pUserData);
  k.tangents[static_cast<size_t>(face) * 3 + static_cast<size_t>(corner)] = vec4(t[0], t[1], t[2], sign < 0.0f ? -1.0f : 1.0f);
}

// Appends a copy of vertex v to every array that has one entry a vertex.
uint32_t copy_vertex(SurfaceArrays& a, uint32_t v) {
  const size_t n = a.positions.size();
  auto dup = [&](auto& arr) {
    if (arr.size() != n) return;
    const auto value = arr[v];
    arr.push_back(value);
  };
  dup(a.normals);
  dup(a.tangents);
  dup(a.uvs);
  dup(a.uvs1);
  dup(a.colors);
  dup(a.bones);
  dup(a.weights);
  dup(a.positions);  // last: the others compare against its size
  return static_cast<uint32_t>(n);
}

}  // namespace

bool generate_tangents(SurfaceArrays& a, int uv_set, std::vector<uint32_t>& source) {
  const size_t nv = a.vertex_count();
  const std::vector<vec2>& uvs = uv_set == 1 ? a.uvs1 : a.uvs;
  if (nv == 0 || a.normals.size() != nv || uvs.size() != nv) return false;
  const size_t corners = a.triangle_count() * 3;
  if (corners == 0 || corners > static_cast<size_t>(INT_MAX)) return false;  // it counts corners in an int
  // It sorts the corners into cells along the box's longest side: a box of no size, or
  // one too large for a float, has none to sort by (nothing on screen either).
  vec3 lo(0.0f), hi(0.0f);
  for (size_t i = 0; i < corners; ++i) {
    const uint32_t v = a.corner(i);
    if (v >= nv) return false;
    float p[3];
    put(p, &a.positions[v].x, 3);
    const vec3 q(p[0], p[1], p[2]);
    lo = i == 0 ? q : glm::min(lo, q);
    hi = i == 0 ? q : glm::max(hi, q);
  }
  const vec3 size = hi - lo;
  const float longest = std::max(size.x, std::max(size.y, size.z));
  if (!(longest > 0.0f) || !std::isfinite(longest)) return false;

  Corners k{&a, &uvs, std::vector<vec4>(corners, vec4(1, 0, 0, 1))};
  SMikkTSpaceInterface calls{};
  calls.m_getNumFaces = &face_count;
  calls.m_getNumVerticesOfFace = &face_size;
  calls.m_getPosition = &position;
  calls.m_getNormal = &normal;
  calls.m_getTexCoord = &texcoord;
  calls.m_setTSpaceBasic = &store;
  SMikkTSpaceContext context{&calls, &k};
  if (!genTangSpaceDefault(&context)) return false;

  // Weld the corners back onto their vertices; one that disagrees with the tangent its
  // vertex already has takes (or makes) a copy carrying its own.
  source.resize(nv);
  std::iota(source.begin(), source.end(), 0u);
  a.tangents.assign(nv, vec4(0.0f));
  if (a.indices.empty()) {
    // Every corner is its own vertex already.
    for (size_t i = 0; i < corners; ++i) a.tangents[i] = k.tangents[i];
    return true;
  }
  std::vector<uint32_t> next(nv, UINT32_MAX);  // the next copy of a vertex
  std::vector<char> given(nv, 0);
  for (size_t i = 0; i < corners; ++i) {
    const uint32_t v = a.indices[i];
    const vec4 t = k.tangents[i];
    if (!given[v]) {
      given[v] = 1;
      a.tangents[v] = t;
      continue;
    }
    uint32_t at = v;
    while (a.tangents[at] != t && next[at] != UINT32_MAX) at = next[at];
    if (a.tangents[at] != t) {
      const uint32_t copy = copy_vertex(a, v);
      a.tangents[copy] = t;
      next[at] = copy;
      next.push_back(UINT32_MAX);
      source.push_back(v);
      at = copy;
    }
    a.indices[i] = at;
  }
  return true;
}

}  // namespace vr::gltf
