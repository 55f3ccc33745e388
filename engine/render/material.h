#pragma once
// Materials. A StandardMaterial follows the metallic-roughness model; a ShaderMaterial
// is a GLSL program with named uniforms. Materials are shared by pointer: equal
// parameters taken from a cache mean one object, which is what batching merges on.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/render/resource.h"
#include "engine/render/texture.h"

namespace vr {

enum class Transparency { Off, AlphaBlend, AlphaScissor };
enum class BlendMode { Mix, Add };
enum class CullMode { Back, Front, Off };
enum class TextureFilter { Nearest, Linear, LinearMipmap, LinearMipmapAnisotropic };
// The textures of a StandardMaterial, as bits of its uv1_textures.
enum Uv1Texture : uint8_t {
  UV1_ALBEDO = 1,
  UV1_NORMAL = 2,
  UV1_METAL_ROUGH = 4,
  UV1_OCCLUSION = 8,
  UV1_EMISSION = 16,
};

class Material : public Resource {
 public:
  Material() = default;
  virtual bool is_shader_material() const { return false; }
  // Draw order among transparent surfaces of equal depth, and a tie-breaker for opaque.
  int render_priority = 0;

  // The view collector's scratch (not a parameter; a copy starts without it): the
  // listing that last took this material's constants, and their index there.
  mutable uint64_t listed_serial = 0;
  mutable int listed_index = 0;

 protected:
  // For duplicate(): the copy is a new resource (fresh id and version) with the same
  // name and parameters.
  Material(const Material& other) : Resource(), render_priority(other.render_priority) { name = other.name; }
};

class StandardMaterial : public Material {
 public:
  StandardMaterial() = default;
  // A new material with every parameter of this one (textures shared, not copied).
  std::shared_ptr<StandardMaterial> duplicate() const {
    return std::shared_ptr<StandardMaterial>(new StandardMaterial(*this));
  }

  Color albedo_color{1, 1, 1, 1};
  TexturePtr albedo_texture;
  float roughness = 1.0f;
  float metallic = 0.0f;
  float specular = 0.5f;  // F0 = 0.16 * specular^2 for dielectrics
  bool specular_enabled = true;

  bool emission_enabled = false;
  Color emission{0, 0, 0, 1};
  float emission_energy = 1.0f;

  TexturePtr normal_texture;  // tangent space, OpenGL convention (+y up)
  float normal_scale = 1.0f;

  // Roughness in G and metalness in B (linear), multiplying the two factors.
  TexturePtr metallic_roughness_texture;
  // Ambient occlusion in R (linear); it darkens the ambient light only, by `strength`.
  TexturePtr occlusion_texture;
  float occlusion_strength = 1.0f;
  // An emission colour (sRGB) multiplying `emission`.
  TexturePtr emission_texture;

  Transparency transparency = Transparency::Off;
  float alpha_scissor_threshold = 0.5f;
  BlendMode blend_mode = BlendMode::Mix;
  CullMode cull_mode = CullMode::Back;
  bool unshaded = false;
  bool billboard = false;        // faces the camera, keeping its scale
  bool depth_write = true;       // false: drawn without writing depth
  bool depth_test = true;
  bool receive_shadows = true;
  bool vertex_color_albedo = false;  // vertex colours multiply the albedo

  float rim = 0.0f;
  float rim_tint = 0.5f;

  // The textures that read the mesh's second set of coordinates (SurfaceArrays::uvs1)
  // rather than its first, as Uv1Texture bits.
  uint8_t uv1_textures = 0;

  vec2 uv_scale{1.0f, 1.0f};
  vec2 uv_offset{0.0f, 0.0f};
  TextureFilter filter = TextureFilter::LinearMipmap;

  // Signed-distance text (3D labels): albedo_texture holds the glyph atlas's distance
  // field; the glyph edge sits at 0.5.
  bool sdf_text = false;
  Color text_outline_color{0, 0, 0, 1};
  float text_outline = 0.0f;   // outline width in distance-field units (0-0.5)
  float text_softness = 0.05f;  // edge smoothing in distance-field units

  bool is_transparent() const { return transparency == Transparency::AlphaBlend || blend_mode == BlendMode::Add; }

 private:
  StandardMaterial(const StandardMaterial&) = default;
};

using ShaderParam = std::variant<float, vec2, vec3, vec4, Color, TexturePtr, int>;
struct ShaderFile;

class ShaderMaterial : public Material {
 public:
  ShaderMaterial() = default;
  explicit ShaderMaterial(std::string path) : shader_path(std::move(path)) {}
  ShaderMaterial(const ShaderMaterial&) = delete;  // shared by pointer, like every resource
  bool is_shader_material() const override { return true; }

  // Path of the GLSL file (relative to the data root or absolute); fixed, since the
  // renderer resolves the file once.
  const std::string shader_path;

  void set_param(const std::string& name, ShaderParam value) {
    params_[name] = std::move(value);
    changed();
  }
  // nullptr when the parameter was never set (the program's own default stands).
  const ShaderParam* param(const std::string& name) const {
    auto it = params_.find(name);
    return it == params_.end() ? nullptr : &it->second;
  }
  const std::map<std::string, ShaderParam>& params() const { return params_; }

  // The parameter for each uniform `file` declares, in the file's order (null where
  // unset). Looked up by name again only when the parameters or the file change.
  const std::vector<const ShaderParam*>& params_for(const ShaderFile& file) const;

  // The renderer's scratch (not a parameter): the file the path names, as resolved by
  // the shader-file set tagged `set` (see ShaderFiles::of).
  struct FileBinding {
    uint32_t set = 0;
    const ShaderFile* file = nullptr;
  };
  mutable FileBinding file_binding;

 private:
  std::map<std::string, ShaderParam> params_;
  mutable std::vector<const ShaderParam*> bound_;
  mutable uint32_t bound_file_ = 0;  // the ShaderFile serial bound_ follows
  mutable uint32_t bound_version_ = 0;
};

using MaterialPtr = std::shared_ptr<Material>;
using StandardMaterialPtr = std::shared_ptr<StandardMaterial>;
using ShaderMaterialPtr = std::shared_ptr<ShaderMaterial>;

}  // namespace vr
