/*
 * Turns a string into a mesh of flat quads, one for each placed glyph, drawn with an unshaded
 * distance-field material. Changes to text, font, size or alignment go through _rebuild(), which
 * lays the text out again and refills the same mesh, while colour and outline touch only the
 * material. Each label makes its own mesh and material, but the atlas texture is shared.
 */
#include "engine/render/label3d.h"

#include "engine/core/files.h"
#include "engine/text/glyph_atlas.h"

namespace vr {

const TexturePtr& glyph_atlas_texture() {
  // Made at the first call and kept, so labels bind the same texture object.
  static const TexturePtr tex = Texture::of_glyph_atlas();
  return tex;
}

Label3D::Label3D(std::string text, std::string name) : MeshInstance3D(std::move(name)), text_(std::move(text)) {
  material_ = std::make_shared<StandardMaterial>();
  material_->sdf_text = true;
  material_->unshaded = true;
  material_->transparency = Transparency::AlphaBlend;
  material_->cull_mode = CullMode::Back;
  material_->depth_test = true;
  material_->filter = TextureFilter::LinearMipmap;
  material_->albedo_texture = glyph_atlas_texture();
  material_->text_outline = 0.0f;
  cast_shadow = ShadowCasting::Off;
  material_override = material_;
  mesh = std::make_shared<Mesh>();
  // Comes last because it fills the mesh and gives its surface material_, so both must exist.
  _rebuild();
}

void Label3D::set_text(std::string t) {
  // Setting the same text again costs a comparison, with no new layout.
  if (t == text_) return;
  text_ = std::move(t);
  _rebuild();
}

void Label3D::set_font(FontPtr f) {
  font_ = std::move(f);
  _rebuild();
}

void Label3D::set_font_size(float pixels) {
  // Zero or less becomes 1, because set_outline() divides by the size.
  font_size_ = pixels > 0.0f ? pixels : 1.0f;
  // The outline is kept in text pixels, but the material holds a share of the field that depends
  // on the font size, so it is worked out again.
  set_outline(outline_, material_->text_outline_color);
  _rebuild();
}

void Label3D::set_pixel_size(float units) {
  pixel_size_ = units;
  _rebuild();
}

void Label3D::set_color(Color c) {
  material_->albedo_color = c;
  material_->changed();
}

void Label3D::set_outline(float pixels, Color c) {
  outline_ = std::max(0.0f, pixels);
  // Distance-field units: the field runs 0-1 across twice the spread, in atlas pixels.
  float atlas_pixels = outline_ * GLYPH_BASE_SIZE / font_size_;
  // Held inside the field's reach: an outline out to its very end would shade the whole
  // quad (the field is 0 all over its margin), and the signs would show dark boxes.
  const float reach = 0.5f - 2.0f * material_->text_softness;
  // At a font size twice GLYPH_BASE_SIZE, an outline of 4 is 2 atlas pixels; a spread of 8 would
  // make that 2 / 16 = 0.125. A softness of 0.05 would cap it at 0.4.
  material_->text_outline = std::min(reach, atlas_pixels / (2.0f * GlyphAtlas::SPREAD));
  material_->text_outline_color = c;
  material_->changed();
}

void Label3D::set_alignment(TextAlign a) {
  align_ = a;
  _rebuild();
}

void Label3D::_rebuild() {
  // Also covers set_font() with a null font, which falls back to this one.
  if (!font_) font_ = Font::load(data_path("fonts/Tajawal-Bold.ttf"));
  TextLayoutOptions o;
  o.size = font_size_;
  o.align = align_;
  layout_text(*font_, text_, o, layout_);
  const TextLayout& layout = layout_;
  world_size_ = layout.size * pixel_size_;
  float origin_x = align_ == TextAlign::Left ? 0.0f : align_ == TextAlign::Center ? layout.size.x * 0.5f : layout.size.x;
  float origin_y = layout.size.y * 0.5f;
  const float inv_w = 1.0f / static_cast<float>(GlyphAtlas::WIDTH);
  const float inv_h = 1.0f / static_cast<float>(GlyphAtlas::HEIGHT);
  SurfaceArrays a;
  a.positions.reserve(layout.glyphs.size() * 4);
  for (const PlacedGlyph& g : layout.glyphs) {
    float x0 = (g.position.x - origin_x) * pixel_size_, x1 = x0 + g.size.x * pixel_size_;
    // Layout y grows downwards and world y upwards, so y0 is the top edge and y1 lies below it.
    float y0 = (origin_y - g.position.y) * pixel_size_, y1 = y0 - g.size.y * pixel_size_;
    float u0 = static_cast<float>(g.atlas_x) * inv_w, u1 = static_cast<float>(g.atlas_x + g.atlas_w) * inv_w;
    float v0 = static_cast<float>(g.atlas_y) * inv_h, v1 = static_cast<float>(g.atlas_y + g.atlas_h) * inv_h;
    auto base = static_cast<uint32_t>(a.positions.size());
    // Corners run anticlockwise from the bottom left as seen from +z. The material culls back
    // faces, so reversing the order would hide the text from the front.
    a.positions.insert(a.positions.end(), {vec3(x0, y1, 0), vec3(x1, y1, 0), vec3(x1, y0, 0), vec3(x0, y0, 0)});
    a.uvs.insert(a.uvs.end(), {vec2(u0, v1), vec2(u1, v1), vec2(u1, v0), vec2(u0, v0)});
    for (int k = 0; k < 4; ++k) a.normals.push_back(vec3(0, 0, 1));
    // The second glyph has base 4 and adds 4, 5, 6 and 4, 6, 7.
    a.indices.insert(a.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  // Cleared even if no glyphs follow, so an empty text leaves a mesh without surfaces rather than
  // the old letters.
  mesh->clear();
  if (!a.positions.empty()) mesh->add_surface(std::move(a), material_);
  mesh->changed();
}

}  // namespace vr
