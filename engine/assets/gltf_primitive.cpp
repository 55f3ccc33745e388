/*
 * Decodes a primitive's accessors into a SurfaceArrays, one attribute after another, then turns
 * its indices into a triangle list. Each accessor goes through read_accessor as doubles, drawing
 * on the caller's DecodeBudget, and is narrowed here to the type the mesh stores. POSITION is read
 * first because its vertex count is the measure for the other attributes and the bound for the
 * indices. A failure part way returns -1 and leaves the arrays filled so far, so the caller must
 * not use them.
 */
#include "engine/assets/gltf_primitive.h"

#include <tiny_gltf.h>

#include <cmath>

#include "engine/assets/gltf_accessor.h"

namespace vr::gltf {

int read_primitive(const tinygltf::Model& model, const tinygltf::Primitive& prim, SurfaceArrays& a, bool& has_colors,
                   std::string& error, DecodeBudget& budget) {
  auto fetch = [&](int accessor, std::vector<double>& out, int& comps) {
    return read_accessor(model, accessor, out, comps, error, budget);
  };
  auto bad = [&](const char* what) {
    error = what;
    return -1;
  };
  // A negative mode means the file gave none, and glTF's default is triangles.
  const int mode = prim.mode < 0 ? TINYGLTF_MODE_TRIANGLES : prim.mode;
  if (mode != TINYGLTF_MODE_TRIANGLES && mode != TINYGLTF_MODE_TRIANGLE_STRIP && mode != TINYGLTF_MODE_TRIANGLE_FAN)
    return 0;
  auto attr = [&](const char* name) {
    auto it = prim.attributes.find(name);
    return it == prim.attributes.end() ? -1 : it->second;
  };
  // Each fetch reuses this buffer, so an attribute has to be copied out before the next one is
  // read.
  std::vector<double> v;
  int comps = 0;
  if (attr("POSITION") < 0) return 0;
  if (!fetch(attr("POSITION"), v, comps)) return -1;
  if (comps != 3) return bad("POSITION must be a vec3");
  const size_t count = v.size() / 3;
  a.positions.resize(count);
  for (size_t i = 0; i < count; ++i) {
    a.positions[i] = vec3(v[i * 3], v[i * 3 + 1], v[i * 3 + 2]);
    // Tested after narrowing to float, so a double too large for a float is caught too. One bad
    // component moves the whole vertex to the origin.
    if (!std::isfinite(a.positions[i].x + a.positions[i].y + a.positions[i].z)) a.positions[i] = vec3(0.0f);
  }
  // The c > 0 test comes first to keep the division from dividing by zero.
  auto same_count = [&](const std::vector<double>& data, int c) { return c > 0 && data.size() / static_cast<size_t>(c) == count; };
  if (attr("NORMAL") >= 0) {
    if (!fetch(attr("NORMAL"), v, comps)) return -1;
    if (comps != 3 || !same_count(v, comps)) return bad("NORMAL does not match POSITION");
    a.normals.resize(count);
    for (size_t i = 0; i < count; ++i) a.normals[i] = vec3(v[i * 3], v[i * 3 + 1], v[i * 3 + 2]);
  }
  if (attr("TANGENT") >= 0) {
    if (!fetch(attr("TANGENT"), v, comps)) return -1;
    if (comps != 4 || !same_count(v, comps)) return bad("TANGENT does not match POSITION");
    a.tangents.resize(count);
    for (size_t i = 0; i < count; ++i) a.tangents[i] = vec4(v[i * 4], v[i * 4 + 1], v[i * 4 + 2], v[i * 4 + 3]);
  }
  const char* sets[] = {"TEXCOORD_0", "TEXCOORD_1"};
  for (int set = 0; set < 2; ++set) {
    if (attr(sets[set]) < 0) continue;
    if (!fetch(attr(sets[set]), v, comps)) return -1;
    if (comps != 2 || !same_count(v, comps)) {
      error = std::string(sets[set]) + " does not match POSITION";
      return -1;
    }
    std::vector<vec2>& uvs = set == 0 ? a.uvs : a.uvs1;
    uvs.resize(count);
    for (size_t i = 0; i < count; ++i) uvs[i] = vec2(v[i * 2], v[i * 2 + 1]);
  }
  if (attr("COLOR_0") >= 0) {
    if (!fetch(attr("COLOR_0"), v, comps)) return -1;
    if ((comps != 3 && comps != 4) || !same_count(v, comps)) return bad("COLOR_0 does not match POSITION");
    a.colors.resize(count);
    const size_t c = static_cast<size_t>(comps);
    for (size_t i = 0; i < count; ++i)
      a.colors[i] = Color(static_cast<float>(v[i * c]), static_cast<float>(v[i * c + 1]), static_cast<float>(v[i * c + 2]),
                          comps == 4 ? static_cast<float>(v[i * c + 3]) : 1.0f);
    // Set but never cleared here, so the caller must start it at false.
    has_colors = true;
  }
  // Joints without weights, or weights without joints, are ignored rather than refused.
  if (attr("JOINTS_0") >= 0 && attr("WEIGHTS_0") >= 0) {
    std::vector<double> w;
    int wc = 0;
    if (!fetch(attr("JOINTS_0"), v, comps) || !fetch(attr("WEIGHTS_0"), w, wc)) return -1;
    if (comps != 4 || wc != 4 || !same_count(v, 4) || !same_count(w, 4)) return bad("JOINTS_0/WEIGHTS_0 do not match POSITION");
    a.bones.resize(count);
    a.weights.resize(count);
    for (size_t i = 0; i < count; ++i) {
      vec4 wt(0.0f);
      glm::u16vec4 b(0);
      for (int k = 0; k < 4; ++k) {
        double j = v[i * 4 + static_cast<size_t>(k)];
        double wk = w[i * 4 + static_cast<size_t>(k)];
        // The upper bound keeps the cast to uint16_t defined. An influence that fails loses both
        // its joint and its weight, so it cannot pull on the vertex.
        bool ok = j >= 0.0 && j < 65536.0 && std::isfinite(wk) && wk > 0.0;
        b[k] = ok ? static_cast<uint16_t>(j) : 0;
        wt[k] = ok ? static_cast<float>(wk) : 0.0f;
      }
      float sum = wt.x + wt.y + wt.z + wt.w;
      // Weights are scaled to sum to 1: 2, 1, 1, 0 become 0.5, 0.25, 0.25, 0. If none survived,
      // the vertex follows entry 0 of its bones in full, which was zeroed above, and the division
      // by zero is avoided.
      a.weights[i] = sum > 0.0f ? wt / sum : vec4(1, 0, 0, 0);
      a.bones[i] = b;
    }
  }
  std::vector<uint32_t> idx;
  if (prim.indices >= 0) {
    if (!fetch(prim.indices, v, comps)) return -1;
    if (comps != 1) return bad("indices must be scalars");
    idx.resize(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
      // Written as a negated comparison so that NaN fails as well. The check must precede the
      // cast, which is undefined for values outside uint32_t.
      if (!(v[i] >= 0.0) || v[i] >= static_cast<double>(count)) return bad("an index is out of range");
      idx[i] = static_cast<uint32_t>(v[i]);
    }
  } else {
    // Without indices the vertices are taken in order, so the code below handles both cases alike.
    idx.resize(count);
    for (size_t i = 0; i < count; ++i) idx[i] = static_cast<uint32_t>(i);
  }
  if (mode == TINYGLTF_MODE_TRIANGLES) {
    // Drops an incomplete last triangle: 8 indices become 6.
    idx.resize(idx.size() / 3 * 3);
    a.indices = std::move(idx);
  } else {
    for (size_t i = 2; i < idx.size(); ++i) {
      if (mode == TINYGLTF_MODE_TRIANGLE_STRIP) {
        bool odd = (i % 2) == 1;
        // Odd triangles swap their last two corners to keep the winding: indices 0, 1, 2, 3 give
        // (0, 1, 2) and (1, 3, 2). This appends, so a.indices must arrive empty.
        a.indices.insert(a.indices.end(), {idx[i - 2], odd ? idx[i] : idx[i - 1], odd ? idx[i - 1] : idx[i]});
      } else {
        a.indices.insert(a.indices.end(), {idx[0], idx[i - 1], idx[i]});
      }
    }
  }
  return 1;
}

}  // namespace vr::gltf
