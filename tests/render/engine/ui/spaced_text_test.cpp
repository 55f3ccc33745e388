#include <cstdlib>

#include "engine/core/files.h"
#include "engine/render/gl_canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_layer.h"
#include "tests/render/engine/render/render_fixture.h"
#include "tests/support/test_support.h"

using namespace vr;
using namespace vr_test;

namespace {

// Stretches of ink along a row band, read as runs of columns holding any bright pixel.
int ink_runs(RenderFixture& f, int x0, int x1, int y0, int y1) {
  int runs = 0;
  bool in_ink = false;
  for (int x = x0; x < x1; ++x) {
    bool ink = false;
    for (int y = y0; y < y1 && !ink; ++y) ink = f.at(x, y).r > 128;
    if (ink && !in_ink) ++runs;
    in_ink = ink;
  }
  return runs;
}

}  // namespace

TEST_CASE("spaced Arabic stays joined: spacing separates only the letters that do not join") {
  RenderFixture f(420, 200);
  const char* src = std::getenv("VR_SOURCE_DIR");
  set_data_root(src ? src : ".");
  f.app.clear_color = Color(0, 0, 0, 1);
  UiLayer ui(f.app.tree());
  GlCanvas canvas{f.app.renderer().gpu_resources()};
  CanvasDrawList list;
  ui.set_canvas_size(vec2(420, 200));
  f.app.draw_2d = [&](int w, int h) {
    ui.build(list);
    canvas.draw(list, w, h, 1.0f);
  };
  auto* screen = f.root()->add<Control>("screen");
  screen->set_anchors_and_offsets_preset(Preset::FullRect);
  FontPtr plain = Font::load(data_path("fonts/Tajawal-Bold.ttf"));
  // "القطارات" alone: its joined stretch (ل ق ط ا) must stay one stroke however wide the
  // spacing, while the letters after a non-joining one move apart.
  const char* word = "القطارات";
  auto* before = screen->add<Label>(word);
  before->font = plain;
  before->font_size = 56;
  before->set_offsets(10, 10, 410, 90);
  before->horizontal_alignment = TextAlign::Center;
  auto* after = screen->add<Label>(word);
  after->font = plain->with_spacing(14.0f);
  after->font_size = 56;
  after->set_offsets(10, 110, 410, 190);
  after->horizontal_alignment = TextAlign::Center;
  f.draw();
  REQUIRE(f.app.save_png(binary_dir() + "/ui_spaced_arabic.png"));
  int runs_before = ink_runs(f, 0, 420, 10, 90);
  int runs_after = ink_runs(f, 0, 420, 110, 190);
  CAPTURE(runs_before);
  CAPTURE(runs_after);
  // ا | ل ق ط ا | ر | ا | ت: the breaks after non-joining letters open, the joined
  // stroke stays whole (spacing after every glyph would cut it into four).
  CHECK(runs_after == 5);
  CHECK(runs_before <= runs_after);
}
