#include "engine/assets/gltf_precheck.h"

#include <cstdint>
#include <cctype>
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

// A relative URI's path with %XX escapes decoded, as tinygltf decodes it.
std::string url_decoded(const std::string& uri) {
  std::string out;
  for (size_t i = 0; i < uri.size(); ++i) {
    if (uri[i] == '%' && i + 2 < uri.size() && std::isxdigit(static_cast<unsigned char>(uri[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(uri[i + 2]))) {
      out += static_cast<char>(std::stoi(uri.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += uri[i];
    }
  }
  return out;
}

// Whether a file URI leaves the model's folder: absolute, a drive, or more ".." than
// folders before it.
bool escapes(const std::string& uri) {
  const std::string path = url_decoded(uri);
  if (path.empty()) return false;
  if (path[0] == '/' || path[0] == '\\' || path.find(':') != std::string::npos) return true;
  int depth = 0;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find_first_of("/\\", start);
    if (end == std::string::npos) end = path.size();
    const std::string part = path.substr(start, end - start);
    if (part == "..") {
      if (--depth < 0) return true;
    } else if (!part.empty() && part != ".") {
      ++depth;
    }
    start = end + 1;
  }
  return false;
}

bool is_data_uri(const std::string& uri) { return uri.rfind("data:", 0) == 0; }

std::string string_member(const Json& o, const char* key) {
  auto it = o.find(key);
  return it != o.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::vector<std::string> string_list(const Json& doc, const char* key) {
  std::vector<std::string> out;
  auto it = doc.find(key);
  if (it == doc.end() || !it->is_array()) return out;
  for (const Json& e : *it)
    if (e.is_string()) out.push_back(e.get<std::string>());
  return out;
}

// tinygltf turns "extras" and "extensions" into values of its own by recursion, so a
// file nested deeper than any real model would run it off the stack.
constexpr int MAX_JSON_DEPTH = 64;

// Builds the tree like Json::parse, but stops at the first value nested too deep.
class DepthLimitedSax {
 public:
  explicit DepthLimitedSax(Json& root) : dom_(root, /*allow_exceptions=*/false) {}
  bool too_deep = false;

  bool null() { return dom_.null(); }
  bool boolean(bool v) { return dom_.boolean(v); }
  bool number_integer(Json::number_integer_t v) { return dom_.number_integer(v); }
  bool number_unsigned(Json::number_unsigned_t v) { return dom_.number_unsigned(v); }
  bool number_float(Json::number_float_t v, const Json::string_t& s) { return dom_.number_float(v, s); }
  bool string(Json::string_t& v) { return dom_.string(v); }
  bool binary(Json::binary_t& v) { return dom_.binary(v); }
  bool key(Json::string_t& k) { return dom_.key(k); }
  bool start_object(std::size_t n) { return deeper() && dom_.start_object(n); }
  bool start_array(std::size_t n) { return deeper() && dom_.start_array(n); }
  bool end_object() { return --depth_, dom_.end_object(); }
  bool end_array() { return --depth_, dom_.end_array(); }
  bool parse_error(std::size_t at, const std::string& token, const nlohmann::detail::exception& e) {
    return dom_.parse_error(at, token, e);
  }

 private:
  bool deeper() {
    too_deep = too_deep || ++depth_ > MAX_JSON_DEPTH;
    return !too_deep;
  }
  nlohmann::detail::json_sax_dom_parser<Json> dom_;
  int depth_ = 0;
};

constexpr const char* DRACO = "KHR_draco_mesh_compression";

// The file's version, its required and optional extensions, and where its buffers
// and pictures live. False (with out.refusal) when it may not be read.
bool check_header(const Json& doc, Precheck& out) {
  const Json* asset = doc.contains("asset") && doc["asset"].is_object() ? &doc["asset"] : nullptr;
  const std::string version = asset ? string_member(*asset, "version") : std::string();
  if (version.empty()) {
    out.refusal = "the file names no glTF version";
    return false;
  }
  if (version.rfind("2.", 0) != 0) {
    out.refusal = "glTF version " + version + " is not supported (only 2.x)";
    return false;
  }
  const std::string min_version = string_member(*asset, "minVersion");
  if (!min_version.empty() && min_version != "2.0") {
    out.refusal = "the file needs glTF " + min_version + " (only 2.0 is read)";
    return false;
  }
  for (const std::string& e : string_list(doc, "extensionsRequired")) {
    if (e == DRACO) {
      out.refusal = std::string(DRACO) + " is not supported";
      return false;
    }
    if (!extension_supported(e)) {
      out.refusal = "the file requires the extension " + e + ", which is not supported";
      return false;
    }
  }
  out.extensions_used = string_list(doc, "extensionsUsed");
  std::string ignored;
  for (const std::string& e : out.extensions_used) {
    if (e == DRACO)
      out.warnings.push_back(std::string(DRACO) + " is not supported; the uncompressed data is drawn");
    else if (!extension_supported(e))
      ignored += (ignored.empty() ? "" : ", ") + e;
  }
  if (!ignored.empty()) out.warnings.push_back("ignores the optional extensions " + ignored);
  if (auto it = doc.find("buffers"); it != doc.end() && it->is_array()) {
    for (size_t i = 0; i < it->size(); ++i) {
      const std::string uri = (*it)[i].is_object() ? string_member((*it)[i], "uri") : std::string();
      if (!is_data_uri(uri) && escapes(uri)) {
        out.refusal = "buffer " + std::to_string(i) + " (" + uri + ") is outside the model's folder";
        return false;
      }
    }
  }
  return true;
}

}  // namespace

bool leaves_folder(const std::string& uri) { return !is_data_uri(uri) && escapes(uri); }

bool extension_supported(const std::string& name) {
  static const char* const known[] = {"KHR_texture_transform", "KHR_mesh_quantization", "KHR_materials_emissive_strength",
                                      "KHR_materials_unlit"};
  for (const char* k : known)
    if (name == k) return true;
  return false;
}

Precheck precheck(const uint8_t* data, size_t size) {
  Precheck out;
  const char* text = nullptr;
  size_t length = 0;
  if (!json_text(data, size, text, length)) return out;
  Json doc;
  DepthLimitedSax sax(doc);
  bool parsed = false;
  try {
    parsed = Json::sax_parse(text, text + length, &sax);
  } catch (const std::exception&) {
    parsed = false;
  }
  if (sax.too_deep) {
    out.refusal = "the file nests deeper than " + std::to_string(MAX_JSON_DEPTH) + " levels";
    return out;
  }
  if (!parsed || !doc.is_object()) return out;
  if (!check_header(doc, out)) return out;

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
