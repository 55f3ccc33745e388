// A sample screen built from the interface kit, drawn headless to PNG: a panel with an
// outlined Arabic title, buttons of three kinds, the three icons, a scrolling row of
// cards and a live portrait.

#include <cstdlib>

#include "engine/core/files.h"
#include "engine/ui/ui_layer.h"
#include "game/ui/ui_core.h"
#include "tests/render/engine/render/render_fixture.h"
#include "tests/support/test_support.h"

using namespace vr;
using namespace vr_test;
using game::UICore;

namespace {

// The constructor builds the whole control tree top down, so one object gives the test a finished
// screen. The three pointers stay null until their controls exist, and the test uses them
// afterwards to find pixels and to scroll.
struct SampleScreen : RenderFixture {
  UiLayer& ui = app.ui();
  Button* play = nullptr;
  ScrollContainer* scroll = nullptr;
  TextureRect* portrait = nullptr;

  SampleScreen() : RenderFixture(720, 1280) {
    const char* src = std::getenv("VR_SOURCE_DIR");
    // With VR_SOURCE_DIR unset, data paths resolve against the working directory. The root is set
    // before the first control is built, so it already holds for anything the kit loads while
    // building.
    set_data_root(src ? src : ".");
    app.clear_color = Color(0.16f, 0.2f, 0.3f, 1);
    auto* root = root_control();
    auto* shade = root->add<GradientRect>();
    shade->set_anchors_and_offsets_preset(Preset::FullRect);
    // Both stops share one near-black colour and differ only in alpha, 0 to 0.92, so the clear
    // colour shows through at one end and almost vanishes at the other.
    shade->stops = {{0.0f, Color(0.02f, 0.03f, 0.06f, 0.0f)}, {1.0f, Color(0.02f, 0.03f, 0.06f, 0.92f)}};

    auto* sheet = root->add_child(UICore::panel(Color(0.05f, 0.065f, 0.105f, 0.985f), 28, 2,
                                                UICore::GOLD.with_alpha(0.35f)));
    // Anchored to the left, right and top edges: in the 720-wide window the sheet runs from x 24
    // to 696, and from y 60 to 1220.
    sheet->set_anchors(0, 0, 1, 0);
    sheet->set_offsets(24, 60, -24, 1220);
    auto* margin = sheet->add<MarginContainer>();
    margin->set_margins(22, 18, 22, 18);
    auto* col = margin->add_child(UICore::vbox(14));

    auto* kicker = col->add_child(UICore::label("أبطال الفيسكو", 30, UICore::GOLD, "bold"));
    kicker->horizontal_alignment = TextAlign::Center;
    auto* title = col->add_child(UICore::label("افتح الصندوق", 64, UICore::WHITE, "black"));
    title->horizontal_alignment = TextAlign::Center;
    title->outline_size = 10;
    title->outline_color = Color(0.04f, 0.05f, 0.09f, 0.95f);
    title->shadow_color = Color(0.98f, 0.72f, 0.18f, 0.5f);
    title->shadow_offset = vec2(0, 6);
    auto* best = col->add_child(UICore::label("أفضل نتيجة  1,000", 22, UICore::WHITE, "bold"));
    best->horizontal_alignment = TextAlign::Center;

    auto* icons = col->add_child(UICore::hbox(16));
    icons->alignment = BoxAlign::Center;
    icons->add_child(UICore::icon_rect(UICore::icon_coin(), 64));
    icons->add_child(UICore::icon_rect(UICore::icon_diamond(), 64));
    icons->add_child(UICore::icon_rect(UICore::icon_chest(), 64));

    play = col->add_child(UICore::button("العب", 40, "primary"));
    play->custom_minimum_size = vec2(0, 82);
    auto* row = col->add_child(UICore::hbox(8));
    auto* ghost = row->add_child(UICore::button("المتجر", 19, "ghost"));
    auto* teal = row->add_child(UICore::button("افتح مركز الشخصيات", 19, "teal"));
    ghost->custom_minimum_size = teal->custom_minimum_size = vec2(0, 62);
    // Expand and fill on both buttons makes them share the row's spare width; their minimum size
    // fixes only the height.
    ghost->size_flags_horizontal = teal->size_flags_horizontal = SIZE_EXPAND_FILL;
    auto* off = col->add_child(UICore::button("مستعمل", 18, "ghost"));
    off->set_disabled(true);
    off->custom_minimum_size = vec2(0, 48);

    auto* scroll_box = col->add<ScrollContainer>();
    scroll = scroll_box;
    scroll_box->vertical = false;
    scroll_box->custom_minimum_size = vec2(0, 330);
    // Five cards of at least 170 with four gaps of 12 need 898 pixels, more than the 672-wide
    // sheet, so the row must overflow. The test relies on that to have 200 pixels to scroll.
    auto* cards = scroll_box->add_child(UICore::hbox(12));
    for (int i = 0; i < 5; ++i) {
      auto* card = cards->add_child(UICore::panel(Color(0.085f, 0.105f, 0.155f), 20, 1));
      card->custom_minimum_size = vec2(170, 0);
      auto* m = card->add<MarginContainer>();
      m->set_margins(10, 10, 10, 10);
      auto* c = m->add_child(UICore::vbox(6));
      if (i == 0) {
        portrait = c->add_child(UICore::portrait(game::Record{}, 150, 190, 0.3f));
      } else {
        auto* art = c->add_child(UICore::panel(Color(0.13f, 0.17f, 0.24f), 14));
        art->custom_minimum_size = vec2(0, 190);
        auto* glyph = art->add_child(UICore::label(i % 2 ? "◆" : "●", 46, UICore::VIOLET.lightened(0.35f), "black"));
        glyph->horizontal_alignment = TextAlign::Center;
        glyph->vertical_alignment = VAlign::Center;
      }
      auto* name = c->add_child(UICore::label_spaced("فيسكو", 22, UICore::WHITE, "bold"));
      name->horizontal_alignment = TextAlign::Center;
      c->add_child(UICore::button(i == 0 ? "شراء" : "استعمال", 18, i == 0 ? "primary" : "ghost"))->custom_minimum_size =
          vec2(0, 48);
    }
  }

