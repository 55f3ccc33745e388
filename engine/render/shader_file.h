#pragma once
// Shader material files: GLSL ES 3.00 snippets whose uniforms are declared one a line,
//   uniform <float|vec2|vec3|vec4|int|sampler2D> <name>;  // default: <n> [n n n]
// The renderer includes the snippet in its own program and sets the uniforms by name.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vr {

class ShaderMaterial;

enum class UniformType { Float, Vec2, Vec3, Vec4, Int, Sampler2D };

struct ShaderUniform {
  UniformType type = UniformType::Float;
  std::string name;
  bool has_default = false;
  float value[4] = {0, 0, 0, 0};
};

struct ShaderFile {
  bool ok = false;  // false: missing or unreadable (the renderer falls back)
  uint32_t serial = 0;  // no two files share one (materials tag their resolved parameters with it)
  std::string path;
  std::string source;
  std::vector<ShaderUniform> uniforms;
};

// Reads the uniform declarations of a snippet; unknown types and malformed lines are
// skipped (they stay in the source for the GLSL compiler to judge).
std::vector<ShaderUniform> parse_shader_uniforms(const std::string& source);

// The shader files programs are built from, each read once per path (relative paths
// from the data root); a missing file gives one warning line and an entry with
// ok == false. Files stay put while the set lives.
class ShaderFiles {
 public:
  ShaderFiles();
  ShaderFiles(const ShaderFiles&) = delete;
  ShaderFiles& operator=(const ShaderFiles&) = delete;

  const ShaderFile& load(const std::string& path);
  // The file a material's path names. The material keeps it after the first call, so
  // later frames look nothing up.
  const ShaderFile& of(const ShaderMaterial& material);

 private:
  uint32_t serial_;
  std::map<std::string, std::unique_ptr<ShaderFile>> files_;
};

}  // namespace vr
