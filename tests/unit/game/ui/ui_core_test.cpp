/*
 * Checks the widget factories and drawn icons of UICore by building each one directly and reading
 * back its fields, pixels or draw-list vertices, without a lobby or any input. The data root is
 * set while the program starts, because the fonts come from files. Three small helpers serve the
 * colour and icon checks: one compares colours, one rounds them to 8 bits and one measures a row
 * of pixels. The last two tests look into portraits, which are small 3D scenes inside an
 * off-screen view, and find their parts by node name.
 */
#include <doctest/doctest.h>

#include <cstdlib>

#include "engine/core/files.h"
#include "engine/render/camera.h"
#include "engine/render/environment.h"
#include "engine/render/canvas_list.h"
#include "engine/render/light.h"
#include "engine/render/sub_viewport.h"
#include "engine/render/visual_instance.h"
#include "game/ui/ui_core.h"

using namespace vr;
using game::UICore;

namespace {

// The lambda runs during static initialisation, before any test body here asks for a font. Without
// VR_SOURCE_DIR the current directory is used, so the tests then have to be started from the
// source root. The returned value only gives the constant something to hold.
const bool data_root_ready = [] {
  const char* src = std::getenv("VR_SOURCE_DIR");
  set_data_root(src ? src : ".");
  return true;
}();

// The default tolerance is a little over half of one 8-bit step: it forgives rounding but not a
// channel that is a whole step (1/255) off.
bool same(Color a, Color b, float tol = 0.6f / 255.0f) {
  return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol &&
         std::abs(a.a - b.a) <= tol;
}

// Snaps a colour to the 8 bits an image stores.
Color bytes(Color c) {
  // For example, 0.42 * 255 = 107.1 is rounded to 107, which gives back 0.4196. Clamping first
  // keeps values outside 0..1 within what a byte can hold.
  auto q = [](float v) { return std::round(std::clamp(v, 0.0f, 1.0f) * 255.0f) / 255.0f; };
  return Color(q(c.r), q(c.g), q(c.b), q(c.a));
}

// The x range of opaque pixels in one row of an icon.
std::pair<int, int> row_span(const Image& img, int y) {
  // -1 marks a row with no opaque pixel, so an empty row gives {-1, -1}. Only the two ends are
  // recorded, and a gap between them goes unnoticed.
  int lo = -1, hi = -1;
  for (int x = 0; x < img.width(); ++x)
    if (img.get_pixel(x, y).a > 0.0f) {
      if (lo < 0) lo = x;
      hi = x;
    }
  return {lo, hi};
}

}  // namespace

TEST_CASE("caches: one texture per icon, one font per kind, unknown kinds are the regular font") {
  // These compare identity and not content: two calls must hand back the same texture, not two
  // equal ones.
  CHECK(UICore::icon_coin() == UICore::icon_coin());
  CHECK(UICore::icon_chest() == UICore::icon_chest());
  CHECK(UICore::icon_coin() != UICore::icon_diamond());
  CHECK(UICore::icon_diamond()->width() == 64);
  CHECK(UICore::font("nonsense") == UICore::font("regular"));
  CHECK(UICore::font() == UICore::font("regular"));
  CHECK(UICore::font("bold") != UICore::font("regular"));
  CHECK(UICore::font("black") == UICore::font("black"));
  // Stops here if the font did not load, because the next line takes its first face.
  REQUIRE(UICore::font("black")->valid());
  CHECK(UICore::font("black")->faces()[0]->path().find("Tajawal-ExtraBold.ttf") != std::string::npos);
}

TEST_CASE("the coin icon: shaded face, rim, outer ring, transparent outside") {
  Image coin = UICore::draw_coin();
  // Distances are measured from (31.5, 31.5), the middle of a 64-pixel icon. This pixel is about
  // 27.5 away and lies in the outer ring; the one at row 8 is about 23.5 away and lies in the rim.
  CHECK(same(coin.get_pixel(32, 4), bytes(Color(0.62f, 0.42f, 0.08f))));
  CHECK(same(coin.get_pixel(32, 8), bytes(Color(0.8f, 0.55f, 0.12f))));
  CHECK(coin.get_pixel(0, 0).a == 0.0f);
  // Next to the centre the face is almost its full colour.
  float d = std::hypot(0.5f, 0.5f), s = 1.0f - 0.35f * d / 27.0f;
  // Here d is about 0.71, so s = 1 - 0.35 * 0.71 / 27, or about 0.991. The face is darkened by
  // less than one percent at this point.
  CHECK(same(coin.get_pixel(32, 32), bytes(Color(s, 0.8f * s, 0.22f * s))));
  CHECK(coin.get_pixel(32, 2).a == 0.0f);  // d = 29.5
}