  // Called from the constructor's body, when the RenderFixture base is already complete and root()
  // can be used. Filling the window gives the anchors below it the full 720 x 1280 to work from.
  Control* root_control() {
    auto* r = root()->add<Control>("ui");
    r->mouse_filter = MouseFilter::Pass;
    r->set_anchors_and_offsets_preset(Preset::FullRect);
    return r;
  }
};

}  // namespace

TEST_CASE("the sample screen renders: gold button, icons, clipped scrolling row, portrait, few draw calls") {
  SampleScreen s;
  s.draw(2);
  REQUIRE(s.app.save_png(binary_dir() + "/ui_sample_screen.png"));
  // The primary button's centre shows its gold fill (text aside).
  Rect2 play = s.play->global_rect();
  // Twelve pixels in from the left at half height keeps the sample clear of the corners and of the
  // short word in the middle. Layout coordinates serve directly as pixel coordinates here.
  Rgb gold = s.at(static_cast<int>(play.position.x + 12), static_cast<int>(play.position.y + play.size.y / 2));
  CHECK_MESSAGE(std::abs(gold.r - 250) <= 4, rgb_text(gold));
  CHECK(std::abs(gold.g - 199) <= 4);
  CHECK(std::abs(gold.b - 71) <= 4);
  // The portrait shows a figure: its centre column is not the card's backdrop colour.
  Rect2 pr = s.portrait->global_rect();
  // Counts bright pixels down the portrait's middle column. The card colour's largest channel is
  // about 40 of 255, so bare card never passes 150, while a figure must light more than 40 of
  // roughly 190 rows.
  int lit = 0;
  for (int y = static_cast<int>(pr.position.y); y < static_cast<int>(pr.end().y); ++y) {
    Rgb c = s.at(static_cast<int>(pr.position.x + pr.size.x / 2), y);
    if (c.luma() > 150) ++lit;
  }
  CHECK(lit > 40);
  // The screen holds far more than six controls, so this limit passes only if many of them share a
  // draw call.
  CHECK(s.app.ui_draw_calls() <= 6);

  // Scrolling moves the row; its clipped part stays inside the window.
  s.scroll->set_scroll(vec2(200, 0));
  s.draw(1);
  REQUIRE(s.app.save_png(binary_dir() + "/ui_sample_screen_scrolled.png"));
  // Read back after the draw, so an offset cut short during layout would show up as less than 200.
  CHECK(s.scroll->scroll().x == doctest::Approx(200.0f));
}
