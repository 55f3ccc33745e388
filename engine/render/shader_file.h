#pragma once
// Shader material files: GLSL ES 3.00 snippets whose uniforms are declared one a line,
//   uniform <float|vec2|vec3|vec4|int|sampler2D> <name>;  // default: <n> [n n n]
// The renderer includes the snippet in its own program and sets the uniforms by name.

#include <string>
#include <vector>

namespace vr {

enum class UniformType { Float, Vec2, Vec3, Vec4, Int, Sampler2D };

struct ShaderUniform {
  UniformType type = UniformType::Float;
  std::string name;
  bool has_default = false;
  float value[4] = {0, 0, 0, 0};
};

struct ShaderFile {
  bool ok = false;  // false: missing or unreadable (the renderer falls back)
  std::string path;
  std::string source;
  std::vector<ShaderUniform> uniforms;
};

// Reads the uniform declarations of a snippet; unknown types and malformed lines are
// skipped (they stay in the source for the GLSL compiler to judge).
std::vector<ShaderUniform> parse_shader_uniforms(const std::string& source);

// Loads a file once per path (relative paths from the data root); a missing file gives
// one warning line and an entry with ok == false.
const ShaderFile& load_shader_file(const std::string& path);

}  // namespace vr
