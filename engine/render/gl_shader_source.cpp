/*
 * Joins pieces of GLSL text into complete vertex and fragment shader sources by string
 * concatenation, with no GL calls. Each assembled source starts with head(), which gives the
 * version line, one #define per enabled feature, the precision text and MAX_BONES. Shared blocks
 * and the pass's own text follow. The order matters: a caller's snippet goes after the
 * declarations it may use and before the text that follows it.
 */
#include "engine/render/gl_shader_source.h"

#include "engine/render/draw_features.h"
#include "shader_text.h"

namespace vr::gl {

namespace st = shader_text;

namespace {

// Bits without a row in DRAW_FEATURES add nothing, and 0 gives an empty string, as the fullscreen
// and sky passes use it.
std::string defines(uint32_t f) {
  std::string s;
  for (const DrawFeatureInfo& info : DRAW_FEATURES)
    if (f & info.bit) s += std::string("#define ") + info.define + "\n";
  return s;
}

// GLSL allows only white space and comments before #version, so that line leads. st::precision has
// to end in a newline, because the #define after it must start its own line.
std::string head(const std::string& version_line, uint32_t features) {
  return version_line + "\n" + defines(features) + st::precision + "#define MAX_BONES " + std::to_string(MAX_BONES) +
         "\n";
}

// The material's constants and textures, as the feature table names them.
std::string material_uniforms() {
  std::string s;
  for (const char* name : MATERIAL_VECTOR_NAMES) s += std::string("uniform vec4 ") + name + ";\n";
  for (const char* name : MATERIAL_TEXTURE_NAMES) s += std::string("uniform sampler2D ") + name + ";\n";
  return s;
}

// Compile errors inside the snippet are reported as source string 1, counted from the snippet's
// own first line. The newline before the second directive covers a snippet whose last line has
// none.
std::string snippet_at_line_one(const std::string& snippet) { return "#line 1 1\n" + snippet + "\n#line 1 0\n"; }

}  // namespace

std::string forward_vertex_source(const std::string& v, uint32_t f) {
  return head(v, f) + st::frame_block + st::color + st::vertex_inputs + st::forward_vert;
}

std::string forward_fragment_source(const std::string& v, uint32_t f, const std::string& snippet) {
  return head(v, f) + st::frame_block + st::color + material_uniforms() + st::forward_inputs_frag +
         snippet_at_line_one(snippet) + st::forward_frag;
}

std::string shadow_vertex_source(const std::string& v, uint32_t f) {
  return head(v, f) + "uniform mat4 u_view_proj;\n" + st::vertex_inputs + st::shadow_vert;
}

std::string shadow_fragment_source(const std::string& v, uint32_t f) {
  return head(v, f) + material_uniforms() + st::shadow_frag;
}

std::string sky_vertex_source(const std::string& v) { return fullscreen_vertex_source(v); }

std::string sky_fragment_source(const std::string& v, SkyPass pass, const std::string& snippet) {
  std::string s = head(v, 0) + st::color + st::sky_builtins;
  // An empty snippet is replaced by the gradient, whereas forward_fragment_source() simply leaves
  // the place empty.
  s += snippet.empty() ? std::string(st::sky_gradient) : snippet_at_line_one(snippet);
  s += pass == SkyPass::Screen ? st::sky_screen_frag : st::sky_equirect_frag;
  return s;
}

const char* gradient_sky_source() { return st::sky_gradient; }

std::string irradiance_fragment_source(const std::string& v) { return head(v, 0) + st::color + st::irradiance_frag; }
std::string prefilter_fragment_source(const std::string& v) { return head(v, 0) + st::color + st::prefilter_frag; }
std::string bloom_fragment_source(const std::string& v, bool up) {
  return head(v, 0) + (up ? st::bloom_up_frag : st::bloom_down_frag);
}
std::string tonemap_fragment_source(const std::string& v, bool fxaa) {
  return head(v, 0) + (fxaa ? "#define VR_FXAA\n" : "") + st::color + st::tonemap_frag;
}
std::string fullscreen_vertex_source(const std::string& v) { return head(v, 0) + st::fullscreen_vert; }

}  // namespace vr::gl
