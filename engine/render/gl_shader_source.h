#pragma once
// GLSL ES 3.00 sources of the renderer's programs, assembled per variant.

#include <cstdint>
#include <string>

namespace vr::gl {

constexpr int MAX_BONES = 128;

// Texture units the programs use.
enum TextureUnit : int {
  UNIT_ALBEDO = 0,
  UNIT_NORMAL = 1,
  UNIT_SHADOW = 3,
  UNIT_SKY_RADIANCE = 4,
  UNIT_SKY_IRRADIANCE = 5,
  UNIT_HDR = 6,
  UNIT_USER = 7,  // shader-material samplers start here
};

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
std::string irradiance_fragment_source(const std::string& version_line);
std::string tonemap_fragment_source(const std::string& version_line);
std::string fullscreen_vertex_source(const std::string& version_line);

}  // namespace vr::gl
