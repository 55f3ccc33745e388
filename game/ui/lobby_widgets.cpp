/*
 * Builds the pieces that screens are assembled from: full-screen layers, sheets with their headers
 * and rows, title lines, number chips and the gear button. Most builders return a unique_ptr that
 * the caller still has to attach, while the two sheet functions attach their parts to the given
 * screen and return raw pointers to them. Ownership passes to the parent through put(), and the
 * raw pointer it returns is what later code keeps. Other helpers adjust nodes that already exist:
 * they position, centre, search, clear or squeeze them. The drawn gear texture is the one thing
 * kept between calls.
 */
#include "game/ui/lobby_widgets.h"

#include <algorithm>
#include <cmath>

#include "engine/core/canvas.h"
#include "engine/render/image.h"
#include "game/ui/lobby_kit.h"
#include "game/ui/lobby_ui.h"
#include "game/ui/screen.h"

namespace game {

using vr::Color;

std::unique_ptr<vr::Control> full_screen(const char* name, vr::MouseFilter filter) {
  auto c = std::make_unique<vr::Control>(name);
  c->set_anchors_and_offsets_preset(vr::Preset::FullRect);
  c->mouse_filter = filter;
  return c;
}

// The filter decides what the layer does to touches: LobbyUI's curtain passes Stop to hold them,
// while bottom_sheet leaves the choice to its caller.
std::unique_ptr<vr::ColorRect> dimmer(vr::Color color, vr::MouseFilter filter) {
  auto dim = std::make_unique<vr::ColorRect>(color, "Dimmer");
  dim->set_anchors_and_offsets_preset(vr::Preset::FullRect);
  dim->mouse_filter = filter;
  dim->bleed = true;  // under a notch too
  return dim;
}

// Takes up the spare width of a row, so whatever follows it is pushed to the far end, as the close
// button is in sheet_header.
std::unique_ptr<vr::Control> expanding_gap() {
  auto gap = std::make_unique<vr::Control>("Gap");
  gap->size_flags_horizontal = vr::SIZE_EXPAND_FILL;
  gap->mouse_filter = vr::MouseFilter::Ignore;
  return gap;
}

// Anchors are fractions of the parent and offsets are distances from them, both in the order left,
// top, right, bottom. Anchors of 0.5 with offsets -18 and 18 give a box 36 wide about the centre.
// The right offset is spelled orr because "or" is a reserved word in C++.
void place(vr::Control& c, float al, float at, float ar, float ab, float ol, float ot, float orr, float ob) {
  c.set_anchors(al, at, ar, ab);
  c.set_offsets(ol, ot, orr, ob);
}

void centre_text(vr::Label& l) {
  l.horizontal_alignment = vr::TextAlign::Center;
  l.vertical_alignment = vr::VAlign::Center;
}

// Searches depth first in child order, testing a child before its descendants. The node passed in
// is not tested itself, and null means there is no label below it.
vr::Label* first_label(vr::Node* n) {
  for (const auto& c : n->children()) {
    if (auto* l = dynamic_cast<vr::Label*>(c.get())) return l;
    if (vr::Label* l = first_label(c.get())) return l;
  }
  return nullptr;
}

void discard_children(vr::Node* list) {
  // Runs from the last child to the first, so removing one does not shift the indexes still to be
  // visited.
  for (size_t i = list->child_count(); i-- > 0;) {
    vr::Node* old = list->child(i);
    if (old->is_queued_for_deletion()) continue;
    // A queued node can stay among the children for a while, so it is hidden at once to keep the
    // old content from showing beside the new.
    old->hide();
    if (old->is_inside_tree())
      old->queue_free();
    else
      list->remove_child(old);
  }
}

// Fits the column into `room` in two stages: first the gaps shrink, then the listed controls give
// up height. With 30 too much, four visible children, separation 12 and a minimum of 6, the three
// gaps give 18 and leave 12 for the controls. The changes stay on the column, so a later call with
// more room does not widen it again.
void fit_column(vr::BoxContainer& column, float room, float min_separation, std::initializer_list<Squeezable> squeeze) {
  float over = column.minimum_size().y - room;
  if (over <= 0.0f) return;
  size_t shown = 0;
  // Only visible children are counted, since the gaps to shrink are those between them.
  for (size_t i = 0; i < column.control_count(); ++i) shown += column.control_at(i)->visible() ? 1 : 0;
  if (shown > 1) {
    const float gaps = static_cast<float>(shown - 1);
    const float cut = std::min(over / gaps, std::max(0.0f, column.separation - min_separation));
    column.separation -= cut;
    over -= cut * gaps;
  }
  float slack = 0.0f;
  for (const Squeezable& s : squeeze) slack += std::max(0.0f, s.control->minimum_size().y - s.floor);
  if (over <= 0.0f || slack <= 0.0f) return;
  // Each control gives the same share of its own slack. If 12 is left over and the minimum heights
  // are 100 (floor 80) and 60 (floor 50), the slack is 30 and the share 0.4, giving 92 and 56.
  // Capping the share at 1 keeps controls from going below their floors, even if the column then
  // still overflows.
  const float share = std::min(1.0f, over / slack);
  for (const Squeezable& s : squeeze) {
    const float h = s.control->minimum_size().y;
    s.control->custom_minimum_size.y = h - std::max(0.0f, h - s.floor) * share;
  }
}

void add_title_lines(vr::Node* column, const TitleStyle& s) {
  auto kicker = kit::label("أبطال الفيسكو", s.kicker_size, kit::GOLD, "bold");
  kicker->custom_minimum_size.y = s.kicker_height;
  centre_text(*kicker);
  put(column, std::move(kicker));
  auto title = kit::label("VESKO RUN", s.title_size, kit::WHITE, "black");
  title->outline_size = s.outline;
  title->outline_color = s.outline_color;
  title->shadow_color = vr::Color(0.98f, 0.72f, 0.18f, s.shadow_alpha);
  title->shadow_offset = vr::vec2(0, s.shadow_drop);
  centre_text(*title);
  put(column, std::move(title));
  auto tag = kit::label("عالم الجري والمغامرة", s.tagline_size, s.tagline_color, "regular");
  centre_text(*tag);
  put(column, std::move(tag));
}

// The button comes back unconnected through `close`, which may be null; the pointer is valid only
// as long as the header lives.
std::unique_ptr<vr::Control> sheet_header(const std::string& title, vr::Button** close) {
  auto header = kit::hbox(10);
  put(header.get(), kit::label(title, 34, kit::WHITE, "black"));
  put(header.get(), expanding_gap());
  auto x = kit::button("✕", 24, "ghost");
  x->custom_minimum_size = vr::vec2(52, 46);
  x->size_flags_vertical = vr::SIZE_SHRINK_CENTER;
  vr::Button* b = put(header.get(), std::move(x));
  if (close) *close = b;
  return header;
}

std::unique_ptr<vr::Label> sheet_subtitle(const std::string& text) {
  auto sub = kit::label(text, 17, kit::MUTED);
  // Arabic lines start at the right edge.
  sub->horizontal_alignment = vr::TextAlign::Right;
  return sub;
}

SheetParts bottom_sheet(Screen& screen, const std::string& title, const std::string& subtitle, SheetPlace where,
                        vr::MouseFilter touch) {
  SheetParts parts;
  // The backdrop is attached before the sheet so that the sheet is drawn over it.
  parts.backdrop = put(&screen, dimmer(vr::Color(0.02f, 0.03f, 0.05f, 0.62f), touch));
  auto sheet = kit::panel(BOTTOM_SHEET_FILL, 28, 2, kit::GOLD.with_alpha(0.3f));
  sheet->set_name("Sheet");
  // A growing sheet is anchored to both top and bottom. With height 800 and bottom 20 it spans 460
  // to 1260 on a canvas 1280 high, and on one 1480 high it reaches 1460 and becomes 1000 tall.
  // Otherwise both edges hang from the bottom and the height stays fixed.
  if (where.grows)
    place(*sheet, 0, 0, 1, 1, where.side, vr::DESIGN_HEIGHT - where.bottom - where.height, -where.side, -where.bottom);
  else
    place(*sheet, 0, 1, 1, 1, where.side, -where.bottom - where.height, -where.side, -where.bottom);
  auto margin = std::make_unique<vr::MarginContainer>();
  margin->set_margins(18, 16, 18, 14);
  margin->mouse_filter = vr::MouseFilter::Pass;
  parts.column = put(margin.get(), kit::vbox(12));
  put(parts.column, sheet_header(title, &parts.close));
  // Needs the header built first, as that is what fills parts.close. The captured screen owns the
  // button through the sheet.
  parts.close->pressed.connect([&screen] { screen.show_screen(false); });
  put(parts.column, sheet_subtitle(subtitle));
  put(sheet.get(), std::move(margin));
  parts.sheet = put(&screen, std::move(sheet));
  screen.ui().name_element(std::string(screen.id()) + "_sheet", parts.sheet);
  return parts;
}

// Fills in only the backdrop and the sheet: the caller adds the content and any way to close it.
// The backdrop stops touches from reaching what lies behind.
SheetParts centred_sheet(Screen& screen, const char* name, vr::vec2 size, const CentredSheetLook& look) {
  SheetParts parts;
  parts.backdrop = put(&screen, dimmer(look.shade, vr::MouseFilter::Stop));
  auto sheet = kit::panel(look.fill, 28, 2, look.border);
  sheet->set_name(name);
  sheet->style->padding = look.padding;
  place(*sheet, 0.5f, 0.5f, 0.5f, 0.5f, -size.x / 2, -size.y / 2, size.x / 2, size.y / 2);
  // Content larger than `size` widens the sheet evenly about its centre.
  sheet->grow_horizontal = sheet->grow_vertical = vr::Grow::Both;
  parts.sheet = put(&screen, std::move(sheet));
  screen.ui().name_element(std::string(screen.id()) + "_sheet", parts.sheet);
  return parts;
}

std::unique_ptr<vr::ScrollContainer> fading_scroll(const char* name, bool horizontal, float fade) {
  auto scroll = std::make_unique<vr::ScrollContainer>(name);
  scroll->horizontal = horizontal;
  scroll->vertical = !horizontal;
  scroll->size_flags_vertical = vr::SIZE_EXPAND_FILL;
  scroll->edge_fade = fade;
  // The edges fade into the bottom sheet's own fill, made opaque, so the scroll is meant to lie on
  // that colour.
  scroll->fade_color = BOTTOM_SHEET_FILL.with_alpha(1.0f);
  return scroll;
}

std::unique_ptr<vr::PanelContainer> sheet_row(const char* name, std::unique_ptr<vr::Control> words,
                                              std::unique_ptr<vr::Control> end) {
  auto row = kit::panel(vr::Color(0.085f, 0.105f, 0.155f), 16, 1, vr::Color(1, 1, 1, 0.08f));
  row->set_name(name);
  row->style->padding = vr::vec4(14, 10, 14, 10);
  auto line = kit::hbox(12);
  // Replaces whatever horizontal flags the caller set, so the words fill the row and `end` sits at
  // its far side.
  words->size_flags_horizontal = vr::SIZE_EXPAND_FILL;
  put(line.get(), std::move(words));
  put(line.get(), std::move(end));
  put(row.get(), std::move(line));
  return row;
}

namespace {

// A gear: eight square teeth round a ring with a hole, white on clear.
vr::TexturePtr gear_icon() {
  static vr::TexturePtr cached;
  if (cached) return cached;
  constexpr int S = 64;
  vr::Image img(S, S, Color(0, 0, 0, 0));
  constexpr float PI = 3.14159265f;
  for (int y = 0; y < S; ++y)
    for (int x = 0; x < S; ++x) {
      // Measured from the pixel's centre to the middle of the 64-pixel image.
      const float dx = static_cast<float>(x) + 0.5f - 32.0f, dy = static_cast<float>(y) + 0.5f - 32.0f;
      const float r = std::hypot(dx, dy);
      const float a = std::atan2(dy, dx);
      // Teeth: the outer radius steps up on eight sectors.
      const float sector = std::fmod(a + 2.0f * PI + PI / 8.0f, PI / 4.0f) / (PI / 4.0f);
      // Each 45-degree sector is centred on a multiple of 45 degrees, and its middle 40 percent,
      // 18 degrees, is a tooth reaching radius 29; between teeth the rim is at 22.
      const float outer = sector > 0.3f && sector < 0.7f ? 29.0f : 22.0f;
      // Distance to the nearer border, the outer rim or the hole of radius 9, positive inside the
      // metal. The half-pixel ramp below smooths the edge: a pixel centre exactly on the border
      // gets alpha 0.5.
      const float edge = std::min(outer - r, r - 9.0f);
      if (edge <= -0.5f) continue;
      const float alpha = std::min(1.0f, edge + 0.5f);
      img.set_pixel(x, y, Color(0.92f, 0.94f, 0.98f, alpha));
    }
  cached = vr::Texture::from_image(std::move(img));
  return cached;
}

}  // namespace

std::unique_ptr<vr::Button> gear_button_widget() {
  auto gear = kit::button("", 20, "ghost");
  gear->set_name("Gear");
  // Top left: the mirror of where a left-to-right screen keeps its settings.
  place(*gear, 0, 0, 0, 0, 16, 16, 16 + 62, 16 + 58);
  auto icon = kit::icon_rect(gear_icon(), 36);
  place(*icon, 0.5f, 0.5f, 0.5f, 0.5f, -18, -18, 18, 18);
  put(gear.get(), std::move(icon));
  return gear;
}

// The value is written once here and no label is handed out, so a later change must find the label
// in the tree or rebuild the chip.
std::unique_ptr<vr::Control> currency_chip(const vr::TexturePtr& icon, int64_t value, vr::Color accent) {
  auto chip = kit::panel(vr::Color(0.05f, 0.07f, 0.11f, 0.78f), 18, 1, vr::Color(1, 1, 1, 0.12f));
  chip->custom_minimum_size = vr::vec2(112, 44);
  auto row = kit::hbox(8);
  row->alignment = vr::BoxAlign::Center;
  auto ic = kit::icon_rect(icon, 26);
  ic->size_flags_vertical = vr::SIZE_SHRINK_CENTER;
  put(row.get(), std::move(ic));
  auto val = kit::label(std::to_string(value), 22, accent, "bold");
  centre_text(*val);
  put(row.get(), std::move(val));
  put(chip.get(), std::move(row));
  return chip;
}

// Starts at "0" and hands out its label through `value_out`, which may be null, so the caller can
// rewrite the number in place while the chip lives.
std::unique_ptr<vr::Control> stat_chip(const vr::TexturePtr& icon, vr::Color accent, vr::Label** value_out) {
  auto chip = kit::panel(vr::Color(0.04f, 0.055f, 0.09f, 0.72f), 16, 1, vr::Color(1, 1, 1, 0.1f));
  chip->style->padding = vr::vec4(12, 6, 12, 6);
  auto row = kit::hbox(6);
  row->alignment = vr::BoxAlign::Center;
  auto ic = kit::icon_rect(icon, 24);
  ic->size_flags_vertical = vr::SIZE_SHRINK_CENTER;
  put(row.get(), std::move(ic));
  auto value = kit::label("0", 21, accent, "bold");
  value->vertical_alignment = vr::VAlign::Center;
  vr::Label* v = put(row.get(), std::move(value));
  if (value_out) *value_out = v;
  put(chip.get(), std::move(row));
  return chip;
}

}  // namespace game
