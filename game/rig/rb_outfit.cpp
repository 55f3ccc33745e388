/*
 * Recolours an avatar's clothes and shoes by repainting its textures. outfit_colors() reads the
 * wanted colours from a record, and rb_apply_outfit() walks the model, recognises clothes and body
 * sheets by name and gives each a repainted private copy. A sheet is treated as a two by two grid
 * of swatches, and a swatch without a target colour keeps its pixels.
 */
#include "game/rig/rb_outfit.h"

#include <string_view>

#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/render/visual_instance.h"

namespace game {

using vr::Color;

OutfitColors outfit_colors(const Record& r) {
  OutfitColors o;
  auto take = [&](const char* key, bool& has, Color& c) {
    // A key that is absent or holds something other than a colour leaves its flag unset, so that
    // part stays unpainted.
    const Value* v = r.find(key);
    if (v && v->is_color()) {
      has = true;
      c = v->color();
    }
  };
  take("shirt", o.has_shirt, o.shirt);
  take("shirt2", o.has_shirt2, o.shirt2);
  take("shoes", o.has_shoes, o.shoes);
  return o;
}

namespace {

enum class Sheet { None, Clothes, Body };

Sheet sheet_of(const vr::StandardMaterial& m) {
  auto ends = [](std::string_view s, std::string_view tail) { return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail; };
  const std::string tex = m.albedo_texture ? m.albedo_texture->name : std::string();
  // The suffix of the material or the texture decides, and case matters. Clothes is tested first,
  // so it wins if both would match.
  if (ends(m.name, "_Clothes") || ends(tex, "_Clothes.png")) return Sheet::Clothes;
  if (ends(m.name, "_Body") || ends(tex, "_Body.png")) return Sheet::Body;
  return Sheet::None;
}

// The colour each of the four swatches should take; alpha 0 keeps a swatch as it is.
void swatch_targets(Sheet sheet, const OutfitColors& o, Color (&out)[4]) {
  for (Color& c : out) c = Color(0, 0, 0, 0);
  if (sheet == Sheet::Clothes) {
    if (o.has_shirt) {
      out[0] = o.shirt;
      // These two swatches follow the shirt in slightly darker shades, so one colour recolours all
      // three.
      out[2] = o.shirt.darkened(0.1f);
      out[3] = o.shirt.darkened(0.15f);
    }
    if (o.has_shirt2) out[1] = o.shirt2;
  } else if (sheet == Sheet::Body) {
    if (o.has_shoes) out[2] = o.shoes;
    if (o.has_shirt2) out[3] = o.shirt2;
  }
}

vr::Image repainted(const vr::Image& src, const Color (&targets)[4]) {
  vr::Image img = src;
  const int w = img.width(), h = img.height();
  // Below two pixels a side the halves would be 0 and the swatch division would divide by zero.
  if (w < 2 || h < 2) return img;
  // Numbered row by row: in a 4 x 4 image pixel (3, 1) is in swatch 1 and (1, 2) in swatch 2.
  auto swatch = [&](int x, int y) { return (y / (h / 2)) * 2 + x / (w / 2); };
  // Each swatch's mean brightness, so the grain of every pixel carries over.
  float sum[4] = {0, 0, 0, 0};
  int count[4] = {0, 0, 0, 0};
  // The sums must be complete before the second loop writes, or painted pixels would shift the
  // mean.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int s = std::min(3, swatch(x, y));
      const Color c = img.get_pixel(x, y);
      sum[s] += c.r + c.g + c.b;
      ++count[s];
    }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int s = std::min(3, swatch(x, y));
      const Color& t = targets[s];
      if (t.a <= 0.0f || count[s] == 0) continue;
      const Color c = img.get_pixel(x, y);
      const float mean = sum[s] / static_cast<float>(count[s]);
      // The mean is of r + g + b, not of one channel: a pixel summing to 1.8 in a swatch averaging
      // 1.5 has grain 1.2, so a target red of 0.5 becomes 0.6. A nearly black swatch has no usable
      // grain and takes the flat colour.
      const float grain = mean > 1e-4f ? (c.r + c.g + c.b) / mean : 1.0f;
      img.set_pixel(x, y, Color(std::min(1.0f, t.r * grain), std::min(1.0f, t.g * grain), std::min(1.0f, t.b * grain), c.a));
    }
  return img;
}

int visit(vr::Node* n, const OutfitColors& o) {
  int changed = 0;
  if (auto* mi = dynamic_cast<vr::MeshInstance3D*>(n); mi && mi->mesh) {
    for (size_t s = 0; s < mi->mesh->surface_count(); ++s) {
      const vr::MaterialPtr& active = mi->material_for(*mi->mesh, s);
      auto* sm = dynamic_cast<const vr::StandardMaterial*>(active.get());
      // Repainting needs the pixels, so a texture without image data is passed over.
      if (!sm || !sm->albedo_texture || sm->albedo_texture->image().empty()) continue;
      const Sheet sheet = sheet_of(*sm);
      if (sheet == Sheet::None) continue;
      Color targets[4];
      swatch_targets(sheet, o, targets);
      auto copy = sm->duplicate();
      auto tex = vr::Texture::from_image(repainted(sm->albedo_texture->image(), targets));
      // The name is carried over so that sheet_of() still recognises the repainted texture.
      tex->name = sm->albedo_texture->name;
      tex->repeat = sm->albedo_texture->repeat;
      tex->mipmaps = sm->albedo_texture->mipmaps;
      copy->albedo_texture = tex;
      if (mi->material_override)
        mi->material_override = copy;
      else
        mi->set_surface_material(s, copy);
      ++changed;
    }
  }
  for (const auto& c : n->children()) changed += visit(c.get(), o);
  return changed;
}

}  // namespace

int rb_apply_outfit(vr::Node* model, const OutfitColors& colors) {
  // With no colour set, this avoids copying textures for nothing.
  if (!model || !colors.any()) return 0;
  return visit(model, colors);
}

}  // namespace game
