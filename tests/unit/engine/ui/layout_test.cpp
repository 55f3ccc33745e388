/*
 * Checks how controls get their rectangles: from containers, anchors and offsets, safe areas,
 * minimum sizes and reading direction. Most cases build a small tree under a UiLayer, set flags
 * and sizes, call ui.layout(), then read positions; after changing a property they lay out again
 * before checking the new geometry. Two cases work differently: the edge fade is judged by
 * counting the quads that ui.build() puts in a draw list, and texture fitting is plain arithmetic
 * that needs no tree.
 */
#include <doctest/doctest.h>

#include <cstdlib>

#include "engine/core/files.h"

#include "engine/ui/button.h"
#include "engine/ui/containers.h"
#include "engine/ui/label.h"
#include "engine/ui/rects.h"
#include "engine/ui/ui_layer.h"

using namespace vr;

namespace {

// The interface fonts live in the source tree's fonts/.
const bool data_root_ready = [] {
  // Runs while this file's globals are initialised, ahead of the test bodies, so the data root is
  // set before a label or button needs a font. Without the variable the root is the working
  // directory, so the tests must then be started from the source tree.
  const char* src = std::getenv("VR_SOURCE_DIR");
  set_data_root(src ? src : ".");
  return true;
}();

// Gives the child nothing but a minimum size, so the numbers each case expects come from the
// container's own rules.
Control* sized(Node* parent, vec2 min) {
  auto* c = parent->add<Control>();
  c->custom_minimum_size = min;
  return c;
}

}  // namespace

TEST_CASE("a row places its children the separation apart and centres them across") {
  SceneTree tree;
  UiLayer ui(tree);
  auto* row = tree.root()->add<HBoxContainer>();
  row->separation = 10.0f;
  row->set_offsets(20, 30, 420, 130);
  Control* a = sized(row, vec2(50, 20));
  Control* b = sized(row, vec2(70, 40));
  Control* c = sized(row, vec2(30, 10));
  // Without this flag c would fill the row's height of 100 as a does. Shrunk to its minimum of 10
  // it sits at (100 - 10) / 2 = 45.
  c->size_flags_vertical = SIZE_SHRINK_CENTER;
  ui.layout();
  CHECK(a->global_position() == vec2(20, 30));
  // position() is relative to the row, so the row's own x of 20 does not appear: b starts at 50 +
  // 10 = 60 and c at 60 + 70 + 10 = 140.
  CHECK(b->position().x == doctest::Approx(60.0f));
  CHECK(c->position().x == doctest::Approx(140.0f));
  CHECK(a->size() == vec2(50, 100));  // fills across
  CHECK(c->position().y == doctest::Approx(45.0f));
  // Along the row the minimum is a sum with two gaps for three children, 170; across it is the
  // tallest child, 40.
  CHECK(row->minimum_size() == vec2(50 + 70 + 30 + 20, 40));
}

