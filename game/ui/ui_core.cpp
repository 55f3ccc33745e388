/*
 * Builds the basic interface pieces in code, each factory returning a new element that the caller
 * owns and adds to its own tree. The factories build on one another: labels and buttons take their
 * typeface from the shared font cache, while panels and buttons get their boxes from one style
 * routine, so a change there reaches both. Pointer handling follows the role of the piece: buttons
 * stop input, panels and row or column boxes pass it, and labels, icons and gaps ignore it.
 */
#include "game/ui/ui_core.h"

#include <map>

#include "engine/core/files.h"

namespace game {

using vr::Color;

vr::FontPtr UICore::font(const std::string& kind) {
  static std::map<std::string, vr::FontPtr> fonts;
  // Folding the kind to one of three keys before the lookup keeps unknown names from adding
  // entries: "" and "thin" both become "regular" and share its font.
  const std::string key = kind == "bold" || kind == "black" ? kind : "regular";
  auto it = fonts.find(key);
  if (it != fonts.end()) return it->second;
  const char* file = key == "bold" ? "fonts/Tajawal-Bold.ttf" : key == "black" ? "fonts/Tajawal-ExtraBold.ttf"
                                                                                  : "fonts/Tajawal-Regular.ttf";
  vr::FontPtr f = vr::Font::load(vr::data_path(file));
  fonts[key] = f;
  return f;
}

std::unique_ptr<vr::Label> UICore::label(const std::string& text, float size, Color color, const std::string& kind) {
  auto l = std::make_unique<vr::Label>(text);
  l->font = font(kind);
  l->font_size = size;
  l->font_color = color;
  l->shadow_color = Color(0, 0, 0, 0.55f);
  l->shadow_offset = vr::vec2(0.0f, 2.0f);
  l->shadow_outline_size = 0.0f;
  l->mouse_filter = vr::MouseFilter::Ignore;
  return l;
}

std::unique_ptr<vr::Label> UICore::label_spaced(const std::string& text, float size, Color color,
                                                const std::string& kind, float spacing) {
  // Runs after label() so the size, colour and shadow stay the same; only the font it set is
  // replaced.
  auto l = label(text, size, color, kind);
  l->font = font(kind)->with_spacing(spacing);
  return l;
}

// Each call makes a fresh box, so altering one result leaves other elements alone. With a border
// of 0 or less, border_color is ignored and the edge becomes transparent.
vr::StyleBoxPtr UICore::style(Color fill, float radius, float border, Color border_color) {
  auto s = std::make_shared<vr::StyleBox>();
  s->fill = fill;
  s->set_corner_radius_all(radius);
  if (border > 0.0f) {
    s->set_border_width_all(border);
    s->border_color = border_color;
  } else {
    s->set_border_width_all(0.0f);
    s->border_color = Color(0, 0, 0, 0);
  }
  s->shadow_color = Color(0, 0, 0, 0.45f);
  s->shadow_size = 10.0f;
  s->anti_aliased = true;
  return s;
}

std::unique_ptr<vr::PanelContainer> UICore::panel(Color fill, float radius, float border, Color border_color) {
  auto p = std::make_unique<vr::PanelContainer>();
  p->style = style(fill, radius, border, border_color);
  p->mouse_filter = vr::MouseFilter::Pass;
  return p;
}

std::unique_ptr<vr::Button> UICore::button(const std::string& text, float size, const std::string& kind) {
  // These defaults serve any unlisted kind, and each branch overrides only what differs: "ghost"
  // changes just the fill, "teal" keeps the faint white edge.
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
  // Radius 18 and border 2 are the same in all four states, so a state change alters colours but
  // not the outline. The disabled look ignores the kind.
  b->style_normal = style(fill, 18.0f, 2.0f, edge);
  b->style_hover = style(fill.lightened(0.1f), 18.0f, 2.0f, edge);
  b->style_pressed = style(fill.darkened(0.15f), 18.0f, 2.0f, edge);
  b->style_disabled = style(Color(0.18f, 0.2f, 0.25f), 18.0f, 2.0f, Color(1, 1, 1, 0.05f));
  b->font_color = b->font_hover_color = b->font_pressed_color = ink;
  b->font_disabled_color = Color(0.55f, 0.58f, 0.64f);
  b->mouse_filter = vr::MouseFilter::Stop;
  return b;
}

std::unique_ptr<vr::TextureRect> UICore::icon_rect(vr::TexturePtr texture, float size) {
  auto r = std::make_unique<vr::TextureRect>();
  r->texture = std::move(texture);
  r->stretch = vr::StretchMode::KeepAspectCentered;
  // The element's size comes from the minimum set below, not the picture: a 64 x 64 icon asked for
  // at 34 takes 34 x 34.
  r->ignore_texture_size = true;
  r->custom_minimum_size = vr::vec2(size, size);
  r->size_flags_horizontal = r->size_flags_vertical = vr::SIZE_SHRINK_CENTER;
  r->mouse_filter = vr::MouseFilter::Ignore;
  return r;
}

std::unique_ptr<vr::Control> UICore::hsep(float height) {
  auto c = std::make_unique<vr::Control>("hsep");
  // The zero width means the gap adds nothing to the minimum width of a column.
  c->custom_minimum_size = vr::vec2(0.0f, height);
  c->mouse_filter = vr::MouseFilter::Ignore;
  return c;
}

std::unique_ptr<vr::Control> UICore::spacer(float width) {
  auto c = std::make_unique<vr::Control>("spacer");
  c->custom_minimum_size = vr::vec2(width, 0.0f);
  c->mouse_filter = vr::MouseFilter::Ignore;
  return c;
}

std::unique_ptr<vr::HBoxContainer> UICore::hbox(float separation) {
  auto b = std::make_unique<vr::HBoxContainer>();
  b->separation = separation;
  b->mouse_filter = vr::MouseFilter::Pass;
  return b;
}

std::unique_ptr<vr::VBoxContainer> UICore::vbox(float separation) {
  auto b = std::make_unique<vr::VBoxContainer>();
  b->separation = separation;
  b->mouse_filter = vr::MouseFilter::Pass;
  return b;
}

}  // namespace game
