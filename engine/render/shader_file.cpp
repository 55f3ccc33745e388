/*
 * Turns shader snippets on disk into ShaderFile entries and ties materials to them. A material's
 * path is resolved through a per-set map that reads and parses the text on first request; the
 * material then keeps the pointer, tagged with the set's serial. Its parameters are matched to the
 * file's uniforms by name once and reused until the file or the material's version changes.
 */
#include "engine/render/shader_file.h"

#include <map>
#include <memory>
#include <sstream>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/render/material.h"

namespace vr {

static bool uniform_type(const std::string& word, UniformType& t) {
  static const std::pair<const char*, UniformType> names[] = {
      {"float", UniformType::Float}, {"vec2", UniformType::Vec2}, {"vec3", UniformType::Vec3},
      {"vec4", UniformType::Vec4},   {"int", UniformType::Int},   {"sampler2D", UniformType::Sampler2D}};
  for (const auto& [n, ty] : names)
    if (word == n) {
      t = ty;
      return true;
    }
  return false;
}

std::vector<ShaderUniform> parse_shader_uniforms(const std::string& source) {
  std::vector<ShaderUniform> out;
  std::istringstream lines(source);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string kw, type, name;
    if (!(words >> kw) || kw != "uniform") continue;
    // Precision qualifiers may stand before the type.
    if (!(words >> type)) continue;
    if (type == "highp" || type == "mediump" || type == "lowp")
      if (!(words >> type)) continue;
    ShaderUniform u;
    if (!uniform_type(type, u.type)) continue;
    if (!(words >> name)) continue;
    // The semicolon must touch the name: "tint;" gives "tint", while "tint ;" is skipped because
    // the word read holds none.
    size_t semi = name.find(';');
    if (semi == std::string::npos || semi == 0) continue;
    u.name = name.substr(0, semi);
    if (u.name.find_first_of("[]") != std::string::npos) continue;
    size_t def = line.find("// default:");
    // Searched in the whole line, since the word stream has stopped at the name; 11 is the length
    // of the marker.
    if (def != std::string::npos) {
      std::istringstream vals(line.substr(def + 11));
      int n = 0;
      float v;
      while (n < 4 && vals >> v) u.value[n++] = v;
      // With "// default: 0.5" all four values become 0.5; with "1 0" the last two stay 0.
      u.has_default = n > 0;
      // A single number fills a vector.
      if (n == 1)
        for (int k = 1; k < 4; ++k) u.value[k] = u.value[0];
    }
    out.push_back(std::move(u));
  }
  return out;
}

ShaderFiles::ShaderFiles() : serial_(next_cache_serial()) {}

const ShaderFile& ShaderFiles::of(const ShaderMaterial& m) {
  ShaderMaterial::FileBinding& b = m.file_binding;
  // The serial is compared before the pointer is used, because a binding made by another set may
  // point into one that is gone.
  if (b.set != serial_ || !b.file) b = {serial_, &load(m.shader_path)};
  return *b.file;
}

const ShaderFile& ShaderFiles::load(const std::string& path) {
  auto it = files_.find(path);
  if (it != files_.end()) return *it->second;
  auto f = std::make_unique<ShaderFile>();
  f->path = path;
  f->serial = next_cache_serial();
  bool absolute = !path.empty() && path[0] == '/';
  std::optional<std::string> text = read_file(absolute ? path : data_path(path));
  // A relative path missing under the data root is tried as given before the extension is added.
  if (!text && !absolute) text = read_file(path);
  // Shader names may be given without their extension.
  if (!text && path.find(".glsl") == std::string::npos)
    text = read_file(absolute ? path + ".glsl" : data_path(path + ".glsl"));
  if (text) {
    f->ok = true;
    f->source = *text;
    f->uniforms = parse_shader_uniforms(f->source);
  } else {
    log_warn("shader file not found: " + path);
  }
  // A failed read is stored too, so the next request finds the entry and neither reads nor warns
  // again.
  return *files_.emplace(path, std::move(f)).first->second;
}

// Entry i of the result belongs to file.uniforms[i]. The returned vector is the material's own
// cache, so a call with another file overwrites it.
const std::vector<const ShaderParam*>& ShaderMaterial::params_for(const ShaderFile& file) const {
  if (bound_file_ == file.serial && bound_version_ == version() && bound_.size() == file.uniforms.size())
    return bound_;
  bound_file_ = file.serial;
  bound_version_ = version();
  bound_.resize(file.uniforms.size());
  for (size_t i = 0; i < file.uniforms.size(); ++i) bound_[i] = param(file.uniforms[i].name);
  return bound_;
}

}  // namespace vr
