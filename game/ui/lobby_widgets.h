#pragma once
// Pieces shared by the layer's screen files: accent colours, placement helpers, and the
// few elements several screens build alike.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

#include "engine/core/color.h"
#include "engine/ui/button.h"
#include "engine/ui/containers.h"
#include "engine/ui/control.h"
#include "engine/ui/label.h"
#include "engine/render/texture.h"
#include "engine/ui/rects.h"

namespace game {

class Screen;

// Value colours of coins, diamonds and chests.
inline constexpr vr::Color COIN_ACCENT{1.0f, 0.86f, 0.4f};
inline constexpr vr::Color DIAMOND_ACCENT{0.62f, 0.92f, 1.0f};
inline constexpr vr::Color CHEST_ACCENT{0.98f, 0.84f, 0.42f};
// The deep blue the dimmers and edge fades darken toward.
inline constexpr vr::Color SHADE{0.02f, 0.03f, 0.06f};

// Adds `child` under `parent` and returns it.
template <class T>
T* put(vr::Node* parent, std::unique_ptr<T> child) {
  return parent->add_child(std::move(child));
}

// A plain control covering its parent with the given pointer behaviour.
std::unique_ptr<vr::Control> full_screen(const char* name, vr::MouseFilter filter);
// A full-screen flat colour.
std::unique_ptr<vr::ColorRect> dimmer(vr::Color color, vr::MouseFilter filter);
// An empty element that takes a row's spare width.
std::unique_ptr<vr::Control> expanding_gap();
// Anchors `c` to the given anchors with the given offsets.
void place(vr::Control& c, float al, float at, float ar, float ab, float ol, float ot, float orr, float ob);
// Centres a label's text in its box on both axes.
void centre_text(vr::Label& l);
// The first label under `n`, depth first.
vr::Label* first_label(vr::Node* n);
// Hides every child of `list` now and frees it at the end of the frame (a child's own
// button may be mid-tap); outside a tree the children go at once.
void discard_children(vr::Node* list);

// An element of a sheet's column that may give up height, down to `floor`, when the
// column would not fit its sheet.
struct Squeezable {
  vr::Control* control;
  float floor;
};
// Lays a sheet's column out tighter until its content fits `room` pixels, so the sheet
// keeps its size: first the separation comes down, to no less than `min_separation`,
// then the squeezable elements share the rest of the cut by how much each can give.
void fit_column(vr::BoxContainer& column, float room, float min_separation, std::initializer_list<Squeezable> squeeze);

// The game's title lines: the gold kicker, "VESKO RUN" with its outline and gold shadow,
// and the tagline, each centred.
struct TitleStyle {
  float kicker_size, kicker_height, title_size, outline, shadow_alpha, shadow_drop, tagline_size;
  vr::Color outline_color, tagline_color;
};
void add_title_lines(vr::Node* column, const TitleStyle& style);

// A sheet's header: the title at its size in the black font, an expanding gap and a
// "✕" close button (52 x 46); returns the row and the button.
std::unique_ptr<vr::Control> sheet_header(const std::string& title, vr::Button** close);
// A sheet's muted sub-title.
std::unique_ptr<vr::Label> sheet_subtitle(const std::string& text);

// The fill of the sheets that rise from the bottom edge.
inline constexpr vr::Color BOTTOM_SHEET_FILL{0.045f, 0.058f, 0.098f, 0.985f};
// Where a bottom sheet stands: its height, and how far in from the screen's sides and
// bottom it keeps.
struct SheetPlace {
  float height, side, bottom;
  // A list's sheet takes the extra height of a taller screen (its top stays where it is
  // on the design canvas), so the list shows more of itself there.
  bool grows = false;
};
// What the sheet builders make: the dimmer behind, the sheet, the column inside the
// sheet that the content goes into, and the close button when there is one.
struct SheetParts {
  vr::Control* backdrop = nullptr;
  vr::PanelContainer* sheet = nullptr;
  vr::BoxContainer* column = nullptr;
  vr::Button* close = nullptr;
};
// A sheet rising from the bottom edge of `screen` over a dimmer, with its header (the
// title and a close button that hides the screen) and its sub-title; it comes in from
// below the edge. With `touch` Pass, a drag on the dimmer or the sheet still reaches the
// hall beneath.
SheetParts bottom_sheet(Screen& screen, const std::string& title, const std::string& subtitle, SheetPlace where,
                        vr::MouseFilter touch);
// A dialog sheet `size` pixels, centred on `screen` over a dimmer of `shade` that takes
// every touch: a panel of `fill` with a 2-pixel `border` and `padding` inside, named
// `name`; it rises a little as it fades in. The parts have no column: the caller fills
// the sheet.
struct CentredSheetLook {
  vr::Color shade, fill, border;
  vr::vec4 padding;
};
SheetParts centred_sheet(Screen& screen, const char* name, vr::vec2 size, const CentredSheetLook& look);
// A list that scrolls along one axis, taking the column's spare height; content cut by
// its edge fades into the sheet's fill, so the list says it goes on.
std::unique_ptr<vr::ScrollContainer> fading_scroll(const char* name, bool horizontal, float fade);
// A row of a sheet's list: a rounded panel whose line holds `words` at the right edge,
// taking the spare width, and `end` (a switch, a choice, a reward) after them at the left.
std::unique_ptr<vr::PanelContainer> sheet_row(const char* name, std::unique_ptr<vr::Control> words,
                                              std::unique_ptr<vr::Control> end);

// A currency chip of the lobby header: icon and value; the value label is its first
// label, depth first.
std::unique_ptr<vr::Control> currency_chip(const vr::TexturePtr& icon, int64_t value, vr::Color accent);
// A stat chip of the HUD and the result screen; `value_out` receives its value label.
std::unique_ptr<vr::Control> stat_chip(const vr::TexturePtr& icon, vr::Color accent, vr::Label** value_out);
// The lobby header's settings button with its drawn gear.
std::unique_ptr<vr::Button> gear_button_widget();

}  // namespace game