TEST_CASE("the diamond icon: a rhombus 52 wide and 60 tall, pale at the centre") {
  Image dia = UICore::draw_diamond();
  // Both ends are included: 57 - 6 + 1 = 52 pixels.
  CHECK(row_span(dia, 31) == std::make_pair(6, 57));
  int top = -1, bottom = -1;
  for (int y = 0; y < 64; ++y)
    if (dia.get_pixel(32, y).a > 0.0f) {
      if (top < 0) top = y;
      bottom = y;
    }
  // Column 32 is half a pixel off the axis. With half-axes of 26 and 30 the rhombus reaches 30 *
  // (1 - 0.5 / 26) = 29.4 from the centre there, so rows 3 to 60 are filled, 58 of the 60.
  CHECK(top == 3);
  CHECK(bottom == 60);
  Color c = dia.get_pixel(31, 31);
  CHECK(c.r > 0.68f);
  CHECK(c.b > 0.97f);
  CHECK(dia.get_pixel(32, 32).a == 1.0f);
}

TEST_CASE("the chest icon: lid rows narrowing away from row 17, body, strap and lock") {
  Image chest = UICore::draw_chest();
  // Row 17 is the widest with 48 pixels. Row 10 has 30 and row 23 has 34, and all three are
  // centred on 31.5.
  CHECK(row_span(chest, 10) == std::make_pair(17, 46));
  CHECK(row_span(chest, 17) == std::make_pair(8, 55));
  CHECK(row_span(chest, 23) == std::make_pair(15, 48));
  // Row 9 lies just above the lid and row 54 below the body. Both must be empty.
  CHECK(row_span(chest, 9).first == -1);
  CHECK(row_span(chest, 54).first == -1);
  CHECK(same(chest.get_pixel(10, 17), bytes(Color(0.58f, 0.41f, 0.18f))));
  CHECK(same(chest.get_pixel(10, 30), bytes(Color(0.42f, 0.29f, 0.12f))));
  // The same colour is expected at (28, 12) in the lid and at (35, 50) in the body, with the
  // brighter lock between them.
  CHECK(same(chest.get_pixel(28, 12), bytes(Color(0.95f, 0.78f, 0.3f))));
  CHECK(same(chest.get_pixel(26, 34), bytes(Color(0.98f, 0.84f, 0.42f))));
  CHECK(same(chest.get_pixel(35, 50), bytes(Color(0.95f, 0.78f, 0.3f))));
}

TEST_CASE("buttons: the kind picks fill, text and border; each state has its own box") {
  struct Case {
    const char* kind;
    Color fill, text, border;
  };
  // The last two rows expect the same look, since an empty kind and an unknown one both fall back
  // to the plain panel button. Only the primary kind has a border colour of its own.
  const Case cases[] = {
      {"primary", UICore::GOLD, Color(0.09f, 0.08f, 0.06f), Color(0.985f, 0.835f, 0.46f)},
      {"ghost", Color(1, 1, 1, 0.07f), UICore::WHITE, Color(1, 1, 1, 0.1f)},
      {"teal", UICore::TEAL, Color(0.03f, 0.1f, 0.1f), Color(1, 1, 1, 0.1f)},
      {"violet", UICore::VIOLET, UICore::WHITE, Color(1, 1, 1, 0.1f)},
      {"", UICore::PANEL2, UICore::WHITE, Color(1, 1, 1, 0.1f)},
      {"danger", UICore::PANEL2, UICore::WHITE, Color(1, 1, 1, 0.1f)},
  };
  for (const Case& c : cases) {
    CAPTURE(c.kind);
    auto b = UICore::button("العب", 40, c.kind);
    CHECK(same(b->style_normal->fill, c.fill, 1e-4f));
    CHECK(same(b->font_color, c.text, 1e-4f));
    CHECK(same(b->style_normal->border_color, c.border, 1e-3f));
    // Hover and pressed are derived from the kind's own fill, while the disabled look is the same
    // for every kind in the table.
    CHECK(same(b->style_hover->fill, c.fill.lightened(0.1f), 1e-4f));
    CHECK(same(b->style_pressed->fill, c.fill.darkened(0.15f), 1e-4f));
    CHECK(same(b->style_disabled->fill, Color(0.18f, 0.2f, 0.25f), 1e-4f));
    CHECK(same(b->style_disabled->border_color, Color(1, 1, 1, 0.05f), 1e-4f));
    CHECK(same(b->font_disabled_color, Color(0.55f, 0.58f, 0.64f), 1e-4f));
    // The radius and border width are the same in all four states, so a button keeps its outline
    // and changes only in colour.
    for (const StyleBoxPtr& s : {b->style_normal, b->style_hover, b->style_pressed, b->style_disabled}) {
      CHECK(s->corner_radius == vec4(18.0f));
      CHECK(s->border_width == vec4(2.0f));
    }
    CHECK(b->font == UICore::font("bold"));
    CHECK(b->font_size == 40.0f);
    CHECK(b->mouse_filter == MouseFilter::Stop);
  }
}