TEST_CASE("an expanding gap pushes the last child to the far edge; expanders share by ratio") {
  SceneTree tree;
  UiLayer ui(tree);
  auto* row = tree.root()->add<HBoxContainer>();
  row->separation = 8.0f;
  row->set_offsets(0, 0, 400, 50);
  Control* first = sized(row, vec2(60, 10));
  Control* gap = sized(row, vec2(0, 0));
  // The gap takes all that is left after the fixed children and two separations: 400 - 60 - 40 -
  // 16 = 284, so the last child starts at 60 + 8 + 284 + 8 = 360.
  gap->size_flags_horizontal = SIZE_EXPAND_FILL;
  Control* last = sized(row, vec2(40, 10));
  ui.layout();
  CHECK(first->position().x == 0.0f);
  CHECK(last->position().x + last->size().x == doctest::Approx(400.0f));

  auto* col = tree.root()->add<VBoxContainer>();
  col->separation = 0.0f;
  col->set_offsets(0, 0, 100, 300);
  Control* one = sized(col, vec2(0, 0));
  Control* two = sized(col, vec2(0, 0));
  Control* big = sized(col, vec2(0, 250));
  one->size_flags_vertical = two->size_flags_vertical = big->size_flags_vertical = SIZE_EXPAND_FILL;
  // The ratios are now 1 : 2 : 1, which would give big 300 / 4 = 75, below its minimum of 250. It
  // has to leave the sharing first, so that only the remaining 50 is divided between the other
  // two.
  two->stretch_ratio = 2.0f;
  ui.layout();
  // The big child keeps its minimum; the other two split the rest 1 : 2.
  CHECK(big->size().y == doctest::Approx(250.0f));
  CHECK(one->size().y == doctest::Approx(50.0f / 3.0f));
  CHECK(two->size().y == doctest::Approx(100.0f / 3.0f));

  auto* centred = tree.root()->add<HBoxContainer>();
  // Alignment only shows when no child expands, since an expander would use up the spare width:
  // (300 - 100) / 2 = 100.
  centred->alignment = BoxAlign::Center;
  centred->separation = 0.0f;
  centred->set_offsets(0, 0, 300, 20);
  Control* mid = sized(centred, vec2(100, 20));
  ui.layout();
  CHECK(mid->position().x == doctest::Approx(100.0f));
}

TEST_CASE("anchors keep a button the same distance above the bottom edge on any canvas height") {
  for (float height : {1280.0f, 1600.0f}) {
    SceneTree tree;
    UiLayer ui(tree);
    ui.set_canvas_size(vec2(720, height));
    auto* root = tree.root()->add<Control>();
    root->set_anchors_and_offsets_preset(Preset::FullRect);
    auto* b = root->add<Button>("افتح");
    // Both anchors of an axis are the same point, so the size comes from the offsets alone: 140 +
    // 140 wide, 330 - 268 = 62 high. Only the anchor point at the bottom moves with the canvas
    // height.
    b->set_anchors(0.5f, 1.0f, 0.5f, 1.0f);
    b->set_offsets(-140, -330, 140, -268);
    ui.layout();
    CAPTURE(height);
    CHECK(b->global_rect().position == vec2(220, height - 330));
    CHECK(b->size() == vec2(280, 62));
  }
}

TEST_CASE("a notch's safe area moves the interface in; a bleeding dimmer still covers the screen") {
  SceneTree tree;
  UiLayer ui(tree);
  ui.set_canvas_size(vec2(720, 1560));
  // The second value is the top inset and the fourth the bottom one, leaving the screen y from 90
  // to 1500, which is 1410 high.
  ui.set_safe_insets(vec4(0, 90, 0, 60));  // a notch above, a home bar below
  auto* screen = tree.root()->add<Control>();
  screen->set_anchors_and_offsets_preset(Preset::FullRect);
  auto* dim = screen->add<ColorRect>(Color(0, 0, 0, 0.5f));
  dim->set_anchors_and_offsets_preset(Preset::FullRect);
  dim->bleed = true;
  auto* top_strip = screen->add<ColorRect>();
  top_strip->set_anchors(0, 0, 1, 0);
  // Laid out inside the safe area the strip runs from y 90 to 290; bleeding carries its top up to
  // 0.
  top_strip->set_offsets(0, 0, 0, 200);
  top_strip->bleed = true;
  // The strip lies above the dimmer and also covers the point under the notch that is tested
  // below, so it must ignore input for the dimmer to be found there.
  top_strip->mouse_filter = MouseFilter::Ignore;
  auto* pause = screen->add<Button>("II");
  pause->set_anchors(1, 0, 1, 0);
  // Controls that do not bleed stay inside the safe area: y is 90 + 20 = 110 here, and 20 once the
  // insets are cleared.
  pause->set_offsets(-100, 20, -20, 100);
  auto* play = screen->add<Button>("العب");
  play->set_anchors(0.5f, 1, 0.5f, 1);
  play->set_offsets(-140, -120, 140, -40);
  ui.layout();
  CHECK(screen->global_rect().position == vec2(0, 90));
  CHECK(screen->size() == vec2(720, 1560 - 150));
  CHECK(pause->global_position() == vec2(620, 110));
  CHECK(play->global_rect().end().y == doctest::Approx(1560 - 60 - 40));
  CHECK(dim->global_position() == vec2(0, 0));
  CHECK(dim->size() == vec2(720, 1560));
  // Only the edge that met the safe area's goes on: the strip's lower edge stays.
  CHECK(top_strip->global_position() == vec2(0, 0));
  CHECK(top_strip->global_rect().end().y == doctest::Approx(290.0f));
  // Touches follow the drawn rectangles: under the notch the dimmer takes them.
  CHECK(ui.control_at(vec2(360, 30)) == dim);
  // A dimmer sliding in bleeds from where it is laid out and keeps its slide on top.
  dim->translation = vec2(0, 30);
  // If bleeding were judged from the shifted rectangle, the top edge at 90 + 30 = 120 would no
  // longer meet the safe area's edge and the dimmer would lose height.
  ui.layout();
  CHECK(dim->global_position() == vec2(0, 30));
  CHECK(dim->size() == vec2(720, 1560));
  dim->translation = vec2(0.0f);

  ui.set_safe_insets(vec4(0.0f));
  ui.layout();
  CHECK(pause->global_position() == vec2(620, 20));
  CHECK(dim->size() == vec2(720, 1560));
}

