#pragma once
// The per-view uniform block shared by every program (std140). Its GLSL twin is
// shaders/renderer/frame_block.glsl, member for member with a "u_" prefix; a render
// test checks the linked block's size and offsets against this one.

#include <cstddef>

#include "engine/core/math.h"
#include "engine/render/render_list.h"

namespace vr::gl {

//   X(type, name, array extent or nothing)
#define VR_FRAME_BLOCK_MEMBERS(X)               \
  X(mat4, view, )                               \
  X(mat4, proj, )                               \
  X(mat4, view_proj, )                          \
  X(mat4, inv_view_proj, )                      \
  X(mat4, camera_world, )                       \
  X(vec4, camera_pos, )                         \
  X(vec4, ambient_color, )                      \
  X(vec4, ambient_params, )                     \
  X(vec4, fog_color, )                          \
  X(vec4, fog, )                                \
  X(vec4, light_dir, [4])                       \
  X(vec4, light_color, [4])                     \
  X(vec4, counts, )                             \
  X(mat4, shadow_matrix, [4])                   \
  X(vec4, cascade_far, )                        \
  X(vec4, cascade_texel, )                      \
  X(vec4, shadow_params, )                      \
  X(vec4, fog_depth, )                          \
  X(vec4, light_params, )                       \
  X(vec4, enclosure_center, [MAX_ENCLOSURES_PER_VIEW]) \
  X(vec4, enclosure_half, [MAX_ENCLOSURES_PER_VIEW])   \
  X(vec4, enclosure_left, [MAX_ENCLOSURES_PER_VIEW])   \
  X(vec4, omni_pos_range, [MAX_OMNI_PER_VIEW])  \
  X(vec4, omni_color, [MAX_OMNI_PER_VIEW])

struct FrameBlock {
#define VR_ROW(type, name, extent) type name extent;
  VR_FRAME_BLOCK_MEMBERS(VR_ROW)
#undef VR_ROW
};

struct FrameBlockMember {
  const char* glsl_name;
  size_t offset;
  size_t size;
};

inline constexpr FrameBlockMember FRAME_BLOCK_LAYOUT[] = {
#define VR_ROW(type, name, extent) {"u_" #name, offsetof(FrameBlock, name), sizeof(FrameBlock::name)},
    VR_FRAME_BLOCK_MEMBERS(VR_ROW)
#undef VR_ROW
};

// Only vec4 and mat4 members (or arrays of them): std140 then packs every member on a
// 16-byte boundary right after the last, exactly as C++ does without padding.
constexpr bool frame_block_packs_like_std140() {
  size_t at = 0;
  for (const FrameBlockMember& m : FRAME_BLOCK_LAYOUT) {
    if (m.offset != at || m.size % 16 != 0) return false;
    at += m.size;
  }
  return at == sizeof(FrameBlock);
}
static_assert(sizeof(vec4) == 16 && sizeof(mat4) == 64, "glm types are tightly packed");
static_assert(frame_block_packs_like_std140(), "FrameBlock must keep the std140 layout of the GLSL block");

}  // namespace vr::gl
