#include "engine/assets/gltf_precheck.h"

#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>
#include <vector>

namespace vr::gltf {

namespace {

using Json = nlohmann::json;

uint32_t le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

// The JSON text of a file: all of a .gltf, the first chunk of a .glb.
bool json_text(const uint8_t* data, size_t size, const char*& text, size_t& length) {
  if (size >= 4 && std::memcmp(data, "glTF", 4) == 0) {
    if (size < 20) return false;
    const uint32_t chunk = le32(data + 12);
    if (le32(data + 16) != 0x4E4F534Au || chunk > size - 20) return false;  // "JSON"
    text = reinterpret_cast<const char*>(data + 20);
    length = chunk;
    return true;
  }
  text = reinterpret_cast<const char*>(data);
  length = size;
  return true;
}

// A non-negative whole number member, `fallback` when absent; false when malformed.
bool size_member(const Json& o, const char* key, size_t fallback, size_t& out) {
  auto it = o.find(key);
  if (it == o.end()) {
    out = fallback;
    return true;
  }
  if (!it->is_number_unsigned()) return false;
  out = it->get<size_t>();
  return true;
}

}  // namespace

Precheck precheck(const uint8_t* data, size_t size) {
  Precheck out;
  const char* text = nullptr;
  size_t length = 0;
  if (!json_text(data, size, text, length)) return out;
  const Json doc = Json::parse(text, text + length, nullptr, /*allow_exceptions=*/false);
  if (!doc.is_object()) return out;

  std::vector<size_t> buffers;
  if (auto it = doc.find("buffers"); it != doc.end() && it->is_array()) {
    for (const Json& b : *it) {
      size_t n = 0;
      if (!b.is_object() || !size_member(b, "byteLength", 0, n)) {
        out.refusal = "buffer " + std::to_string(buffers.size()) + " is malformed";
        return out;
      }
      buffers.push_back(n);
      out.buffer_bytes = n > SIZE_MAX - out.buffer_bytes ? SIZE_MAX : out.buffer_bytes + n;
    }
  }
  if (auto it = doc.find("bufferViews"); it != doc.end() && it->is_array()) {
    size_t index = 0;
    for (const Json& v : *it) {
      size_t buffer = 0, offset = 0, bytes = 0;
      if (!v.is_object() || !size_member(v, "buffer", SIZE_MAX, buffer) || !size_member(v, "byteOffset", 0, offset) ||
          !size_member(v, "byteLength", SIZE_MAX, bytes)) {
        out.refusal = "buffer view " + std::to_string(index) + " is malformed";
        return out;
      }
      if (buffer >= buffers.size() || offset > buffers[buffer] || bytes > buffers[buffer] - offset) {
        out.refusal = "buffer view " + std::to_string(index) + " reaches past its buffer";
        return out;
      }
      ++index;
    }
  }
  return out;
}

}  // namespace vr::gltf
