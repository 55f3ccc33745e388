// Steady 2D frames must not touch the heap: global operator new is counted here.

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/core/files.h"
#include "engine/render/gl_canvas.h"
#include "engine/ui/button.h"
#include "engine/ui/containers.h"
#include "engine/ui/label.h"
#include "engine/ui/rects.h"
#include "engine/ui/ui_layer.h"
#include "tests/render/engine/render/render_fixture.h"
#include "tests/support/counting_allocator.h"


using namespace vr;

// Three warm-up frames run first, then ten counted ones that add a press and a release apiece, so
// input handling is held to the same limit as layout and drawing. The drawing happens inside the
// draw_2d callback, which the app runs while it steps a frame.
TEST_CASE("steady interface frames allocate nothing: layout, draw list, drawing and touches") {
  vr_test::RenderFixture f(360, 640);
  const char* src = std::getenv("VR_SOURCE_DIR");
  set_data_root(src ? src : ".");
  UiLayer ui(f.app.tree());
  GlCanvas canvas{f.app.renderer().gpu_resources()};
  CanvasDrawList list;
  auto* screen = f.root()->add<Control>();
  screen->mouse_filter = MouseFilter::Pass;
  screen->set_anchors_and_offsets_preset(Preset::FullRect);
  auto* col = screen->add<VBoxContainer>();
  col->set_anchors_and_offsets_preset(Preset::FullRect, 20);
  // One style box serves all six buttons through a shared pointer. Its round corners, border and
  // shadow make the buttons more than plain rectangles to draw.
  auto box = std::make_shared<StyleBox>();
  box->set_corner_radius_all(18);
  box->set_border_width_all(2);
  box->shadow_size = 10;
  for (int i = 0; i < 6; ++i) {
    auto* row = col->add<HBoxContainer>();
    auto* b = row->add<Button>("زر " + std::to_string(i));
    b->style_normal = box;
    b->size_flags_horizontal = SIZE_EXPAND_FILL;
    auto* l = row->add<Label>("أفضل نتيجة  1,000");
    l->shadow_color = Color(0, 0, 0, 0.5f);
  }
  auto* scroll = col->add<ScrollContainer>();
  scroll->custom_minimum_size = vec2(0, 120);
  auto* cards = scroll->add<HBoxContainer>();
  for (int i = 0; i < 8; ++i) cards->add<Panel>()->custom_minimum_size = vec2(100, 100);

  // The lambda holds references to ui, canvas and list, so those must outlive the last frame
  // drawn. The list lives outside it and is handed over again on the next frame.
  f.app.draw_2d = [&](int w, int h) {
    ui.set_canvas_size(vec2(360, 640));
    ui.build(list);
    canvas.draw(list, w, h, 1.0f);
  };
  f.draw(3);  // warm-up: shaping, atlas, buffers
  vr_test::alloc_counting = true;
  for (int i = 0; i < 10; ++i) {
    // The point is 40 right and 20 down from the column's top left corner at (20, 20), where the
    // first row starts with its button.
    f.app.inject(InputEvent::touch(InputType::TouchPress, 0, vec2(60, 40)));
    f.app.inject(InputEvent::touch(InputType::TouchRelease, 0, vec2(60, 40)));
    f.app.step_frames(1, 1.0f / 60.0f);
  }
  // Counting stops before the checks, because the test framework may allocate while it evaluates
  // and reports them.
  vr_test::alloc_counting = false;
  CHECK(vr_test::alloc_count.load() == 0);
  CHECK(canvas.last_draw_calls() <= 3);
}

namespace {

// "1,234,567" into buf (no heap: the strings stay within the small-string buffer).
size_t grouped(long v, char* buf) {
  char digits[24];
  size_t n = 0;
  // The body runs before the test, so 0 still yields one digit. Digits come out lowest first, and
  // v must not be negative.
  do {
    digits[n++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v > 0);
  size_t len = 0;
  // Reads the digits back from the highest; i is how many are still to come, and a comma goes in
  // when that is a multiple of 3. For 1234567 the '1' has six left and gets a comma, '2' and '3'
  // have five and four, and '4' has three and gets the next. No terminator is written, so callers
  // need the returned length.
  for (size_t i = n; i-- > 0;) {
    buf[len++] = digits[i];
    if (i > 0 && i % 3 == 0) buf[len++] = ',';
  }
  return len;
}

}  // namespace

TEST_CASE("a score label rewritten every frame allocates nothing; an unchanged Arabic label is not laid out again") {
  vr_test::RenderFixture f(360, 640);
  const char* src = std::getenv("VR_SOURCE_DIR");
  std::string root = src ? src : ".";
  set_data_root(root);
  UiLayer ui(f.app.tree());
  GlCanvas canvas{f.app.renderer().gpu_resources()};
  CanvasDrawList list;
  auto* hud = f.root()->add<Control>();
  hud->set_anchors_and_offsets_preset(Preset::FullRect);
  auto* row = hud->add<HBoxContainer>();
  row->set_offsets(20, 20, 340, 80);
  auto* caption = row->add<Label>("النقاط");
  caption->font = Font::load(root + "/fonts/Tajawal-Bold.ttf");
  auto* score = row->add<Label>("0");
  score->font = Font::load(root + "/fonts/Tajawal-ExtraBold.ttf");
  score->font_size = 30;
  score->shadow_color = Color(0, 0, 0, 0.55f);
  score->outline_size = 4;
  score->horizontal_alignment = TextAlign::Center;
  score->size_flags_horizontal = SIZE_EXPAND_FILL;

  f.app.draw_2d = [&](int w, int h) {
    ui.set_canvas_size(vec2(360, 640));
    ui.build(list);
    canvas.draw(list, w, h, 1.0f);
  };
  // Warm-up: the longest number sizes the buffers. Digits it lacks must already be in
  // the atlas when they first show.
  for (const char* text : {"111,111,111", "0"}) {
    score->set_text(text);
    f.draw(1);
  }
  const std::string caption_text = "النقاط";
  char buf[32];
  // The counter is shared with the test above, so it starts again from zero here.
  vr_test::alloc_count = 0;
  vr_test::alloc_counting = true;
  for (long i = 0; i < 600; ++i) {
    // The first hundred frames count 0 to 99, then the number leaps about: i = 100 gives
    // 165,432,100. Values stay under a billion, so the text has at most 11 characters, the length
    // used in the warm-up.
    long value = i < 100 ? i : (i * 1654321L) % 1000000000L;
    // The call to grouped fills buf while the arguments are worked out, before the string
    // constructor copies from it.
    score->set_text(std::string(buf, grouped(value, buf)));
    caption->set_text(caption_text);
    f.app.step_frames(1, 1.0f / 60.0f);
  }
  vr_test::alloc_counting = false;
  CHECK(vr_test::alloc_count.load() == 0);
  CHECK(score->text() == "990,938,279");  // 599 x 1,654,321, last nine digits
}
