/*
 * Draws small interface scenes and 3D labels into a window, then reads pixels back and compares
 * colours, counts and draw calls with what the layout should give. For the 2D cases a fixture
 * joins the steps: stepping the app calls its draw_2d callback, which builds the draw list from
 * the node tree and passes it to the canvas. A test therefore adds or changes nodes first, draws
 * next and reads pixels last, since a pixel shows the latest frame drawn. The 2D canvas and the 3D
 * labels take their glyphs from one shared atlas, so some cases change a text after a first frame
 * to check that late glyphs arrive.
 */
#include <cstdlib>

#include "engine/core/files.h"
#include "engine/render/gl_canvas.h"
#include "engine/render/label3d.h"
#include "engine/text/glyph_atlas.h"
#include "engine/ui/button.h"
#include "engine/ui/containers.h"
#include "engine/ui/label.h"
#include "engine/ui/rects.h"
#include "engine/ui/ui_layer.h"
#include "tests/render/engine/render/render_fixture.h"
#include "tests/support/test_support.h"

using namespace vr;
using namespace vr_test;

namespace {

// A window whose canvas is the whole window at scale 1, with the 2D layer drawn on top.
struct UiFixture : RenderFixture {
  // These initialisers use app, which belongs to the base class and so is already constructed when
  // they run.
  UiLayer ui{app.tree()};
  GlCanvas canvas{app.renderer().gpu_resources()};
  CanvasDrawList list;
  Control* screen;

  UiFixture(int w, int h) : RenderFixture(w, h) {
    const char* src = std::getenv("VR_SOURCE_DIR");
    set_data_root(src ? src : ".");
    app.clear_color = Color(0, 0, 0, 1);
    ui.set_canvas_size(vec2(static_cast<float>(w), static_cast<float>(h)));
    // The callback keeps the fixture's address, so the fixture must stay where it is while frames
    // are drawn.
    app.draw_2d = [this](int fw, int fh) {
      ui.build(list);
      canvas.draw(list, fw, fh, 1.0f);
    };
    screen = root()->add<Control>("screen");
    screen->set_anchors_and_offsets_preset(Preset::FullRect);
  }
};

StyleBoxPtr box(Color fill, float radius, float border, Color border_color) {
  auto s = std::make_shared<StyleBox>();
  s->fill = fill;
  s->set_corner_radius_all(radius);
  s->set_border_width_all(border);
  s->border_color = border_color;
  return s;
}

// The tolerance applies to each channel by itself, in steps of 0 to 255, and leaves room for
// rounding in the blend and the read-back.
bool near(const Rgb& c, int r, int g, int b, int tol = 3) {
  return std::abs(c.r - r) <= tol && std::abs(c.g - g) <= tol && std::abs(c.b - b) <= tol;
}

}  // namespace

// Expected bytes are the colour times 255: 0.2, 0.4 and 0.8 become 51, 102 and 204.
TEST_CASE("style boxes: fill, round corners, borders only when wider than 0, soft shadow") {
  UiFixture f(200, 200);
  auto* bordered = f.screen->add<Panel>();
  bordered->style = box(Color(0.2f, 0.4f, 0.8f), 20, 4, Color(1, 1, 1, 1));
  bordered->set_offsets(10, 10, 90, 90);
  auto* plain = f.screen->add<Panel>();
  plain->style = box(Color(0.2f, 0.4f, 0.8f), 20, 0, Color(1, 0, 0, 1));
  plain->set_offsets(110, 10, 190, 90);
  auto* shadowed = f.screen->add<Panel>();
  shadowed->style = box(Color(1, 1, 1), 0, 0, Color());
  shadowed->style->shadow_color = Color(1, 1, 1, 0.8f);
  shadowed->style->shadow_size = 10;
  shadowed->set_offsets(60, 120, 140, 160);
  f.draw();

  CHECK_MESSAGE(near(f.at(50, 50), 51, 102, 204), rgb_text(f.at(50, 50)));
  CHECK_MESSAGE(near(f.at(50, 11), 255, 255, 255), rgb_text(f.at(50, 11)));  // top border
  // The corner's circle is centred at (30, 30) with radius 20. The middle of this pixel is about
  // 24.7 away from there, so the background shows.
  CHECK(f.at(12, 12).luma() < 30);  // outside the rounded corner
  // A border colour without a width draws nothing: the edge is fill.
  CHECK_MESSAGE(near(f.at(150, 11), 51, 102, 204), rgb_text(f.at(150, 11)));
  CHECK(f.at(112, 12).luma() < 30);
  // Anti-aliased edge: a pixel on the curve is part fill, part background.
  Rgb edge = f.at(112, 20);
  // This pixel's middle lies about 19.9 from the corner centre (130, 30), just within the radius
  // of 20, so the curve passes through the pixel. The lower bound rules out bare background and
  // the upper one full fill.
  CHECK_MESSAGE(edge.luma() > 40, rgb_text(edge));
  CHECK(edge.luma() < 330);
  // The shadow fades out past the box edge.
  int near_edge = f.at(100, 162).luma(), further = f.at(100, 167).luma();
  // The box ends at y = 160 and its shadow is 10 wide, so rows 162 and 167 both lie in the shadow,
  // while row 175 below is beyond it and must be black.
  CHECK(near_edge > further);
  CHECK(further > 0);
  CHECK(f.at(100, 175).luma() == 0);
}

