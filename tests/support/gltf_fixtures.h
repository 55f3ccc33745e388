#pragma once
// Hostile and huge glTF files built in code, for the importer's tests, its fuzz seeds
// and its benchmark. Each is a few hundred bytes unless it has to be large.

#include <cstdint>
#include <string>

namespace vr_test::gltf {

inline void put32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

// A binary glTF: the JSON chunk and, when given, a BIN chunk, both padded to 4 bytes.
inline std::string glb(std::string json, std::string bin = "") {
  while (json.size() % 4) json.push_back(' ');
  while (bin.size() % 4) bin.push_back('\0');
  std::string out = "glTF";
  put32(out, 2);
  put32(out, static_cast<uint32_t>(12 + 8 + json.size() + (bin.empty() ? 0 : 8 + bin.size())));
  put32(out, static_cast<uint32_t>(json.size()));
  put32(out, 0x4E4F534Au);  // JSON
  out += json;
  if (!bin.empty()) {
    put32(out, static_cast<uint32_t>(bin.size()));
    put32(out, 0x004E4942u);  // BIN
    out += bin;
  }
  return out;
}

inline const char* ASSET = R"("asset":{"version":"2.0"})";

// An image whose buffer view reaches far past its 16-byte buffer.
inline std::string image_view_past_buffer() {
  return glb(std::string("{") + ASSET +
                 R"(,"buffers":[{"byteLength":16}],"bufferViews":[{"buffer":0,"byteOffset":8,"byteLength":1000000}],)"
                 R"("images":[{"bufferView":0,"mimeType":"image/png"}],"textures":[{"source":0}]})",
             std::string(16, '\0'));
}

// `depth` nodes, each the only child of the one before.
inline std::string node_chain(int depth) {
  std::string nodes;
  for (int i = 0; i < depth; ++i) {
    if (i) nodes += ",";
    nodes += i + 1 < depth ? "{\"children\":[" + std::to_string(i + 1) + "]}" : "{}";
  }
  return std::string("{") + ASSET + R"(,"scenes":[{"nodes":[0]}],"nodes":[)" + nodes + "]}";
}

// `count` nodes in a tree ten wide at every level, the way a big scene nests.
inline std::string node_tree(int count) {
  std::string nodes;
  for (int i = 0; i < count; ++i) {
    if (i) nodes += ",";
    nodes += "{\"name\":\"n\"";  // one name for all: every sibling needs a suffix
    std::string kids;
    for (int c = i * 10 + 1; c <= i * 10 + 10 && c < count; ++c) {
      if (!kids.empty()) kids += ",";
      kids += std::to_string(c);
    }
    if (!kids.empty()) nodes += ",\"children\":[" + kids + "]";
    nodes += "}";
  }
  return std::string("{") + ASSET + R"(,"scenes":[{"nodes":[0]}],"nodes":[)" + nodes + "]}";
}

// A node whose "extras" nest `depth` objects deep.
inline std::string deep_extras(int depth) {
  std::string extras;
  for (int i = 0; i < depth; ++i) extras += "{\"a\":";
  extras += "1" + std::string(static_cast<size_t>(depth), '}');
  return std::string("{") + ASSET + R"(,"scenes":[{"nodes":[0]}],"nodes":[{"extras":)" + extras + "}]}";
}

// A mesh whose POSITION accessor is described by JSON alone.
inline std::string mesh_with_accessor(const std::string& accessor, size_t buffer_bytes) {
  return glb(std::string("{") + ASSET + R"(,"scenes":[{"nodes":[0]}],"nodes":[{"mesh":0}],)"
                 R"("meshes":[{"primitives":[{"attributes":{"POSITION":0}}]}],"buffers":[{"byteLength":)" +
                 std::to_string(buffer_bytes) + R"(}],"bufferViews":[{"buffer":0,"byteLength":)" +
                 std::to_string(buffer_bytes) + "}],\"accessors\":[" + accessor + "]}",
             std::string(buffer_bytes, '\0'));
}

// One triangle mesh of `indices` byte indices (all 0, over three vertices), drawn by
// `nodes` nodes.
inline std::string mesh_drawn_by(int nodes, size_t indices) {
  std::string list;
  for (int i = 0; i < nodes; ++i) list += std::string(i ? "," : "") + "{\"mesh\":0}";
  std::string roots;
  for (int i = 0; i < nodes; ++i) roots += (i ? "," : "") + std::to_string(i);
  const size_t bytes = 36 + indices;
  return glb(std::string("{") + ASSET + R"(,"scenes":[{"nodes":[)" + roots + R"(]}],"nodes":[)" + list +
                 R"(],"meshes":[{"primitives":[{"attributes":{"POSITION":0},"indices":1}]}],"buffers":[{"byteLength":)" +
                 std::to_string(bytes) + R"(}],"bufferViews":[{"buffer":0,"byteLength":36},{"buffer":0,"byteOffset":36,"byteLength":)" +
                 std::to_string(indices) + R"(}],"accessors":[{"bufferView":0,"componentType":5126,"count":3,"type":"VEC3"},)"
                 R"({"bufferView":1,"componentType":5121,"count":)" + std::to_string(indices) + R"(,"type":"SCALAR"}]})",
             std::string(bytes, '\0'));
}

// 2^26 matrices without a buffer view: 8 GiB once decoded.
inline std::string accessor_8gib() {
  return mesh_with_accessor(R"({"componentType":5126,"count":67108864,"type":"MAT4"})", 64);
}

// 64 M vertices over a 64-byte buffer view.
inline std::string vertices_64m() {
  return mesh_with_accessor(R"({"bufferView":0,"componentType":5126,"count":67108864,"type":"VEC3"})", 64);
}

// Thirty-two meshes sharing one 4 MB accessor: each fits, together they pass the budget.
inline std::string shared_accessor_many_meshes() {
  const size_t bytes = 4u << 20;
  std::string nodes, meshes, roots;
  for (int i = 0; i < 32; ++i) {
    const char* sep = i ? "," : "";
    nodes += sep;
    nodes += "{\"mesh\":";
    nodes += std::to_string(i);
    nodes += "}";
    meshes += sep;
    meshes += R"({"primitives":[{"attributes":{"POSITION":0}}]})";
    roots += sep;
    roots += std::to_string(i);
  }
  return glb(std::string("{") + ASSET + R"(,"scenes":[{"nodes":[)" + roots + R"(]}],"nodes":[)" + nodes +
                 R"(],"meshes":[)" + meshes + R"(],"buffers":[{"byteLength":)" + std::to_string(bytes) +
                 R"(}],"bufferViews":[{"buffer":0,"byteLength":)" + std::to_string(bytes) +
                 R"(}],"accessors":[{"bufferView":0,"componentType":5126,"count":)" + std::to_string(bytes / 12) +
                 R"(,"type":"VEC3"}]})",
             std::string(bytes, '\0'));
}

// A PNG header that claims 16000 x 16000 pixels (1 GB decoded).
inline std::string huge_png_header() {
  std::string png = "\x89PNG\r\n\x1a\n";
  auto be32 = [&](uint32_t v) {
    for (int i = 3; i >= 0; --i) png.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
  };
  be32(13);
  png += "IHDR";
  be32(16000);
  be32(16000);
  png += std::string("\x08\x06\x00\x00\x00", 5);
  be32(0);  // CRC, not checked by the header reader
  return png;
}

inline std::string huge_image() {
  const std::string png = huge_png_header();
  return glb(std::string("{") + ASSET + R"(,"buffers":[{"byteLength":)" + std::to_string(png.size()) +
                 R"(}],"bufferViews":[{"buffer":0,"byteLength":)" + std::to_string(png.size()) +
                 R"(}],"images":[{"bufferView":0,"mimeType":"image/png"}]})",
             png);
}

}  // namespace vr_test::gltf
