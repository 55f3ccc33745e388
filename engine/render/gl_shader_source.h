#pragma once
// GLSL ES 3.00 sources of the renderer's programs, assembled per variant from the
// files in shaders/renderer (compiled into the program) and the feature table.

#include <cstdint>
#include <string>

#include "engine/render/draw_features.h"

namespace vr::gl {


using vr::MAX_BONES;  // a skinned draw's palette, as the Bones block holds it

// Texture units the programs use; the material's textures come first, one unit each
// in the feature table's order.
enum TextureUnit : int {
  UNIT_ALBEDO = MT_ALBEDO,
  UNIT_NORMAL = MT_NORMAL,
  UNIT_SHADOW = MT_COUNT,
  UNIT_SKY_RADIANCE,
  UNIT_SKY_IRRADIANCE,
  UNIT_SKY_SPECULAR,
  UNIT_HDR,
  UNIT_GLOW,
  UNIT_USER,  // shader-material samplers start here (GLES 3 guarantees 16 units)
};

static_assert(static_cast<int>(MT_COUNT) <= static_cast<int>(UNIT_SHADOW), "material textures overlap the renderer's own units");

// Uniform block bindings.
enum BlockBinding : unsigned { BLOCK_FRAME = 0, BLOCK_BONES = 1 };

// `version_line` is "#version 300 es" or "#version 330 core".
std::string forward_vertex_source(const std::string& version_line, uint32_t features);
// `surface_snippet` is a shader material's file (may be empty).
std::string forward_fragment_source(const std::string& version_line, uint32_t features,
                                    const std::string& surface_snippet);
std::string shadow_vertex_source(const std::string& version_line, uint32_t features);
std::string shadow_fragment_source(const std::string& version_line, uint32_t features);

enum class SkyPass { Screen, Equirect };
// `sky_snippet` defines vec3 sky_color(vec3 dir); empty: the built-in gradient.
std::string sky_vertex_source(const std::string& version_line);
std::string sky_fragment_source(const std::string& version_line, SkyPass pass, const std::string& sky_snippet);
// The built-in gradient sky (its uniform declarations carry their defaults).
const char* gradient_sky_source();
std::string irradiance_fragment_source(const std::string& version_line);
std::string prefilter_fragment_source(const std::string& version_line);
std::string bloom_fragment_source(const std::string& version_line, bool up);
std::string tonemap_fragment_source(const std::string& version_line, bool fxaa = false);
std::string fullscreen_vertex_source(const std::string& version_line);

}  // namespace vr::gl