TEST_CASE("labels draw text with an outline; the whole screen takes few draw calls") {
  UiFixture f(300, 200);
  auto* panel = f.screen->add<Panel>();
  panel->style = box(Color(0.1f, 0.1f, 0.1f), 12, 1, Color(1, 1, 1, 0.2f));
  panel->set_offsets(0, 0, 300, 200);
  auto* title = f.screen->add<Label>("افتح");
  title->font = Font::load(data_path("fonts/Tajawal-ExtraBold.ttf"));
  title->font_size = 80;
  title->font_color = Color(1, 1, 1);
  title->outline_size = 6;
  title->outline_color = Color(1, 0, 0);
  title->set_offsets(20, 20, 280, 140);
  title->horizontal_alignment = TextAlign::Center;
  for (int i = 0; i < 5; ++i) {
    auto* small = f.screen->add<Label>("نص " + std::to_string(i));
    small->font_size = 14;
    small->set_offsets(10 + 55.0f * i, 160, 60 + 55.0f * i, 190);
  }
  f.draw();
  int white = 0, red = 0;
  for (int y = 20; y < 140; ++y)
    for (int x = 20; x < 280; ++x) {
      Rgb c = f.at(x, y);
      // Needing both red and green high picks the white letters. The outline has red alone, so it
      // falls to the second count.
      if (c.r > 240 && c.g > 240) ++white;
      if (c.r > 200 && c.g < 40) ++red;
    }
  CHECK(white > 400);
  CHECK(red > 200);
  // The panel, the big outlined title and five small labels must all share one batch.
  CHECK(f.canvas.last_draw_calls() == 1);
  REQUIRE(f.app.save_png(binary_dir() + "/ui_canvas_text.png"));

  // Glyphs first seen in a later frame reach the GPU too.
  title->set_text("QZ");
  f.draw();
  // White is counted again over the title's area. The old word is gone by now, so the count comes
  // from the two new letters.
  int fresh = 0;
  for (int y = 20; y < 140; ++y)
    for (int x = 20; x < 280; ++x) fresh += f.at(x, y).r > 240 && f.at(x, y).g > 240 ? 1 : 0;
  CHECK(fresh > 300);
}

TEST_CASE("images draw in their own batch, and a scroll window clips what lies outside") {
  UiFixture f(200, 200);
  Image img(2, 2, Color(0, 1, 0));
  auto tex = Texture::from_image(img);
  auto* pic = f.screen->add<TextureRect>();
  pic->texture = tex;
  pic->stretch = StretchMode::Scale;
  pic->set_offsets(0, 0, 50, 50);
  auto* scroll = f.screen->add<ScrollContainer>();
  scroll->vertical = false;
  scroll->set_offsets(100, 0, 150, 50);
  auto* wide = scroll->add<ColorRect>(Color(1, 0, 0));
  // The strip is 400 wide in a window 50 wide, so most of it lies outside and has to be clipped.
  wide->custom_minimum_size = vec2(400, 50);
  f.draw();
  CHECK(near(f.at(25, 25), 0, 255, 0));
  CHECK(near(f.at(125, 25), 255, 0, 0));
  // x = 160 is 10 past the window's right edge at 150, where the strip would still show if it were
  // not clipped. The check at x = 90 covers the gap on the window's left.
  CHECK(f.at(160, 25).luma() == 0);
  CHECK(f.at(90, 25).luma() == 0);
}

namespace {

// A yellow 3D label 3 m in front of the camera, over a plain backdrop.
Label3D* add_label(RenderFixture& f, const char* text, Color backdrop, int outline, Color outline_color) {
  const char* src = std::getenv("VR_SOURCE_DIR");
  set_data_root(src ? src : ".");
  f.plain_environment(backdrop);
  f.camera(vec3(0, 0, 3), vec3(0, 0, 0), 40.0f);
  auto* label = f.root()->add<Label3D>(text);
  label->set_font_size(64);
  label->set_pixel_size(0.01f);
  label->set_color(Color(1, 1, 0));
  label->set_outline(outline, outline_color);
  return label;
}

}  // namespace