TEST_CASE("presets place a control at its minimum size and grow it from the anchored edge") {
  SceneTree tree;
  UiLayer ui(tree);
  auto* c = tree.root()->add<Control>();
  c->custom_minimum_size = vec2(56, 56);
  // No canvas size is set, so the expected values rest on the layer's default of 720 by 1280.
  c->set_anchors_and_offsets_preset(Preset::TopRight, 18);
  ui.layout();
  CHECK(c->global_rect().position == vec2(720 - 18 - 56, 18));
  // Offsets tighter than the minimum: the control grows away from its anchored edge.
  auto* d = tree.root()->add<Control>();
  d->custom_minimum_size = vec2(100, 40);
  d->set_anchors(1, 1, 1, 1);
  d->set_offsets(-10, -10, -10, -10);
  // Equal offsets make an empty rectangle at the point (710, 1270). The missing 100 by 40 is added
  // toward the left and top, so the corner lands on (610, 1230).
  d->grow_horizontal = d->grow_vertical = Grow::Begin;
  ui.layout();
  CHECK(d->global_rect().position == vec2(720 - 110, 1280 - 50));
}

TEST_CASE("margin, centre and panel containers inset and centre their children") {
  SceneTree tree;
  UiLayer ui(tree);
  auto* m = tree.root()->add<MarginContainer>();
  // The child fills what the margins leave: 300 - 36 = 264 wide and 200 - 30 = 170 high.
  m->set_margins(18, 16, 18, 14);
  m->set_offsets(0, 0, 300, 200);
  Control* inner = sized(m, vec2(10, 10));
  auto* center = tree.root()->add<CenterContainer>();
  // Unlike the margin container, this one leaves the child at its minimum: (300 - 100) / 2 = 100
  // and (200 - 50) / 2 = 75.
  center->set_offsets(0, 0, 300, 200);
  Control* dot = sized(center, vec2(100, 50));
  auto* panel = tree.root()->add<PanelContainer>();
  // The panel has no offsets, so its size comes from its content. Border and padding add up to 12
  // a side: 40 + 24 = 64 by 30 + 24 = 54.
  panel->style = std::make_shared<StyleBox>();
  panel->style->set_border_width_all(2);
  panel->style->padding = vec4(10);
  Control* content = sized(panel, vec2(40, 30));
  ui.layout();
  CHECK(inner->global_rect().position == vec2(18, 16));
  CHECK(inner->size() == vec2(264, 170));
  CHECK(dot->position() == vec2(100, 75));
  CHECK(panel->size() == vec2(64, 54));
  CHECK(content->position() == vec2(12, 12));
}

