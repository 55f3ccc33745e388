#pragma once
// Renderer: draws the 3D worlds of a scene tree with OpenGL ES 3.0. Needs a current GL
// context (engine/app makes one). Per frame it draws every SubViewport found under the
// root into its texture (nested views first), then the main world — the tree outside
// the views — into the default framebuffer, tone-mapped and sRGB encoded. 2D interface
// nodes are not Node3D and are ignored here; the 2D layer draws on top afterwards.
//
// What lights a world is what shows in it. A light, an environment or a sub-view under
// a hidden node counts for nothing: it neither lights, nor shades, nor costs a draw, and
// counts again once shown. Of the environments that show, the first in tree order
// governs the view. Up to four directional lights light it, in tree order; only one of
// them casts shadows: the first whose shadow is on. When two shadowed suns show, the
// second still lights, unshadowed. Omni lights never cast shadows.
// Meshes under a mirroring transform (negative determinant) keep their outer faces out.

#include <memory>
#include <string>

#include "engine/core/color.h"
#include "engine/core/image_io.h"

namespace vr {

class GpuResources;
class Node;
class SubViewport;

struct RenderStats {
  int draw_calls = 0;         // colour passes of every view, sky and tone-map passes excluded
  int triangles = 0;          // triangles those draws submitted (instances counted)
  int shadow_draw_calls = 0;  // depth-only draws into the shadow cascades
  int views = 0;              // worlds drawn this frame (the main one and each sub-view)
};

// How much the renderer spends on a frame. The 2D interface is not part of it: it is
// drawn afterwards, always at the window's full resolution.
struct RenderQuality {
  int msaa = 4;                   // samples per pixel of the main view; 0 or 1: none
  int max_cascades = 4;           // directional shadow cascades at most (1, 2 or 4)
  int shadow_size = 2048;         // texels across the shadow atlas the cascades share
  float resolution_scale = 1.0f;  // the main 3D view's size against the window's (0.5-1)
  bool fxaa = false;              // the main view's edges smoothed as it is tone-mapped
  int texture_detail_drop = 0;    // finest mip levels scenery textures leave out (0-2)
  bool bloom = true;              // the main view's glow (Environment::bloom_intensity)

  bool operator==(const RenderQuality&) const = default;
};

class Renderer {
 public:
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Creates the GL objects every frame needs. False (one stderr line) when the context
  // lacks what the renderer needs; render() then only clears.
  bool init();
  bool ready() const;

  // Draws one frame of `root` into the default framebuffer of width x height pixels.
  // A main world without a camera shows clear_color unchanged (no tone mapping).
  void render(Node* root, int width, int height);

  // Samples per pixel of the main view (and the most a sub-view may ask for); 0 or 1
  // turns multisampling off.
  void set_msaa_samples(int n);
  // Every setting at once; out-of-range values are brought into range.
  void set_quality(const RenderQuality& q);
  const RenderQuality& quality() const;

  // Statistics of the last render().
  const RenderStats& stats() const;
  // The main view's draw list of the last render(), one line per draw (diagnostics).
  std::string describe_main_view() const;

  // The colour a world without environment, or a camera-less main view, clears to.
  Color clear_color{0.3f, 0.3f, 0.3f, 1.0f};

  // A sub-view's last output, top row first, straight alpha. False before its first draw.
  bool read_viewport(const SubViewport& view, Rgba8Image& out);
  // Writes a sub-view's last output as PNG (with its alpha). False on failure.
  bool save_viewport_png(const SubViewport& view, const std::string& path);

  // Frees every GPU object; called before the context goes.
  void shutdown();

  // The GPU copies this renderer keeps for its context, which the 2D canvas drawing
  // into the same context shares.
  GpuResources& gpu_resources();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vr