TEST_CASE("a 3D label shows its text from the front only and hides behind geometry") {
  RenderFixture f(200, 100);
  Label3D* label = add_label(f, "VESKO", Color(0, 0, 0, 1), 4, Color(0, 0, 1));
  CHECK(label->world_size().x > 1.0f);
  f.draw();
  // Counts over the whole 200 by 100 window, reading the pixels anew on each call, so the same
  // lambda serves after later draws.
  auto count = [&](auto pred) {
    int n = 0;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 200; ++x) n += pred(f.at(x, y)) ? 1 : 0;
    return n;
  };
  // The letters are yellow and the outline blue, so the two tests pick separate pixels. Blended
  // edges can fall in neither.
  int yellow = count([](const Rgb& c) { return c.r > 200 && c.g > 200 && c.b < 60; });
  int blue = count([](const Rgb& c) { return c.b > 150 && c.r < 60; });
  CHECK(yellow > 150);
  CHECK(blue > 50);
  REQUIRE(f.app.save_png(binary_dir() + "/ui_label3d.png"));

  // Glyphs new to the atlas after its first upload reach the one GPU copy the labels and
  // the canvas share.
  const size_t glyphs = GlyphAtlas::instance().glyph_count();
  label->set_text("JQXZ");
  f.draw();
  // Without new glyphs in the atlas, the pixel count after this would say nothing about a second
  // upload, so the test stops here if none were added.
  REQUIRE(GlyphAtlas::instance().glyph_count() > glyphs);
  CHECK(count([](const Rgb& c) { return c.r > 200 && c.g > 200 && c.b < 60; }) > 150);
  label->set_text("VESKO");

  label->set_rotation(vec3(0, PI, 0));  // seen from behind
  f.draw();
  // The backdrop is black and the label is the only thing in view, so one bright pixel would mean
  // that its back is drawn.
  CHECK(count([](const Rgb& c) { return c.luma() > 60; }) == 0);

  label->set_rotation(vec3(0));
  // The box spans z = 0.45 to 0.55, between the camera at z = 3 and the label at z = 0, and is
  // grey so that it cannot be counted as yellow.
  f.mesh(make_box_mesh(vec3(4, 2, 0.1f)), unshaded(Color(0.2f, 0.2f, 0.2f)), vec3(0, 0, 0.5f));
  f.draw();
  CHECK(count([](const Rgb& c) { return c.r > 200 && c.g > 200 && c.b < 60; }) == 0);
}

TEST_CASE("a 3D label's wide outline leaves the rest of its glyph quads clear") {
  // The hall's signs: a thick outline, larger than the distance field reaches.
  RenderFixture f(200, 100);
  add_label(f, "كراج", Color(1, 1, 1, 1), 18, Color(0, 0, 0, 0.9f));
  f.draw();
  // Between white and the outline's black: only the thin rim of the outline, never the
  // flat grey of a quad's whole margin.
  int grey = 0, dark = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 200; ++x) {
      const Rgb c = f.at(x, y);
      // Red close to blue keeps white, grey and black but leaves out the yellow letters, so only
      // the outline and the backdrop are judged.
      const bool neutral = std::abs(c.r - c.b) < 30;
      dark += neutral && c.luma() < 400;
      grey += neutral && c.luma() > 500 && c.luma() < 700;
    }
  REQUIRE(f.app.save_png(binary_dir() + "/ui_label3d_outline.png"));
  CHECK(dark > 300);
  // Grey must stay under a quarter of dark: with 400 dark pixels, 99 grey ones pass and 100 fail.
  CHECK_MESSAGE(grey * 4 < dark, grey);
}

TEST_CASE("a button under a resting mouse is drawn with its hover style") {
  UiFixture f(200, 200);
  auto* b = f.screen->add<Button>();
  b->style_normal = box(Color(0.2f, 0.2f, 0.2f), 8, 0, Color());
  b->style_hover = box(Color(0.2f, 0.6f, 0.2f), 8, 0, Color());
  b->set_offsets(20, 20, 180, 80);
  f.draw();
  CHECK_MESSAGE(near(f.at(100, 50), 51, 51, 51), rgb_text(f.at(100, 50)));
  // The move is only queued here; the next draw steps the app, and its picture shows the new
  // style. The green channel tells the styles apart: 0.2 gives 51 and 0.6 gives 153.
  f.app.inject(InputEvent::pointer_move(vec2(100, 50)));
  f.draw();
  CHECK_MESSAGE(near(f.at(100, 50), 51, 153, 51), rgb_text(f.at(100, 50)));
  f.app.inject(InputEvent::pointer_move(vec2(100, 150)));
  f.draw();
  CHECK_MESSAGE(near(f.at(100, 50), 51, 51, 51), rgb_text(f.at(100, 50)));
}
