#pragma once
// Texture: an image on its way to the GPU, or the output of an off-screen view.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/image.h"
#include "engine/render/resource.h"

namespace vr {

class SubViewport;

// GlyphAtlas: the shared glyph atlas, whose one GPU copy the 2D canvas and the 3D
// labels both draw from.
enum class TextureKind { Image, RenderTarget, GlyphAtlas };
enum class TextureWrap : uint8_t { Repeat, Clamp, Mirror };

class Texture : public Resource {
 public:
  static std::shared_ptr<Texture> from_image(Image img);
  // Stands for the glyph atlas in materials; it holds no pixels of its own.
  static std::shared_ptr<Texture> of_glyph_atlas();
  // A file texture; nullptr (one warning line) when it cannot be read. Only the
  // picture's header is read here: its pixels are decoded when the GPU copy is made,
  // so textures waiting for their first draw hold no pixels.
  static std::shared_ptr<Texture> load(const std::string& path);
  // The same, for a file whose bytes the caller has already read.
  static std::shared_ptr<Texture> load(const std::string& path, const std::string& file_bytes);
  // A file still downloading (the browser build fetches some data while the game
  // plays, see data_packages.h; load() gives one for such a file): it is drawn as a
  // plain texel until the file lands, then as the picture. Its size is 0 until then.
  static std::shared_ptr<Texture> arriving(const std::string& path);
  // True while the file is still on its way; the first call after it lands reads its
  // header.
  bool waiting_for_file() const;

  TextureKind kind() const { return kind_; }
  int width() const;
  int height() const;
  // A file texture keeps its decoded pixels only while something uses them: they are
  // most of a picture's memory, and the GPU copy is made from them once. Asking for
  // them decodes the file (again).
  const Image& image() const;
  // Replaces the pixels; the GPU copy follows on the next draw.
  void set_image(Image img);
  // Called by the renderer once the pixels are on the GPU: a file texture lets its
  // pixels go (others keep theirs, having nowhere to get them again).
  void release_pixels() const;
  // True while a file texture's pixels are not decoded.
  bool pixels_on_file() const { return on_file_; }

  bool repeat = true;   // wrap texture coordinates (else clamp to edge)
  bool mipmaps = true;  // build a mip chain on upload
  // A file's own wrapping of each axis (glTF samplers), over `repeat`.
  std::optional<TextureWrap> wrap_s, wrap_t;
  // Texels magnified stay square (a file's nearest filter), whatever the material asks.
  bool nearest = false;
  // Scenery detail: when the renderer's texture detail is reduced, the GPU copy leaves
  // out the finest mip levels (half the size each). Interface pictures keep theirs.
  bool follows_texture_detail = false;
  // A tangent-space normal map: the GPU copy keeps x and y only (two bytes a texel);
  // the shader rebuilds z, which points out of the surface.
  bool normal_map = false;
  TextureWrap wrap_of_s() const { return wrap_s.value_or(repeat ? TextureWrap::Repeat : TextureWrap::Clamp); }
  TextureWrap wrap_of_t() const { return wrap_t.value_or(repeat ? TextureWrap::Repeat : TextureWrap::Clamp); }

  // Render targets: the view whose output this is.
  SubViewport* viewport() const { return viewport_; }

 private:
  friend class SubViewport;
  TextureKind kind_ = TextureKind::Image;
  mutable Image image_;
  std::string source_;  // the file a loaded texture came from
  mutable bool on_file_ = false;  // pixels not decoded; width/height from the header
  mutable bool arriving_ = false;  // the file is still downloading
  mutable int file_w_ = 0, file_h_ = 0;
  SubViewport* viewport_ = nullptr;
  int rt_width_ = 0, rt_height_ = 0;
};

using TexturePtr = std::shared_ptr<Texture>;

struct GradientStop {
  float offset;  // 0-1 along the gradient
  Color color;
};

// A linear gradient from `from` to `to` (both in 0-1 texture space) sampled into a
// width x height texture.
TexturePtr make_linear_gradient_texture(const std::vector<GradientStop>& stops, int width, int height,
                                        vec2 from = vec2(0, 0), vec2 to = vec2(1, 0));
// A radial gradient around `center` (0-1 texture space), `radius` in the same units.
TexturePtr make_radial_gradient_texture(const std::vector<GradientStop>& stops, int width, int height,
                                        vec2 center = vec2(0.5f), float radius = 0.5f);
Color sample_gradient(const std::vector<GradientStop>& stops, float t);

}  // namespace vr
