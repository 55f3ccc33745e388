#pragma once
// The shader features a draw needs: one forward program variant per combination.
// Every feature is declared once, in VR_DRAW_FEATURES: its bit (the row's position),
// the define its programs compile with (the row's name) and the material uniforms and
// textures it adds to the material's upload. The collector, the shader assembly, the
// program's uniform list and the material upload all read these tables. CPU only.

#include <cstdint>

namespace vr {

// Bones a skinned draw's palette holds.
constexpr int MAX_BONES = 128;

// Per-material vec4 constants of the forward and shadow programs.
//   X(name, GLSL uniform)
#define VR_MATERIAL_VECTORS(X)                      \
  X(ALBEDO, "u_albedo")         /* rgb linear, a alpha */ \
  X(PBR, "u_pbr")               /* roughness, metallic, specular, normal strength */ \
  X(EMISSION, "u_emission")     /* rgb linear x energy */ \
  X(UV_XFORM, "u_uv_xform")     /* uv scale xy, offset zw */ \
  X(MISC, "u_misc")             /* alpha scissor threshold, rim, rim tint, occlusion strength */ \
  X(TEXT_OUTLINE_COLOR, "u_text_outline_color") \
  X(TEXT, "u_text")             /* outline width, softness */ \
  X(UV_SETS, "u_uv_sets")       /* x: MaterialTexture bits of the textures reading the second set */

// Per-material textures; each has its own texture unit, numbered in this order.
//   X(name, GLSL sampler)
#define VR_MATERIAL_TEXTURES(X)         \
  X(ALBEDO, "u_albedo_tex")             \
  X(NORMAL, "u_normal_tex")             \
  X(METAL_ROUGH, "u_metal_rough_tex")   \
  X(OCCLUSION, "u_occlusion_tex")       \
  X(EMISSION, "u_emission_tex")

enum MaterialVector : int {
#define VR_ROW(name, glsl) MV_##name,
  VR_MATERIAL_VECTORS(VR_ROW)
#undef VR_ROW
  MV_COUNT
};

enum MaterialTexture : int {
#define VR_ROW(name, glsl) MT_##name,
  VR_MATERIAL_TEXTURES(VR_ROW)
#undef VR_ROW
  MT_COUNT
};

constexpr uint32_t mv_bit(MaterialVector v) { return 1u << v; }
constexpr uint32_t mt_bit(MaterialTexture t) { return 1u << t; }

// The constants every material uploads, whatever its features.
constexpr uint32_t BASE_MATERIAL_VECTORS =
    mv_bit(MV_ALBEDO) | mv_bit(MV_PBR) | mv_bit(MV_EMISSION) | mv_bit(MV_UV_XFORM) | mv_bit(MV_MISC);

// The features. A row's position is its bit; new features go at the end, so the
// order of the opaque list (which sorts on these bits) stays as it was.
//   X(name, vectors it adds, textures it adds)
#define VR_DRAW_FEATURES(X)                                                             \
  X(ALBEDO_TEXTURE, 0, mt_bit(MT_ALBEDO))                                               \
  X(NORMAL_MAP, 0, mt_bit(MT_NORMAL))                                                   \
  X(UNSHADED, 0, 0)                                                                     \
  X(ALPHA_SCISSOR, 0, 0)                                                                \
  X(SKINNED, 0, 0)                                                                      \
  X(INSTANCED, 0, 0)                                                                    \
  X(INSTANCE_COLOR, 0, 0)                                                               \
  X(VERTEX_COLOR, 0, 0)                                                                 \
  X(BILLBOARD, 0, 0)                                                                    \
  X(SDF_TEXT, mv_bit(MV_TEXT_OUTLINE_COLOR) | mv_bit(MV_TEXT), mt_bit(MT_ALBEDO))       \
  X(RECEIVE_SHADOWS, 0, 0)                                                              \
  X(BLEND, 0, 0) /* alpha written for blending */                                       \
  X(SHADER_MATERIAL, 0, 0)                                                              \
  X(SPECULAR, 0, 0)                                                                     \
  X(RIM, 0, 0)                                                                          \
  X(ADDITIVE, 0, 0)                                                                     \
  X(METAL_ROUGH_TEXTURE, 0, mt_bit(MT_METAL_ROUGH)) /* G roughness, B metalness */      \
  X(OCCLUSION_TEXTURE, 0, mt_bit(MT_OCCLUSION))     /* R ambient occlusion */           \
  X(EMISSION_TEXTURE, 0, mt_bit(MT_EMISSION))                                           \
  X(UV1, mv_bit(MV_UV_SETS), 0) /* some textures read the second set of coordinates */

enum DrawFeatureIndex : int {
#define VR_ROW(name, vectors, textures) FEATURE_INDEX_##name,
  VR_DRAW_FEATURES(VR_ROW)
#undef VR_ROW
  FEATURE_COUNT
};

enum DrawFeature : uint32_t {
#define VR_ROW(name, vectors, textures) FEAT_##name = 1u << FEATURE_INDEX_##name,
  VR_DRAW_FEATURES(VR_ROW)
#undef VR_ROW
};

struct DrawFeatureInfo {
  uint32_t bit;
  const char* define;  // the GLSL define of the feature's programs
  uint32_t vectors;    // MaterialVector bits it adds to the upload
  uint32_t textures;   // MaterialTexture bits it binds
};

inline constexpr DrawFeatureInfo DRAW_FEATURES[FEATURE_COUNT] = {
#define VR_ROW(name, vectors, textures) {FEAT_##name, #name, (vectors), (textures)},
    VR_DRAW_FEATURES(VR_ROW)
#undef VR_ROW
};

inline constexpr const char* MATERIAL_VECTOR_NAMES[MV_COUNT] = {
#define VR_ROW(name, glsl) glsl,
    VR_MATERIAL_VECTORS(VR_ROW)
#undef VR_ROW
};

inline constexpr const char* MATERIAL_TEXTURE_NAMES[MT_COUNT] = {
#define VR_ROW(name, glsl) glsl,
    VR_MATERIAL_TEXTURES(VR_ROW)
#undef VR_ROW
};

// What a draw with these features uploads and binds.
constexpr uint32_t material_vectors(uint32_t features) {
  uint32_t v = BASE_MATERIAL_VECTORS;
  for (const DrawFeatureInfo& f : DRAW_FEATURES)
    if (features & f.bit) v |= f.vectors;
  return v;
}
constexpr uint32_t material_textures(uint32_t features) {
  uint32_t t = 0;
  for (const DrawFeatureInfo& f : DRAW_FEATURES)
    if (features & f.bit) t |= f.textures;
  return t;
}

// The 64-bit sort keys of the draw lists, read like a record format (bit 63 first):
//
//   opaque       | features (24) | material id (20) | mesh id (20) |
//                  63         40   39            20   19          0
//   transparent  | priority (16) | far-to-near depth (32) | zero (16) |
//                  63         48   47                  16   15      0
//
// Opaque draws group by program (its features), then material, then mesh, so state
// changes are few; ids wrap within their fields, which only weakens the grouping.
// Transparent draws order by render priority (biased by 0x8000 so it sorts unsigned),
// then back to front: the depth is the float's order-preserving bits, inverted.
namespace sort_key {
constexpr int FEATURE_BITS = 24, FEATURE_SHIFT = 40;
constexpr int MATERIAL_BITS = 20, MATERIAL_SHIFT = 20;
constexpr int MESH_BITS = 20, MESH_SHIFT = 0;
constexpr int PRIORITY_BITS = 16, PRIORITY_SHIFT = 48;
constexpr int DEPTH_BITS = 32, DEPTH_SHIFT = 16;

constexpr uint64_t mask(int bits) { return (uint64_t{1} << bits) - 1; }

constexpr uint64_t opaque(uint32_t features, uint64_t material_id, uint64_t mesh_id) {
  return (features & mask(FEATURE_BITS)) << FEATURE_SHIFT | (material_id & mask(MATERIAL_BITS)) << MATERIAL_SHIFT |
         (mesh_id & mask(MESH_BITS)) << MESH_SHIFT;
}
// `priority` is already biased into 0..0xffff; `depth_bits` are the sortable depth.
constexpr uint64_t transparent(uint32_t priority, uint32_t depth_bits) {
  return (priority & mask(PRIORITY_BITS)) << PRIORITY_SHIFT | (~depth_bits & mask(DEPTH_BITS)) << DEPTH_SHIFT;
}
constexpr uint32_t features_of(uint64_t key) { return static_cast<uint32_t>(key >> FEATURE_SHIFT & mask(FEATURE_BITS)); }
}  // namespace sort_key

static_assert(FEATURE_COUNT <= sort_key::FEATURE_BITS, "the opaque key's feature field is too narrow");
static_assert(FEATURE_COUNT <= 32, "features are a 32-bit mask");
static_assert(sort_key::FEATURE_SHIFT == sort_key::MATERIAL_SHIFT + sort_key::MATERIAL_BITS &&
                  sort_key::MATERIAL_SHIFT == sort_key::MESH_SHIFT + sort_key::MESH_BITS &&
                  sort_key::FEATURE_SHIFT + sort_key::FEATURE_BITS == 64,
              "the opaque key's fields tile its 64 bits");
static_assert(sort_key::PRIORITY_SHIFT == sort_key::DEPTH_SHIFT + sort_key::DEPTH_BITS &&
                  sort_key::PRIORITY_SHIFT + sort_key::PRIORITY_BITS == 64,
              "the transparent key's fields fill its top 48 bits");

}  // namespace vr