TEST_CASE("a scroll window fits its content across and scrolls along, clamped to the content") {
  SceneTree tree;
  UiLayer ui(tree);
  auto* scroll = tree.root()->add<ScrollContainer>();
  scroll->vertical = false;
  scroll->set_offsets(0, 0, 300, 200);
  auto* row = scroll->add<HBoxContainer>();
  row->separation = 12.0f;
  for (int i = 0; i < 4; ++i) sized(row, vec2(150, 100));
  ui.layout();
  // The scrolling axis asks for no room; otherwise the 636 wide content would force the window
  // open and leave nothing to scroll.
  CHECK(scroll->minimum_size().x == 0.0f);
  CHECK(row->size() == vec2(4 * 150 + 3 * 12, 200));
  CHECK(scroll->max_scroll() == vec2(636 - 300, 0));
  // Both axes are clamped: 1000 to the limit of 336, and 50 to 0 because the content exactly fits
  // the height.
  scroll->set_scroll(vec2(1000, 50));
  CHECK(scroll->scroll() == vec2(336, 0));
  ui.layout();
  CHECK(row->control_at(0)->global_position().x == doctest::Approx(-336.0f));
}

TEST_CASE("right to left, rows start at the right edge and a sideways scroll opens on the right end") {
  SceneTree tree;
  UiLayer ui(tree);
  auto* root = tree.root()->add<Control>();
  root->set_offsets(0, 0, 720, 1280);
  root->layout_direction = LayoutDirection::RightToLeft;
  struct Case {
    BoxAlign align;
    float first_x;  // where the 50-wide first child lands in a 400-wide row of 50 + 10 + 30
  };
  // Begin and End follow the reading direction. The children take 90 of the 400: Begin puts the
  // first against the right edge at 350, End packs them against the left so the first starts at 90
  // - 50 = 40, and Center leaves 155 on either side.
  for (const Case& c : {Case{BoxAlign::Begin, 350}, Case{BoxAlign::Center, 195}, Case{BoxAlign::End, 40}}) {
    auto* row = root->add<HBoxContainer>();
    row->separation = 10.0f;
    row->alignment = c.align;
    row->set_offsets(0, 0, 400, 50);
    Control* first = sized(row, vec2(50, 10));
    Control* second = sized(row, vec2(30, 10));
    ui.layout();
    CHECK(first->position().x == doctest::Approx(c.first_x));
    CHECK(second->position().x + 30.0f + 10.0f == doctest::Approx(first->position().x));
  }
  // A column below says nothing and inherits; one that says left to right is left alone.
  auto* ltr = root->add<HBoxContainer>();
  ltr->layout_direction = LayoutDirection::LeftToRight;
  ltr->set_offsets(0, 0, 400, 50);
  Control* plain = sized(ltr, vec2(50, 10));
  ui.layout();
  CHECK(plain->position().x == 0.0f);

  auto* scroll = root->add<ScrollContainer>();
  scroll->vertical = false;
  scroll->set_offsets(0, 0, 300, 200);
  auto* cards = scroll->add<HBoxContainer>();
  cards->separation = 12.0f;
  for (int i = 0; i < 4; ++i) sized(cards, vec2(150, 100));
  ui.layout();
  CHECK(scroll->scroll().x == doctest::Approx(336.0f));  // showing the right end
  CHECK(cards->control_at(0)->global_rect().end().x == doctest::Approx(300.0f));
  // Scrolled toward the left, then the row grows (cards rebuilt): the view keeps its
  // distance from the right end.
  scroll->set_scroll(vec2(236, 0));
  // The view was 336 - 236 = 100 short of the right end. A fifth card adds 150 + 12 = 162, so the
  // limit becomes 498 and the scroll 398.
  sized(cards, vec2(150, 100));
  ui.layout();
  CHECK(scroll->scroll().x == doctest::Approx(336.0f + 162.0f - 100.0f));
}

