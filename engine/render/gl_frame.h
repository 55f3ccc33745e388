#pragma once
// The per-view uniform block shared by every program (std140; matches the GLSL Frame
// block in gl_shader_source.cpp).

#include "engine/core/math.h"
#include "engine/render/render_list.h"

namespace vr::gl {

struct FrameBlock {
  mat4 view;
  mat4 proj;
  mat4 view_proj;
  mat4 inv_view_proj;
  mat4 camera_world;
  vec4 camera_pos;
  vec4 ambient_color;
  vec4 ambient_params;
  vec4 fog_color;
  vec4 fog;
  vec4 light_dir[4];
  vec4 light_color[4];
  vec4 counts;
  mat4 shadow_matrix[4];
  vec4 cascade_far;
  vec4 cascade_texel;
  vec4 shadow_params;
  vec4 omni_pos_range[MAX_OMNI_PER_VIEW];
  vec4 omni_color[MAX_OMNI_PER_VIEW];
};

}  // namespace vr::gl
