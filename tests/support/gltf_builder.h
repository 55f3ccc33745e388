#pragma once
// A small glTF 2.0 writer for test models made by hand: JSON built with nlohmann, one
// buffer filled by the caller's arrays, written as a .gltf with the buffer inline or
// beside it, or as a .glb. One-element arrays are spelt Json::array(...): a brace list
// of one value is read differently by different compilers.

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/files.h"
#include "engine/core/image_io.h"
#include "tests/support/gltf_fixtures.h"

namespace vr_test::gltf {

using Json = nlohmann::json;

constexpr int FLOAT = 5126, USHORT = 5123, SHORT = 5122, UBYTE = 5121, BYTE = 5120, UINT = 5125;
constexpr int NEAREST = 9728, LINEAR = 9729;
constexpr int CLAMP = 33071, MIRROR = 33648, REPEAT = 10497;

inline std::string base64(const std::string& in) {
  static const char* t = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  size_t i = 0;
  for (; i + 2 < in.size(); i += 3) {
    const uint32_t v = static_cast<uint8_t>(in[i]) << 16 | static_cast<uint8_t>(in[i + 1]) << 8 | static_cast<uint8_t>(in[i + 2]);
    out += {t[v >> 18], t[(v >> 12) & 63], t[(v >> 6) & 63], t[v & 63]};
  }
  if (i + 1 == in.size()) {
    const uint32_t v = static_cast<uint8_t>(in[i]) << 16;
    out += {t[v >> 18], t[(v >> 12) & 63], '=', '='};
  } else if (i + 2 == in.size()) {
    const uint32_t v = static_cast<uint8_t>(in[i]) << 16 | static_cast<uint8_t>(in[i + 1]) << 8;
    out += {t[v >> 18], t[(v >> 12) & 63], t[(v >> 6) & 63], '='};
  }
  return out;
}

// A picture as PNG bytes.
inline std::string png_bytes(const vr::Rgba8Image& img) {
  const std::string path = (std::filesystem::temp_directory_path() / ("vr_png_" + std::to_string(reinterpret_cast<uintptr_t>(&img)) + ".png")).string();
  if (!vr::write_png(path, img)) return "";
  auto bytes = vr::read_file(path);
  std::filesystem::remove(path);
  return bytes ? *bytes : "";
}

// A w x h picture, each pixel from fn(x, y) as 0xRRGGBBAA.
template <class Fn>
vr::Rgba8Image picture(int w, int h, Fn fn) {
  vr::Rgba8Image img;
  img.width = w;
  img.height = h;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t c = fn(x, y);
      img.pixels.insert(img.pixels.end(), {static_cast<uint8_t>(c >> 24), static_cast<uint8_t>(c >> 16),
                                           static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c)});
    }
  return img;
}

class Builder {
 public:
  Json doc = {{"asset", {{"version", "2.0"}}}};
  std::string bin;

  // Raw bytes as a buffer view (4-byte aligned).
  int view(const void* data, size_t bytes) {
    while (bin.size() % 4) bin.push_back('\0');
    Json v = {{"buffer", 0}, {"byteOffset", bin.size()}, {"byteLength", bytes}};
    bin.append(static_cast<const char*>(data), bytes);
    return push("bufferViews", v);
  }

  // An accessor over `values` (already in the component type's C type).
  template <class T>
  int accessor(const std::vector<T>& values, int component_type, const char* type, bool normalized = false) {
    const int comps = components(type);
    Json a = {{"bufferView", view(values.data(), values.size() * sizeof(T))},
              {"componentType", component_type},
              {"count", values.size() / static_cast<size_t>(comps)},
              {"type", type}};
    if (normalized) a["normalized"] = true;
    if (std::string(type) == "VEC3" && std::is_same_v<T, float>) {  // POSITION needs its bounds
      Json lo = Json::array(), hi = Json::array();
      for (int c = 0; c < 3; ++c) {
        float mn = 1e30f, mx = -1e30f;
        for (size_t i = static_cast<size_t>(c); i < values.size(); i += 3) {
          mn = std::min(mn, static_cast<float>(values[i]));
          mx = std::max(mx, static_cast<float>(values[i]));
        }
        lo.push_back(mn);
        hi.push_back(mx);
      }
      a["min"] = lo;
      a["max"] = hi;
    }
    return push("accessors", a);
  }
  int floats(const std::vector<float>& v, const char* type) { return accessor(v, FLOAT, type); }

  int image(const vr::Rgba8Image& img) {
    const std::string png = png_bytes(img);
    return push("images", {{"bufferView", view(png.data(), png.size())}, {"mimeType", "image/png"}});
  }
  int texture(int image, Json sampler = nullptr) {
    Json t = {{"source", image}};
    if (!sampler.is_null()) t["sampler"] = push("samplers", sampler);
    return push("textures", t);
  }
  int material(Json m) { return push("materials", std::move(m)); }
  int mesh(const std::vector<Json>& primitives) { return push("meshes", Json{{"primitives", Json(primitives)}}); }
  int node(Json n) { return push("nodes", std::move(n)); }
  void scene(const std::vector<int>& roots) { doc["scenes"] = Json::array({Json{{"nodes", Json(roots)}}}); }
  void uses(const std::string& extension, bool required = false) {
    doc["extensionsUsed"].push_back(extension);
    if (required) doc["extensionsRequired"].push_back(extension);
  }

  int push(const char* list, Json item) {
    doc[list].push_back(std::move(item));
    return static_cast<int>(doc[list].size()) - 1;
  }

  // The JSON with the buffer inline (data URI), or naming `buffer_uri` when given.
  std::string gltf(const std::string& buffer_uri = "") const {
    Json d = doc;
    if (!bin.empty())
      d["buffers"] = Json::array({Json{{"byteLength", bin.size()},
                                       {"uri", buffer_uri.empty() ? "data:application/octet-stream;base64," + base64(bin) : buffer_uri}}});
    return d.dump();
  }
  std::string glb() const {
    Json d = doc;
    if (!bin.empty()) d["buffers"] = Json::array({Json{{"byteLength", bin.size()}}});
    return vr_test::gltf::glb(d.dump(), bin);
  }

 private:
  static int components(const std::string& type) {
    return type == "SCALAR" ? 1 : type == "VEC2" ? 2 : type == "VEC3" ? 3 : type == "VEC4" ? 4 : type == "MAT4" ? 16 : 1;
  }
};

// A 2 x 2 square facing +z (x and y from -1 to 1), texture coordinates 0-1 across it
// (v down), two triangles.
struct Square {
  std::vector<float> positions{-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0};
  std::vector<float> normals{0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
  std::vector<float> uvs{0, 1, 1, 1, 1, 0, 0, 0};
  std::vector<uint16_t> indices{0, 1, 2, 0, 2, 3};
};

// The square as a primitive of `b`, with attributes added by the caller as they wish.
inline Json square_primitive(Builder& b, int material = -1, float uv_scale = 1.0f) {
  Square sq;
  for (float& u : sq.uvs) u *= uv_scale;
  Json p = {{"attributes",
             {{"POSITION", b.floats(sq.positions, "VEC3")},
              {"NORMAL", b.floats(sq.normals, "VEC3")},
              {"TEXCOORD_0", b.floats(sq.uvs, "VEC2")}}},
            {"indices", b.accessor(sq.indices, USHORT, "SCALAR")}};
  if (material >= 0) p["material"] = material;
  return p;
}

}  // namespace vr_test::gltf
