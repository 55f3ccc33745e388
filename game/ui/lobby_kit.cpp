/*
 * Makes the small styled pieces the screens are laid out from: labels, panels, buttons, icons,
 * gaps and boxes. Each widget comes back as a unique_ptr with no parent, so the caller owns it
 * until it hands it to a container. Panels and buttons take their look from style, and text takes
 * its face from font. Fonts and icon textures are kept in static maps for the life of the program
 * and shared between widgets; the maps have no lock, so calls must not overlap on different
 * threads.
 */
#include "game/ui/lobby_kit.h"

#include <cmath>
#include <map>

#include "engine/core/files.h"
#include "engine/render/image.h"

namespace game::kit {

using vr::Color;

// Any kind other than "bold" or "black" means the regular face.
vr::FontPtr font(const std::string& kind) {
  static std::map<std::string, vr::FontPtr> cache;
  const char* file = kind == "bold"    ? "fonts/Tajawal-Bold.ttf"
                     : kind == "black" ? "fonts/Tajawal-ExtraBold.ttf"
                                       : "fonts/Tajawal-Regular.ttf";
  // Unknown kinds are folded into one key, so "" and "regular" share a single cached font instead
  // of loading the file twice.
  const std::string key = kind == "bold" || kind == "black" ? kind : "regular";
  vr::FontPtr& f = cache[key];
  // A null entry counts as not loaded, so a load that gave null is tried again on the next call.
  if (!f) f = vr::Font::load(vr::data_path(file));
  return f;
}

std::unique_ptr<vr::Label> label(const std::string& text, float size, Color color, const std::string& kind) {
  auto l = std::make_unique<vr::Label>(text);
  l->font = font(kind);
  l->font_size = size;
  l->font_color = color;
  l->shadow_color = Color(0, 0, 0, 0.55f);
  l->shadow_offset = vr::vec2(0, 2);
  l->shadow_outline_size = 0;
  // Text lets the mouse through, so a label lying on a button or a row doesn't swallow its clicks.
  l->mouse_filter = vr::MouseFilter::Ignore;
  return l;
}

std::unique_ptr<vr::Label> label_spaced(const std::string& text, float size, Color color, const std::string& kind,
                                        float spacing) {
  auto l = label(text, size, color, kind);
  // Spacing is set on the font, not on the label, so the plain font given by label is replaced
  // here.
  l->font = font(kind)->with_spacing(spacing);
  return l;
}

// Returns a new box on each call, so a caller may alter its own copy, as the chest drawing does
// with its corners. A border of 0 leaves the box without one and border_color unused.
vr::StyleBoxPtr style(Color fill, float radius, float border, Color border_color) {
  auto s = std::make_shared<vr::StyleBox>();
  s->fill = fill;
  s->set_corner_radius_all(radius);
  if (border > 0) {
    s->set_border_width_all(border);
    s->border_color = border_color;
  }
  s->shadow_color = Color(0, 0, 0, 0.45f);
  s->shadow_size = 10;
  s->anti_aliased = true;
  return s;
}

std::unique_ptr<vr::PanelContainer> panel(Color fill, float radius, float border, Color border_color) {
  auto p = std::make_unique<vr::PanelContainer>();
  p->style = style(fill, radius, border, border_color);
  p->mouse_filter = vr::MouseFilter::Pass;
  return p;
}

std::unique_ptr<vr::Button> button(const std::string& text, float size, const std::string& kind) {
  // The default look, also used for a kind not listed below. The branches change only what
  // differs: "ghost" and "violet" keep the white ink and the faint edge.
  Color fill = PANEL2, ink = WHITE, edge(1, 1, 1, 0.1f);
  if (kind == "primary") {
    fill = GOLD;
    ink = Color(0.09f, 0.08f, 0.06f);
    edge = GOLD.lightened(0.25f);
  } else if (kind == "ghost") {
    fill = Color(1, 1, 1, 0.07f);
  } else if (kind == "teal") {
    fill = TEAL;
    ink = Color(0.03f, 0.1f, 0.1f);
  } else if (kind == "violet") {
    fill = VIOLET;
  }
  auto b = std::make_unique<vr::Button>(text);
  b->font = font("bold");
  b->font_size = size;
  b->style_normal = style(fill, 18, 2, edge);
  b->style_hover = style(fill.lightened(0.1f), 18, 2, edge);
  b->style_pressed = style(fill.darkened(0.15f), 18, 2, edge);
  // The disabled look ignores the kind, so a dead button reads the same whatever its colour was.
  b->style_disabled = style(Color(0.18f, 0.2f, 0.25f), 18, 2, Color(1, 1, 1, 0.05f));
  b->font_color = b->font_hover_color = b->font_pressed_color = ink;
  b->font_disabled_color = Color(0.55f, 0.58f, 0.64f);
  return b;
}

namespace {

vr::TexturePtr draw_icon(void (*paint)(vr::Image&)) {
  // Starts fully transparent; pixels a painter skips stay see-through around the icon.
  vr::Image img(64, 64, Color(0, 0, 0, 0));
  paint(img);
  return vr::Texture::from_image(std::move(img));
}

void paint_coin(vr::Image& img) {
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      // Adding 0.5 measures from the pixel's middle, which keeps the disc symmetric about 32, the
      // centre of a 64 pixel image.
      const float d = std::hypot(x + 0.5f - 32.0f, y + 0.5f - 32.0f);
      if (d <= 22) {
        // The face darkens outwards, from about 1 in the middle to 1 - 0.35 * 22 / 27, about 0.71,
        // where the rim begins.
        const float s = 1.0f - 0.35f * d / 27.0f;
        img.set_pixel(x, y, Color(s, 0.8f * s, 0.22f * s));
      } else if (d < 27) {
        img.set_pixel(x, y, Color(0.8f, 0.55f, 0.12f));
      } else if (d < 29) {
        img.set_pixel(x, y, Color(0.62f, 0.42f, 0.08f));
      }
    }
}

void paint_diamond(vr::Image& img) {
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      // The sum of the two scaled distances is 1 along a rhombus 52 wide and 60 high. It also
      // drives the shade, which falls from 1 at the centre to 0.55 at the edge.
      const float d = std::abs(x + 0.5f - 32.0f) / 26.0f + std::abs(y + 0.5f - 32.0f) / 30.0f;
      if (d > 1) continue;
      const float s = 1.0f - 0.45f * d;
      img.set_pixel(x, y, Color(0.55f * s + 0.15f, 0.9f * s, s));
    }
}