TEST_CASE("style boxes: radius, shadow, and no border at width 0 whatever its colour") {
  // The border colour is an opaque red on purpose: the width alone must decide that there is no
  // border.
  StyleBoxPtr plain = UICore::style(Color(0.1f, 0.2f, 0.3f), 22, 0, Color(1, 0, 0, 1));
  CHECK(plain->corner_radius == vec4(22.0f));
  CHECK_FALSE(plain->has_border());
  CHECK(plain->shadow_size == 10.0f);
  CHECK(same(plain->shadow_color, Color(0, 0, 0, 0.45f), 1e-4f));
  CanvasDrawList list;
  plain->draw(list, vec2(0), vec2(100, 50));
  REQUIRE(list.quad_count() == 2);  // shadow, box
  // A quad takes four vertices, so the shadow has 0 to 3 and the box starts at 4. Its p1 carries
  // the border widths, 0 here and 1 for the framed box below.
  const CanvasVertex& box = list.vertices()[4];
  CHECK(box.p1 == vec4(0.0f));
  CHECK(box.p2.w == 0.0f);

  StyleBoxPtr framed = UICore::style(Color(0.1f, 0.2f, 0.3f), 16, 1, Color(1, 1, 1, 0.12f));
  CHECK(framed->border_width == vec4(1.0f));
  // Emptying the list puts the second box at vertex 4 again.
  list.clear();
  framed->draw(list, vec2(0), vec2(100, 50));
  CHECK(list.vertices()[4].p1 == vec4(1.0f));

  auto p = UICore::panel(Color(0.05f, 0.07f, 0.11f, 0.78f), 18, 1, Color(1, 1, 1, 0.12f));
  CHECK(p->mouse_filter == MouseFilter::Pass);
  CHECK(p->style->corner_radius == vec4(18.0f));
}

TEST_CASE("labels, gaps, boxes and icon elements take the kit's defaults") {
  auto l = UICore::label("أفضل نتيجة", 22, UICore::GOLD, "bold");
  CHECK(l->font == UICore::font("bold"));
  CHECK(l->font_size == 22.0f);
  CHECK(l->font_color == UICore::GOLD);
  CHECK(same(l->shadow_color, Color(0, 0, 0, 0.55f), 1e-4f));
  CHECK(l->shadow_offset == vec2(0, 2));
  CHECK(l->shadow_outline_size == 0.0f);
  CHECK(l->mouse_filter == MouseFilter::Ignore);
  // With only a text given, the size and the kind of font come from the default arguments.
  auto d = UICore::label("x");
  CHECK(d->font_size == 26.0f);
  CHECK(d->font == UICore::font("regular"));

  auto spaced = UICore::label_spaced("ABC", 22, UICore::WHITE, "bold", 3);
  auto plain = UICore::label("ABC", 22, UICore::WHITE, "bold");
  CHECK(spaced->font->glyph_spacing() == 3.0f);
  // A spacing of 3 on each of the three glyphs adds 9 pixels, and one is allowed for rounding.
  // Spacing only the two gaps would add 6 and fail.
  CHECK(spaced->minimum_size().x >= plain->minimum_size().x + 8.0f);

  // The gap has a height but no width and the spacer the reverse, so each takes up room in one
  // direction only.
  CHECK(UICore::hsep()->minimum_size() == vec2(0, 18));
  CHECK(UICore::spacer(24)->minimum_size() == vec2(24, 0));
  CHECK(UICore::hsep()->mouse_filter == MouseFilter::Ignore);
  CHECK(UICore::hbox()->separation == 10.0f);
  CHECK(UICore::vbox(4)->separation == 4.0f);
  CHECK(UICore::vbox()->mouse_filter == MouseFilter::Pass);

  auto icon = UICore::icon_rect(UICore::icon_coin(), 26);
  CHECK(icon->minimum_size() == vec2(26, 26));
  CHECK(icon->texture == UICore::icon_coin());
  CHECK(icon->stretch == StretchMode::KeepAspectCentered);
  CHECK(icon->mouse_filter == MouseFilter::Ignore);
}

