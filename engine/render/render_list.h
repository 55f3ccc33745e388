#pragma once
// The renderer's front end: walks one world of the scene tree and lists what a view
// draws — the camera, the governing environment, the lights, and one draw item per
// visible surface with a sort key — plus the shadow casters. CPU only; the GL back end
// executes the lists. Every list keeps its capacity between frames.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/aabb.h"
#include "engine/render/draw_features.h"
#include "engine/render/frustum.h"
#include "engine/render/material.h"

namespace vr {

class Node;
class Camera3D;
class Environment;
class DirectionalLight3D;
class GeometryInstance3D;
class MeshInstance3D;
class Mesh;
class MultiMesh;
class SubViewport;
class Texture;
class ShaderFiles;
struct ShaderFile;

constexpr int MAX_OMNI_PER_DRAW = 8;
constexpr int MAX_OMNI_PER_VIEW = 64;
constexpr int MAX_ENCLOSURES_PER_VIEW = 8;  // a power of two: the shader masks its index
constexpr int MAX_DIRECTIONAL = 4;

// What a material uploads and how it draws, resolved once from its parameters: the
// feature table's constants and textures, the sampler each texture is read with and
// the raster state.
struct MaterialConstants {
  vec4 vectors[MV_COUNT] = {};
  const Texture* textures[MT_COUNT] = {};
  uint8_t samplers[MT_COUNT] = {};  // sampler_slot(filter, wrap s, wrap t)
  // The textures (mt_bit) holding colours the GPU decodes from sRGB as it samples: the
  // albedo and the emission, not a text's distance field.
  uint8_t srgb = 0;
  uint8_t cull = 1;                 // 0 off, 1 back faces, 2 front faces
  uint8_t blend = 0;                // 0 off, 1 mix, 2 add
  bool depth_write = true;
  bool depth_test = true;
};
void material_constants(const Material& material, uint32_t features, MaterialConstants& out);

// The renderer's samplers: a filter (TextureFilter) and a wrap of each axis
// (TextureWrap: repeat, clamp, mirror).
constexpr int SAMPLER_COUNT = 4 * 3 * 3;
constexpr uint8_t sampler_slot(int filter, int wrap_s, int wrap_t) {
  return static_cast<uint8_t>((filter * 3 + wrap_s) * 3 + wrap_t);
}

// The geometry one draw submits: a mesh surface, instanced by a multimesh or not, at
// a world transform, skinned by one of the view's bone palettes or not.
struct DrawGeometry {
  const Mesh* mesh = nullptr;
  const MultiMesh* multimesh = nullptr;
  mat4 world{1.0f};
  uint32_t surface = 0;
  int skin = -1;  // palette index in ViewList::bones (MAX_BONES matrices each)
};

// One visible surface, with everything the back end needs resolved: it reads no scene
// node and looks nothing up by name. `node` and `material` are kept for listings and
// signatures only.
struct DrawItem {
  uint64_t sort_key = 0;
  DrawGeometry geometry;
  uint32_t features = 0;
  int constants = 0;  // index into ViewList::materials
  int program = -1;        // the renderer's program for (features, shader file), set before drawing
  int depth_program = -1;  // and its depth-only one, for the pre-pass
  float view_depth = 0.0f;  // distance along the view direction
  bool mirrored = false;    // the transform mirrors (negative determinant): front faces wind clockwise
  int omni_count = 0;
  uint8_t omni[MAX_OMNI_PER_DRAW] = {};
  const GeometryInstance3D* node = nullptr;
  const Material* material = nullptr;  // never null: the default material stands in
};

struct ShadowCaster {
  DrawGeometry geometry;
  uint32_t features = 0;  // FEAT_SKINNED / FEAT_INSTANCED / FEAT_ALPHA_SCISSOR / FEAT_ALBEDO_TEXTURE / FEAT_UV1
  int constants = 0;      // index into ViewList::materials (cut-outs read their alpha)
  int program = -1;       // the renderer's depth-only program, set before drawing
  Aabb world_box;
  const GeometryInstance3D* node = nullptr;  // for listings only
};

// A material as one view lists it: its constants, and for shader materials the
// material, its file and its parameters in the order the file declares them (what the
// program applies).
struct ListedMaterial {
  MaterialConstants constants;
  const ShaderMaterial* shader_material = nullptr;
  const ShaderFile* shader_file = nullptr;
  const std::vector<const ShaderParam*>* shader_params = nullptr;
};

struct OmniInfo {
  vec3 position{0.0f};
  float range = 0.0f;
  vec3 color{0.0f};  // linear, times energy
};

struct EnclosureInfo {
  vec3 center{0.0f}, half{0.0f};
  float fade = 0.0f, ambient_left = 1.0f, sun_left = 1.0f;
};

struct ViewList {
  const Camera3D* camera = nullptr;
  mat4 view{1.0f}, projection{1.0f}, view_projection{1.0f};
  vec3 camera_position{0.0f};
  vec3 camera_forward{0, 0, -1};
  Frustum frustum;
  const Environment* environment = nullptr;
  std::vector<const DirectionalLight3D*> directionals;
  const DirectionalLight3D* shadow_light = nullptr;  // the first shown directional with shadows on
  std::vector<OmniInfo> omnis;
  std::vector<EnclosureInfo> enclosures;  // the nearest MAX_ENCLOSURES_PER_VIEW
  std::vector<DrawItem> opaque;       // in sort-key order: shader features, material, mesh
  std::vector<DrawItem> transparent;  // in sort-key order: priority, then back to front
  std::vector<ShadowCaster> casters;
  Aabb casters_box;
  std::vector<ListedMaterial> materials;  // the constants the items index
  std::vector<mat4> bones;                // skinning palettes, MAX_BONES matrices each
  int skin_count = 0;
  int item_count = 0;  // visible surfaces before culling by the frustum, for statistics

  // Scratch of the collector, kept for its capacity.
  struct SortEntry {
    uint64_t key;
    uint32_t index;
  };
  std::vector<SortEntry> order;
  std::vector<DrawItem> unsorted;

  void clear();
};

struct CollectOptions {
  float aspect = 1.0f;
  const StandardMaterial* default_material = nullptr;
  // Where shader materials' files come from; without it they are listed without one.
  ShaderFiles* shader_files = nullptr;
  bool shadows = true;  // gather casters
  // Every mesh, hidden or outside the view, drawn and casting: the list that prepares
  // a world's programs and buffers ahead of use. Lights and cameras still count only
  // when shown.
  bool everything = false;
};

// Lists the world under `world_root` (stopping at nested SubViewports, whose children
// are their own worlds, and at hidden nodes, whose lights, environments and meshes
// count for nothing). The camera is the one made current last; with none current, the
// first camera in tree order. The environment is the first WorldEnvironment with an
// environment in tree order; the shadow light the first directional with shadows on.
void collect_view(Node* world_root, const CollectOptions& options, ViewList& out);

// Every SubViewport under root (inside other views too), in the order they must be
// drawn: a view nested in another's world comes before the one that shows it.
void collect_sub_viewports(Node* root, std::vector<SubViewport*>& out);

// A digest of everything a listed view would show (camera, lights, environment, each
// draw's geometry, material, transform and pose): equal digests, equal pictures. Still
// views are redrawn only when it changes.
uint64_t view_signature(const ViewList& list);

// A readable listing of a view's draws and shadow casters, one line each.
std::string describe_view_list(const ViewList& list);


// The shader features a material needs on an instance.
uint32_t material_features(const Material& material, bool skinned, bool instanced, bool instance_colors);

}  // namespace vr
