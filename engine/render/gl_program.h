#pragma once
// Compiled GL programs of the renderer: one per variant, compiled on first use and
// kept. A program that fails to compile is remembered (one warning line) and its
// draws are skipped.

#include <epoxy/gl.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/gl_shader_source.h"
#include "engine/render/material.h"
#include "engine/render/shader_file.h"

namespace vr {
class ShaderMaterial;
}

namespace vr::gl {

class TextureCache;

// Compiles one shader stage; 0 (with one warning naming `label`) when it does not compile.
GLuint compile_shader(GLenum type, const std::string& src, const char* label);
// Compiles both stages and links them; 0 (with one warning naming `label`) when a stage
// does not compile or the program does not link.
GLuint link_program(const std::string& vertex_src, const std::string& fragment_src, const char* label);

// Uniforms the renderer sets by location: the material's constants (the feature
// table's, in its order) and then those of the passes.
//   X(name, GLSL uniform)
#define VR_PASS_UNIFORMS(X)                                                                 \
  X(MODEL, "u_model") X(NORMAL_MATRIX, "u_normal_matrix") X(OMNI_COUNT, "u_omni_count")     \
  X(OMNI_IDX, "u_omni_idx") X(VIEW_PROJ, "u_view_proj") X(SUN_DIR, "u_sun_dir")             \
  X(SUN_COLOR, "u_sun_color") X(SKY_INV_VIEW_PROJ, "u_sky_inv_view_proj")                   \
  X(SKY_CAMERA, "u_sky_camera") X(SKY_FOG, "u_sky_fog") X(SKY_FOG_COLOR, "u_sky_fog_color") \
  X(TARGET_SIZE, "u_target_size") X(TONEMAP, "u_tonemap") X(FLIP, "u_flip") X(ROUGHNESS, "u_roughness") \
  X(BLOOM, "u_bloom") X(GRADE, "u_grade") X(GRADE_TINT, "u_grade_tint") X(HAZE, "u_haze")

enum ProgramUniform : int {
#define VR_ROW(name, glsl) U_##name,
  VR_MATERIAL_VECTORS(VR_ROW) VR_PASS_UNIFORMS(VR_ROW)
#undef VR_ROW
  U_COUNT
};
static_assert(U_ALBEDO == static_cast<int>(MV_ALBEDO) && U_TEXT == static_cast<int>(MV_TEXT),
              "material constants lead the uniform list in the table's order");

struct Program {
  GLuint id = 0;
  int index = -1;  // its place among the renderer's programs (see Programs::at)
  GLint loc[U_COUNT] = {};
  struct UserUniform {
    const ShaderUniform* decl;
    int index;  // of decl among its file's uniforms (and of its value in params_for)
    GLint loc;
    int unit;  // samplers
  };
  std::vector<UserUniform> user;
  // The file whose uniforms `user` holds (null: none).
  const ShaderFile* decls = nullptr;
  // The shader material whose parameters were applied last (skips repeats).
  uint64_t applied_material = 0;
  uint32_t applied_version = 0;
};

class Programs {
 public:
  // Shader materials' textures come from `textures`.
  explicit Programs(TextureCache& textures) : textures_(textures) {}

  // "#version 300 es" or "#version 330 core".
  void set_version_line(std::string v) { version_ = std::move(v); }
  const std::string& version_line() const { return version_; }

  // The returned program may have id 0 (it failed to build).
  Program& forward(uint32_t features, const ShaderFile* surface);
  Program& shadow(uint32_t features);
  Program& sky(const ShaderFile* file, SkyPass pass);  // file nullptr: the built-in gradient
  Program& irradiance();
  Program& prefilter();
  // A step of the glow chain: down (from the picture or the level above) or up.
  Program& bloom(bool up);
  // `fxaa`: the variant that smooths edges while it maps (opaque views only).
  Program& tonemap(bool fxaa = false);
  void clear();
  // A program by its index; an index never handed out gives one that failed to build.
  Program& at(int index) {
    return index >= 0 && static_cast<size_t>(index) < all_.size() ? *all_[static_cast<size_t>(index)] : none_;
  }

  // Sets a shader material's declared uniforms (defaults for those it leaves unset) and
  // binds its textures. `values` are the material's params_for(*p.decls).
  void apply_params(Program& p, const ShaderMaterial& m, const std::vector<const ShaderParam*>& values);

 private:
  Program& _build(std::unique_ptr<Program>& slot, const std::string& vs, const std::string& fs,
                  const ShaderFile* file, const char* label);
  TextureCache& textures_;
  std::string version_ = "#version 300 es";
  std::unordered_map<uint64_t, std::unique_ptr<Program>> forward_, shadow_, sky_;
  std::unordered_map<const ShaderFile*, uint32_t> file_ids_;
  std::unique_ptr<Program> irradiance_, prefilter_, bloom_down_, bloom_up_, tonemap_, tonemap_fxaa_;
  std::vector<Program*> all_;
  Program none_;
  ShaderFile gradient_file_;
};

}  // namespace vr::gl