TEST_CASE("a portrait owns an off-screen view with its own world, lights and camera") {
  auto figure = std::make_unique<MeshInstance3D>(make_box_mesh(vec3(0.5f, 1.8f, 0.3f)), nullptr, "figure");
  // The plain pointer has to be taken before the move, which leaves figure empty. It is used below
  // to find the mesh inside the view.
  MeshInstance3D* fig = figure.get();
  auto rect = UICore::portrait_view(std::move(figure), 160, 200);
  CHECK(rect->mouse_filter == MouseFilter::Ignore);
  // Only the height is demanded; the width is left to the surrounding layout. The 160 by 200
  // pixels are the size of the view that is drawn, checked below.
  CHECK(rect->minimum_size() == vec2(0, 200));
  CHECK(rect->stretch == StretchMode::KeepAspectCentered);
  auto* view = rect->find_child_as<SubViewport>("PortraitView");
  REQUIRE(view);
  // The rectangle shows the very texture that the view renders into, so a redraw appears without
  // handing it over again.
  CHECK(rect->texture == view->texture());
  CHECK(view->width() == 160);
  CHECK(view->height() == 200);
  CHECK(view->transparent_background);
  CHECK(view->msaa == 4);
  CHECK_FALSE(view->update_every_frame);  // a still figure: drawn when it changes
  CHECK(view->is_ancestor_of(fig));

  auto* we = view->find_child_as<WorldEnvironment>("WorldEnvironment");
  REQUIRE(we);
  const Environment& env = *we->environment;
  CHECK(env.background == BackgroundMode::ClearColor);
  // The clear colour has zero alpha, which together with the transparent background lets whatever
  // is behind the portrait show around the figure.
  CHECK(env.background_color.a == 0.0f);
  CHECK(env.ambient_source == AmbientSource::Color);
  CHECK(env.ambient_color == Color(0.86f, 0.9f, 1.0f));
  CHECK(env.ambient_energy == doctest::Approx(1.35f));
  CHECK(env.tonemap == ToneMapper::Filmic);

  auto* key = view->find_child_as<DirectionalLight3D>("KeyLight");
  auto* rim = view->find_child_as<DirectionalLight3D>("RimLight");
  REQUIRE(key);
  REQUIRE(rim);
  // The two lights oppose each other in depth: the key's z is negative, like the camera's line of
  // sight, and the rim's is positive. Both point downwards.
  vec3 kd = key->direction(), rd = rim->direction();
  // doctest scales epsilon by one plus the larger magnitude, so 0.02 allows about 0.03 here.
  CHECK(kd.x == doctest::Approx(-0.52f).epsilon(0.02));
  CHECK(kd.y == doctest::Approx(-0.37f).epsilon(0.02));
  CHECK(kd.z == doctest::Approx(-0.77f).epsilon(0.02));
  CHECK(rd.x == doctest::Approx(0.49f).epsilon(0.02));
  CHECK(rd.y == doctest::Approx(-0.17f).epsilon(0.03));
  CHECK(rd.z == doctest::Approx(0.85f).epsilon(0.02));
  CHECK(key->energy == doctest::Approx(2.2f));
  CHECK(rim->energy == doctest::Approx(1.1f));
  CHECK(key->color == Color(1.0f, 0.94f, 0.84f));
  CHECK(rim->color == Color(0.62f, 0.8f, 1.0f));

  auto* cam = view->find_child_as<Camera3D>("PortraitCamera");
  REQUIRE(cam);
  CHECK(cam->fov == 36.0f);
  CHECK(cam->is_current());
  CHECK(cam->global_position() == vec3(0.0f, 0.96f, 3.05f));
  // A camera looks along its own negative z axis, so that axis is turned into world space.
  vec3 forward = transform_dir(cam->global_transform(), vec3(0, 0, -1));
  // A drop of 0.02 over a distance of 3.05 gives about -0.0066: from a height of 0.96 the camera
  // aims at 0.94 above the origin.
  CHECK(forward.y == doctest::Approx(-0.02f / std::hypot(0.02f, 3.05f)).epsilon(0.05));
}

TEST_CASE("a character portrait stands the procedural actor at the origin, turned") {
  // The rig record is left empty, so the actor has to be built without any parameters given.
  game::Record rig;
  auto rect = UICore::portrait(rig, 180, 230, 0.35f);
  auto* view = rect->find_child_as<SubViewport>("PortraitView");
  REQUIRE(view);
  Node3D* actor = nullptr;
  // Only the view's direct children are searched, so the actor must not be nested under another
  // node.
  for (const auto& c : view->children())
    if (c->name() == "Actor") actor = dynamic_cast<Node3D*>(c.get());
  REQUIRE(actor);
  CHECK(actor->position() == vec3(0.0f));
  // The last argument of portrait is the turn about the vertical axis, and it arrives unchanged.
  CHECK(actor->rotation().y == doctest::Approx(0.35f));
  CHECK(rect->minimum_size() == vec2(0, 230));
}