TEST_CASE("a scroll fades only the edges beyond which content is hidden") {
  SceneTree tree;
  UiLayer ui(tree);
  auto* scroll = tree.root()->add<ScrollContainer>();
  scroll->horizontal = false;
  scroll->set_offsets(0, 0, 300, 200);
  scroll->edge_fade = 40.0f;
  auto* rows = scroll->add<VBoxContainer>();
  for (int i = 0; i < 5; ++i) sized(rows, vec2(10, 100));
  CanvasDrawList list;
  ui.build(list);
  // Counts the quads of the same tree with the fade switched off, so the checks need not know how
  // many it draws otherwise. The fade is put back before returning because the later builds depend
  // on it.
  const size_t bare = [&] {
    CanvasDrawList l;
    scroll->edge_fade = 0.0f;
    ui.build(l);
    scroll->edge_fade = 40.0f;
    return l.quad_count();
  }();
  CHECK(list.quad_count() == bare + 1);  // at the top: the bottom edge only
  scroll->set_scroll(vec2(0, 100));
  // Building into the same list starts it afresh; if quads piled up, the count could not come to
  // bare + 2.
  ui.build(list);
  CHECK(list.quad_count() == bare + 2);  // in the middle: both
  scroll->set_scroll(vec2(0, 1000));
  ui.build(list);
  CHECK(list.quad_count() == bare + 1);  // at the end: the top edge only
}

TEST_CASE("texture fitting keeps the aspect: centred shows all, covered crops the overflow") {
  vec2 pos, size, uv0, uv1;
  // The smaller of the two scales wins: 180 / 100 = 1.8 against 230 / 200 = 1.15, giving 115 by
  // 230 with (180 - 115) / 2 = 32.5 to spare on the left.
  TextureRect::fit(StretchMode::KeepAspectCentered, vec2(100, 200), vec2(0, 0), vec2(180, 230), pos, size, uv0, uv1);
  CHECK(size == vec2(115, 230));
  CHECK(pos.x == doctest::Approx(32.5f));
  TextureRect::fit(StretchMode::KeepAspectCovered, vec2(192, 288), vec2(10, 10), vec2(200, 176), pos, size, uv0, uv1);
  CHECK(pos == vec2(10, 10));
  CHECK(size == vec2(200, 176));
  CHECK(uv0.x == 0.0f);
  // The larger scale wins here, 200 / 192, which makes the image 300 high. Only 176 / 300, about
  // 0.587, of it shows, and the crop is equal above and below.
  CHECK(uv1.y - uv0.y == doctest::Approx((192.0f / 288.0f) / (200.0f / 176.0f)));
  CHECK(uv0.y == doctest::Approx(1.0f - uv1.y));
}

TEST_CASE("a wrapped label takes its final height in the first layout") {
  SceneTree tree;
  UiLayer ui(tree);
  auto* col = tree.root()->add<VBoxContainer>();
  // Only the width is given. The text's height depends on how it wraps at 200, so a single layout
  // has to settle width before height.
  col->set_offsets(0, 0, 200, 0);
  auto* text = col->add<Label>("مرحبا مرحبا مرحبا مرحبا مرحبا مرحبا");
  text->font_size = 20;
  text->autowrap = true;
  auto* below = col->add<Control>();
  ui.layout();
  FontPtr f = text->effective_font();
  float line = f->line_height(20);
  size_t lines = wrap_lines(*f, text->text(), 20, 200).size();
  // With one line the height check would also hold for a label that never wrapped.
  REQUIRE(lines >= 2);
  CHECK(text->size().y == doctest::Approx(line * static_cast<float>(lines)));
  CHECK(below->position().y == doctest::Approx(text->size().y + col->separation));
}
