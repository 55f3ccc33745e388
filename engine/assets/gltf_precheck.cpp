#include "engine/assets/gltf_precheck.h"

#include <cstdint>
#include <cctype>
#include <cstring>
#include <iterator>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/assets/gltf_import.h"
#include <tiny_gltf.h>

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

// A relative URI's path with %XX escapes decoded and "+" read as a space, as tinygltf
// decodes it.
std::string url_decoded(const std::string& uri) {
  std::string out;
  for (size_t i = 0; i < uri.size(); ++i) {
    if (uri[i] == '+') {
      out += ' ';
    } else if (uri[i] == '%' && i + 2 < uri.size() && std::isxdigit(static_cast<unsigned char>(uri[i + 1])) &&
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

// --- the first pass ---

// What reading a value costs, a little above what it takes on a 64-bit system: its slot
// in its parent in nlohmann's tree (with room for a growing array), a container's
// header, a string's and a key's heap blocks; tinygltf's copy of "extras" and
// "extensions" as its own values; its model's record for each element of the arrays it
// reads (with room for growth); and a data URI's copies on the way to its bytes.
constexpr size_t SLOT_COST = 32;
constexpr size_t CONTAINER_COST = 64;
constexpr size_t STRING_COST = 48;
constexpr size_t MEMBER_COST = 96;
constexpr size_t EXTRA_VALUE_COST = sizeof(tinygltf::Value) + 64;
constexpr size_t DATA_URI_COPIES = 3;
constexpr size_t long_text_cost(size_t length) { return length > 15 ? 2 * (length + 17) : 0; }

// The model's record for an element of a top-level array.
size_t element_cost(const std::string& array) {
  static const std::pair<const char*, size_t> records[] = {
      {"accessors", sizeof(tinygltf::Accessor)}, {"animations", sizeof(tinygltf::Animation)},
      {"buffers", sizeof(tinygltf::Buffer)},     {"bufferViews", sizeof(tinygltf::BufferView)},
      {"cameras", sizeof(tinygltf::Camera)},     {"images", sizeof(tinygltf::Image)},
      {"materials", sizeof(tinygltf::Material)}, {"meshes", sizeof(tinygltf::Mesh)},
      {"nodes", sizeof(tinygltf::Node)},         {"samplers", sizeof(tinygltf::Sampler)},
      {"scenes", sizeof(tinygltf::Scene)},       {"skins", sizeof(tinygltf::Skin)},
      {"textures", sizeof(tinygltf::Texture)}};
  for (const auto& [name, bytes] : records)
    if (array == name) return 2 * bytes;
  return 0;
}

// The top-level members the checks read; everything else is only counted.
bool kept_member(const std::string& key) {
  return key == "asset" || key == "extensionsRequired" || key == "extensionsUsed" || key == "buffers" ||
         key == "bufferViews";
}

// Keeps just enough of a data URI to know it for one.
constexpr size_t KEPT_DATA_URI = 64;

// A SAX reader that estimates what reading the file will cost and builds a tree of the
// members the checks read, giving up past the budget, the node limit or the depth limit.
class PrecheckSax {
 public:
  PrecheckSax(Json& kept, size_t budget) : dom_(kept, /*allow_exceptions=*/false), budget_(budget) {}

  std::string refusal;  // why the pass gave up, when it did
  size_t cost = 0;
  size_t nodes = 0;

  bool null() { return value(SLOT_COST) && (!scalar_kept() || dom_.null()); }
  bool boolean(bool v) { return value(SLOT_COST) && (!scalar_kept() || dom_.boolean(v)); }
  bool number_integer(Json::number_integer_t v) { return value(SLOT_COST) && (!scalar_kept() || dom_.number_integer(v)); }
  bool number_unsigned(Json::number_unsigned_t v) {
    return value(SLOT_COST) && (!scalar_kept() || dom_.number_unsigned(v));
  }
  bool number_float(Json::number_float_t v, const Json::string_t& s) {
    return value(SLOT_COST) && (!scalar_kept() || dom_.number_float(v, s));
  }
  bool string(Json::string_t& v) {
    const bool data_uri = v.rfind("data:", 0) == 0;
    size_t bytes = SLOT_COST + STRING_COST + long_text_cost(v.size());
    if (data_uri) bytes += DATA_URI_COPIES * v.size();
    if (!value(bytes)) return false;
    if (!scalar_kept()) return true;
    if (!data_uri || v.size() <= KEPT_DATA_URI) return dom_.string(v);
    Json::string_t head = v.substr(0, KEPT_DATA_URI);
    return dom_.string(head);
  }
  bool binary(Json::binary_t&) { return false; }  // JSON text has none
  bool key(Json::string_t& k) {
    if (depth_ == 1) {
      keep_ = kept_member(k);
      element_cost_ = element_cost(k);
      in_nodes_ = k == "nodes";
      in_meshes_ = k == "meshes";
      in_animations_ = k == "animations";
    }
    if (depth_ == 3) element_key_ = k;
    if (!pay(MEMBER_COST + long_text_cost(k.size()) + (extras_at_ ? MEMBER_COST : 0))) return false;
    if ((k == "extras" || k == "extensions") && !extras_at_) extras_key_ = true;
    return !scalar_kept() || dom_.key(k);
  }
  bool start_object(std::size_t n) { return open(true) && (!container_kept() || dom_.start_object(n)); }
  bool start_array(std::size_t n) { return open(false) && (!container_kept() || dom_.start_array(n)); }
  bool end_object() {
    const bool kept = container_kept();
    close();
    return !kept || dom_.end_object();
  }
  bool end_array() {
    const bool kept = container_kept();
    close();
    return !kept || dom_.end_array();
  }
  bool parse_error(std::size_t at, const std::string& token, const nlohmann::detail::exception& e) {
    return dom_.parse_error(at, token, e);
  }

 private:
  // The root object and the members kept go to the tree: the container at the current
  // level, and a key or scalar inside it.
  bool container_kept() const { return depth_ == 1 ? root_object_ : keep_; }
  bool scalar_kept() const { return depth_ >= 1 && keep_; }

  bool pay(size_t bytes) {
    cost += bytes;
    if (cost <= budget_) return true;
    refusal = "reading the file would take more than " + std::to_string(budget_ >> 20) + " MB";
    return false;
  }

  // A value begins where the reader stands: its own cost, and the model's record when
  // it is an element of an array tinygltf reads.
  bool value(size_t bytes, bool container = false) {
    bool extras_begin = false;
    if (extras_key_) {  // the value of an "extras" or "extensions" member
      extras_key_ = false;
      extras_at_ = depth_ + 1;
      extras_begin = true;
    }
    if (extras_at_) bytes += EXTRA_VALUE_COST;
    if (extras_begin && !container) extras_at_ = 0;
    if (depth_ == 2 && in_array_[2]) {
      bytes += element_cost_;
      if (in_nodes_ && ++nodes > GltfLimits::NODES) {
        refusal = "the file has more than " + std::to_string(GltfLimits::NODES) + " nodes";
        return false;
      }
    } else if (depth_ == 4 && in_array_[4]) {
      if (in_meshes_ && element_key_ == "primitives") bytes += 2 * sizeof(tinygltf::Primitive);
      if (in_animations_ && element_key_ == "channels") bytes += 2 * sizeof(tinygltf::AnimationChannel);
      if (in_animations_ && element_key_ == "samplers") bytes += 2 * sizeof(tinygltf::AnimationSampler);
    }
    return pay(bytes);
  }

  bool open(bool object) {
    if (depth_ == 0) root_object_ = object;
    if (!value(CONTAINER_COST + SLOT_COST, true)) return false;
    if (++depth_ > GltfLimits::JSON_DEPTH) {
      refusal = "the file nests deeper than " + std::to_string(GltfLimits::JSON_DEPTH) + " levels";
      return false;
    }
    in_array_[depth_] = !object;
    return true;
  }

  void close() {
    if (extras_at_ == depth_) extras_at_ = 0;
    --depth_;
  }

  nlohmann::detail::json_sax_dom_parser<Json> dom_;
  size_t budget_ = 0;
  int depth_ = 0;  // containers open
  bool root_object_ = false;
  bool keep_ = false;  // inside a kept top-level member
  std::string element_key_;  // the key read inside an element of a top-level array
  // What the top-level member being read is.
  size_t element_cost_ = 0;
  bool in_nodes_ = false, in_meshes_ = false, in_animations_ = false;
  bool in_array_[GltfLimits::JSON_DEPTH + 2] = {};
  bool extras_key_ = false;  // the next value is an "extras" or "extensions" member's
  int extras_at_ = 0;        // the level inside such a value, 0 when outside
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

std::string uri_path(const std::string& uri) { return url_decoded(uri); }

Precheck precheck(const uint8_t* data, size_t size) {
  Precheck out;
  const char* text = nullptr;
  size_t length = 0;
  if (!json_text(data, size, text, length)) return out;
  Json doc;
  PrecheckSax sax(doc, GltfLimits::read_bytes(size));
  bool parsed = false;
  try {
    parsed = Json::sax_parse(text, text + length, &sax);
  } catch (const std::exception&) {
    parsed = false;
  }
  out.read_cost = sax.cost;
  out.nodes = sax.nodes;
  if (!sax.refusal.empty()) {
    out.refusal = sax.refusal;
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
      const std::string uri = string_member(b, "uri");
      if (!uri.empty() && !is_data_uri(uri)) out.buffer_files.emplace_back(uri, n);
    }
    if (out.buffer_bytes > GltfLimits::BUFFER_BYTES) {
      out.refusal = "the file's buffers hold more than " + std::to_string(GltfLimits::BUFFER_BYTES >> 20) + " MB";
      return out;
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
