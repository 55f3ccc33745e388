#pragma once
// Label3D: text standing in the 3D world. The text is shaped like any interface text
// and turned into a mesh of glyph quads in the label's local x-y plane, facing +z,
// centred on the origin (horizontally by the alignment, vertically on the block).
// Its material samples the shared SDF glyph atlas with mip-mapped linear filtering;
// front faces only, hidden by geometry in front of it.

#include <string>

#include "engine/render/material.h"
#include "engine/render/visual_instance.h"
#include "engine/text/text_layout.h"

namespace vr {

// The glyph atlas as a texture (created on first use and shared by every label and by
// the 2D layer).
const TexturePtr& glyph_atlas_texture();

class Label3D : public MeshInstance3D {
 public:
  explicit Label3D(std::string text = "", std::string name = "Label3D");

  const std::string& text() const { return text_; }
  void set_text(std::string t);
  void set_font(FontPtr f);
  void set_font_size(float pixels);
  // World units per font pixel.
  void set_pixel_size(float units);
  void set_color(Color c);
  // Outline reaching `pixels` font pixels beyond the glyph edge.
  void set_outline(float pixels, Color c);
  void set_alignment(TextAlign a);

  const FontPtr& font() const { return font_; }
  float font_size() const { return font_size_; }
  float pixel_size() const { return pixel_size_; }
  Color color() const { return material_->albedo_color; }
  float outline_size() const { return outline_; }
  const StandardMaterialPtr& text_material() const { return material_; }
  // Size of the text block in world units.
  vec2 world_size() const { return world_size_; }

 private:
  void _rebuild();
  std::string text_;
  FontPtr font_;
  float font_size_ = 32.0f;
  float pixel_size_ = 0.005f;
  float outline_ = 0.0f;
  TextAlign align_ = TextAlign::Center;
  TextLayout layout_;  // reused by every rebuild
  StandardMaterialPtr material_;
  vec2 world_size_{0.0f};
};

}  // namespace vr