void paint_chest(vr::Image& img) {
  for (int y = 10; y <= 23; ++y) {
    // Rounds the lid by narrowing it away from row 17: row 10 is inset by int(7 * 1.3) = 9 and
    // spans x 17 to 46, while row 17 spans the full 8 to 55.
    const int inset = int(std::abs(y - 17) * 1.3f);
    for (int x = 8 + inset; x < 56 - inset; ++x) img.set_pixel(x, y, Color(0.58f, 0.41f, 0.18f));
  }
  for (int y = 24; y <= 53; ++y)
    for (int x = 8; x <= 55; ++x) img.set_pixel(x, y, Color(0.42f, 0.29f, 0.12f));
  // The strap and then the lock paint over the lid and body, so these loops have to stay last.
  for (int y = 10; y <= 53; ++y)
    for (int x = 28; x <= 35; ++x) img.set_pixel(x, y, Color(0.95f, 0.78f, 0.3f));
  for (int y = 34; y <= 43; ++y)
    for (int x = 26; x <= 37; ++x) img.set_pixel(x, y, Color(0.98f, 0.84f, 0.42f));
}

// The name alone is the key and paint runs only on a miss, so each painter needs a name of its own
// or it would get another's picture.
vr::TexturePtr cached_icon(const std::string& name, void (*paint)(vr::Image&)) {
  static std::map<std::string, vr::TexturePtr> cache;
  vr::TexturePtr& t = cache[name];
  if (!t) t = draw_icon(paint);
  return t;
}

}  // namespace

vr::TexturePtr icon_coin() { return cached_icon("coin", paint_coin); }
vr::TexturePtr icon_diamond() { return cached_icon("diamond", paint_diamond); }
vr::TexturePtr icon_chest() { return cached_icon("chest", paint_chest); }

std::unique_ptr<vr::TextureRect> icon_rect(const vr::TexturePtr& texture, float size) {
  auto r = std::make_unique<vr::TextureRect>();
  r->texture = texture;
  // Scales the square icon evenly and centres it when its cell is larger or not square.
  r->stretch = vr::StretchMode::KeepAspectCentered;
  r->custom_minimum_size = vr::vec2(size);
  r->mouse_filter = vr::MouseFilter::Ignore;
  return r;
}

std::unique_ptr<vr::Control> portrait(const Record&, float, float height, float) {
  // Stand-in until the kit's live portrait is wired: keeps the portrait's footprint.
  auto c = std::make_unique<vr::Control>("Portrait");
  c->custom_minimum_size = vr::vec2(0, height);
  c->mouse_filter = vr::MouseFilter::Ignore;
  return c;
}

std::unique_ptr<vr::Control> hsep(float height) {
  auto c = std::make_unique<vr::Control>("HSep");
  // Asks for height only. A caller can set its size flags to turn the fixed gap into one that
  // takes up spare room, as ConfirmScreen does.
  c->custom_minimum_size = vr::vec2(0, height);
  c->mouse_filter = vr::MouseFilter::Ignore;
  return c;
}

std::unique_ptr<vr::Control> spacer(float width) {
  auto c = std::make_unique<vr::Control>("Spacer");
  c->custom_minimum_size = vr::vec2(width, 0);
  c->mouse_filter = vr::MouseFilter::Ignore;
  return c;
}

std::unique_ptr<vr::HBoxContainer> hbox(float separation) {
  auto b = std::make_unique<vr::HBoxContainer>();
  b->separation = separation;
  b->mouse_filter = vr::MouseFilter::Pass;
  return b;
}

std::unique_ptr<vr::VBoxContainer> vbox(float separation) {
  auto b = std::make_unique<vr::VBoxContainer>();
  b->separation = separation;
  b->mouse_filter = vr::MouseFilter::Pass;
  return b;
}

}  // namespace game::kit
