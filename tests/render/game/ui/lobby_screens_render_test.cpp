// Every screen of the interface layer drawn headless to PNG at the design size and on a
// tall phone (1080 x 2400 -> a 720 x 1600 canvas), with a few pixel checks of what
// must show.

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <map>

#include "engine/core/files.h"
#include "engine/ui/button.h"
#include "engine/ui/containers.h"
#include "engine/ui/rects.h"
#include "engine/ui/ui_layer.h"
#include "game/ui/lobby_ui.h"
#include "tests/render/engine/render/render_fixture.h"
#include "tests/support/test_support.h"

using namespace vr;
using namespace vr_test;
using game::LobbyUI;

namespace {

struct LobbyScreens : RenderFixture {
  UiLayer& ui = app.ui();
  game::GameData data;
  LobbyUI* lobby = nullptr;
  std::string tag;

  LobbyScreens(int w, int h, const std::string& data_root = binary_dir())
      : RenderFixture(w, h), tag(std::to_string(w) + "x" + std::to_string(h)) {
    set_data_root(data_root);
    set_user_data_dir_override(make_temp_dir("lobbyui_render"));
    // A hall-like backdrop in place of the 3D lobby.
    app.clear_color = Color(0.3f, 0.32f, 0.4f, 1);
    data.gold = 2400;
    data.diamonds = 35;
    data.best_score = 12500;
    data.missions.clear();
    data.missions.set("run500", game::MissionState{730, true, false});
    data.missions.set("coins150", game::MissionState{90, false, false});
    data.missions.set("chest2", game::MissionState{2, true, true});
    data.chests.clear();
    data.chests.set("normal", 2);
    data.chests.set("legendary", 1);
    data.owned["trains:red"] = true;
    lobby = root()->add<LobbyUI>(data);
    lobby->build();
    lobby->show_lobby(false);
  }
  ~LobbyScreens() { set_user_data_dir_override(""); }

  // Lets the screens' motion land (sheets come in over a third of a second) without
  // drawing every step.
  void settle(float seconds = 0.5f) {
    for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) app.tree().step(1.0f / 60.0f);
  }
  void shot(const std::string& name) {
    settle();
    draw(2);
    REQUIRE(app.save_png(binary_dir() + "/lobby_ui_" + name + "_" + tag + ".png"));
  }
  // The window pixel under a canvas point.
  Rgb canvas_at(vec2 p) const {
    const float s = app.canvas().scale;
    return at(static_cast<int>(p.x * s), static_cast<int>(p.y * s));
  }
  void lobby_view() {
    lobby->show_splash(false);
    lobby->show_lobby(true);
  }
};

// The shop as drawn: the first tab right of the second, the first card at the row's
// right edge, and one art height for portrait and picture cards alike.
void check_shop_reads_from_the_right(LobbyScreens& s) {
  auto* tab0 = s.lobby->element("tabs")->control_at(0);
  auto* tab1 = s.lobby->element("tabs")->control_at(1);
  CHECK(tab0->global_rect().position.x > tab1->global_rect().end().x);
  // The selected (first) tab's gold shows near the sheet's right edge.
  Rect2 t0 = tab0->global_rect();
  Rgb gold = s.canvas_at(t0.position + vec2(t0.size.x - 10, t0.size.y / 2));
  CHECK_MESSAGE(gold.r > 200, rgb_text(gold));
  CHECK(gold.b < 120);

  auto* row = s.lobby->element("cards");
  REQUIRE(row->control_count() > 2);
  auto* scroll = row->parent_control();
  Rect2 first = row->control_at(0)->global_rect(), window = scroll->global_rect();
  CHECK(first.end().x == doctest::Approx(window.end().x).epsilon(0.001));
  CHECK(row->control_at(1)->global_rect().end().x < first.position.x);
  std::vector<float> art;
  for (size_t i = 0; i < row->control_count(); ++i)
    if (auto* a = row->control_at(i)->find_child_as<Control>("Art")) art.push_back(a->size().y);
  REQUIRE(art.size() == row->control_count());
  for (float a : art) CHECK(a == doctest::Approx(art.front()));
}

void render_all(int w, int h) {
  LobbyScreens s(w, h);
  s.shot("splash");
  // The enter button shows its gold fill beside the text.
  Rect2 enter = s.lobby->element("enter")->global_rect();
  Rgb gold = s.canvas_at(enter.position + vec2(14, enter.size.y / 2));
  CHECK_MESSAGE(gold.r > 230, rgb_text(gold));
  CHECK(gold.b < 110);

  s.lobby_view();
  s.lobby->set_stick(vec2(0.7f, -0.4f), true);
  s.lobby->set_prompt("outfits", "متجر الأزياء");
  s.shot("lobby");
  // The header band is opaque and dark; the joystick knob is gold.
  Rgb band = s.canvas_at(vec2(8, 8));
  CHECK_MESSAGE(band.luma() < 60, rgb_text(band));
  Rect2 knob = s.lobby->element("stick_knob")->global_rect();
  Rgb k = s.canvas_at(knob.position + knob.size * 0.5f);
  CHECK_MESSAGE(k.r > 180, rgb_text(k));
  CHECK(k.r > k.b + 60);
  s.lobby->set_stick(vec2(0), false);
  s.lobby->set_prompt("", "");

  // Rows read from the right: the first tile and the first tab sit right of the second.
  auto left_of = [&](const char* a, const char* b) {
    return s.lobby->element(a)->global_rect().position.x > s.lobby->element(b)->global_rect().end().x;
  };
  CHECK(left_of("tile_shop", "tile_characters"));
  CHECK(left_of("tile_chests", "tile_missions"));

  for (const char* tab : {"characters", "outfits", "dances", "trains", "boards"}) {
    s.lobby->show_shop(true, tab);
    s.shot(std::string("shop_") + tab);
    if (std::string(tab) == "characters") check_shop_reads_from_the_right(s);
  }
  s.lobby->show_shop(false);

  s.lobby->show_lobby(false);
  s.lobby->show_hud(true);
  s.lobby->set_hud(1234567, 1500, 3);
  s.lobby->set_board(game::BoardState::Riding, 7);
  s.shot("hud");
  s.lobby->set_board(game::BoardState::None, 0);
  s.lobby->show_pause(true);
  s.shot("pause");
  s.lobby->show_pause(false);
  s.lobby->show_hud(false);

  s.lobby->show_result(true, 999, 48, 1, 1000);
  s.shot("result");
  // The dimmer darkens the backdrop around the sheet.
  Rgb dim = s.canvas_at(vec2(20, 20));
  CHECK_MESSAGE(dim.luma() < 120, rgb_text(dim));
  s.lobby->show_result(false);

  s.lobby_view();
  s.lobby->show_settings(true);
  s.shot("settings");
  s.lobby->show_settings(false);
  s.lobby->show_quit(true);
  s.shot("quit");
  s.lobby->show_quit(false);

  s.lobby->show_missions(true);
  s.shot("missions");
  s.lobby->show_missions(false);

  // A toast reads on its dark backing over the bright backdrop.
  s.lobby->toast("ما عندكش ذهب كافي");
  s.shot("toast");
  const vec2 centre = s.lobby->root()->size() * 0.5f;
  Rgb backing = s.canvas_at(centre + vec2(150, 0));
  Rgb backdrop = s.canvas_at(centre + vec2(0, 120));
  CAPTURE(rgb_text(backdrop));
  CHECK_MESSAGE(backing.luma() + 25 < backdrop.luma(), rgb_text(backing));
  for (size_t i = s.lobby->root()->child_count(); i-- > 0;)
    if (s.lobby->root()->child(i)->name() == "Toast") s.lobby->root()->child(i)->hide();

  s.lobby->show_settings(true);
  s.shot("settings");
  s.lobby->show_settings(false);
  s.lobby->show_quit(true);
  s.shot("quit");
  s.lobby->show_quit(false);

  s.lobby->show_chest_panel(true);
  s.lobby->element_as<Button>("chest_open")->tap();
  s.shot("chests");
  // The chest sheet keeps its 540 x 500: its gold border lies exactly there, and the
  // screen's dimmed backdrop right outside it.
  auto* chest_sheet = s.lobby->element("chests_sheet");
  REQUIRE(chest_sheet);
  CHECK(chest_sheet->size() == vec2(540, 500));
  const vec2 mid = s.lobby->root()->size() * 0.5f;
  Rgb inside = s.canvas_at(vec2(mid.x - 200, mid.y + 250 - 1.5f));
  Rgb outside = s.canvas_at(vec2(mid.x - 200, mid.y + 250 + 3));
  CAPTURE(rgb_text(outside));
  CHECK_MESSAGE(inside.r > outside.r + 25, rgb_text(inside));

  auto* result_sheet = s.lobby->element("result_sheet");
  REQUIRE(result_sheet);
  CHECK(result_sheet->size() == vec2(600, 728));
}

}  // namespace

TEST_CASE("the interface layer's screens at 720 x 1280") { render_all(720, 1280); }

TEST_CASE("character cards with avatar thumbnails: the picture covers the art area") {
  namespace fs = std::filesystem;
  // A data folder with the build's fonts and shaders and a made-up picture per avatar
  // (192 x 288 like the real ones: a light figure before a dark backdrop).
  const std::string root = make_temp_dir("lobbyui_thumbs");
  for (const char* dir : {"fonts", "shaders"}) fs::create_directory_symlink(fs::path(binary_dir()) / dir, fs::path(root) / dir);
  fs::create_directories(fs::path(root) / "assets/rb/thumb");
  Image pic(192, 288);
  for (int y = 0; y < 288; ++y)
    for (int x = 0; x < 192; ++x) {
      const float dx = (x - 96) / 50.0f, dy = (y - 150) / 120.0f;
      const bool figure = dx * dx + dy * dy < 1.0f;
      pic.set_pixel(x, y, figure ? Color(0.85f, 0.6f, 0.45f) : Color(0.12f, 0.16f, 0.3f + 0.3f * y / 288.0f));
    }
  game::GameData cast;
  for (const auto& e : cast.RB_CAST) pic.save_png(root + "/assets/rb/thumb/" + e.value.text("avatar") + ".png");

  LobbyScreens s(720, 1280, root);
  s.lobby_view();
  s.lobby->show_shop(true, "characters");
  s.shot("shop_characters_thumbs");
  // The third card is the first of the cast: its picture fills the art area to its edges.
  auto* card = static_cast<Control*>(s.lobby->element("cards")->child(2));
  auto* thumb = card->find_child_as<TextureRect>("Thumbnail");
  REQUIRE(thumb);
  Rect2 r = thumb->global_rect();
  Rgb edge = s.canvas_at(r.position + vec2(3, r.size.y / 2));
  CHECK_MESSAGE(std::abs(edge.b - edge.r) > 40, rgb_text(edge));  // the backdrop, not the card
  // Its corners are cut round like the art area's: the very corner shows the card.
  Rgb corner = s.canvas_at(r.position + vec2(1.5f, 1.5f));
  CHECK_MESSAGE(std::abs(corner.b - corner.r) < 30, rgb_text(corner));
  set_data_root(binary_dir());
}

TEST_CASE("the interface layer's screens at 1080 x 2400") { render_all(1080, 2400); }

TEST_CASE("the hero's shop card wears the equipped outfit, drawn once") {
  LobbyScreens s(720, 1280);
  s.lobby_view();
  const std::string hero = s.data.equipped_id("characters");
  REQUIRE(s.data.rig_params(hero).has("avatar"));
  auto hero_card_art = [&]() -> Control* {
    Control* cards = s.lobby->element("cards");
    for (size_t i = 0; i < cards->control_count(); ++i) {
      Control* card = cards->control_at(i);
      if (card->visible() && card->meta_string("id") == hero) return card->find_child_as<Control>("Art");
    }
    return nullptr;
  };
  // Its own clothes: the ready-made picture, as for every other avatar.
  s.lobby->show_shop(true, "characters");
  s.shot("shop_hero_default");
  REQUIRE(hero_card_art());
  CHECK(hero_card_art()->find_child_as<Control>("HeroPortrait") == nullptr);

  // A coloured outfit: the hero's card shows it live; the same view serves every refill
  // until the outfit changes again.
  s.data.owned["outfits:neon"] = true;
  s.lobby->show_shop(true, "outfits");
  s.lobby->card_button("neon")->tap();
  s.lobby->show_shop(true, "characters");
  s.shot("shop_hero_neon");
  auto* first = hero_card_art()->find_child_as<Control>("HeroPortrait");
  REQUIRE(first);
  s.lobby->show_shop(true, "trains");
  s.lobby->show_shop(true, "characters");
  s.draw(1);
  CHECK(hero_card_art()->find_child_as<Control>("HeroPortrait") == first);
  // The portrait shows a figure, not an empty view.
  Rect2 r = first->global_rect();
  int figure = 0;
  for (int y = 0; y < 20; ++y) {
    const Rgb c = s.canvas_at(r.position + vec2(r.size.x * 0.5f, r.size.y * (0.2f + 0.03f * y)));
    figure += std::abs(c.r - c.b) > 30 || c.r + c.g + c.b > 330;
  }
  CHECK(figure > 5);
}

namespace {

// A card's picture as a grid of colours over its art area.
std::vector<Rgb> art_grid(LobbyScreens& s, Control* card) {
  std::vector<Rgb> grid;
  Control* art = card->find_child_as<Control>("Art");
  const Rect2 r = art->global_rect();
  for (int y = 1; y < 12; ++y)
    for (int x = 1; x < 8; ++x) grid.push_back(s.canvas_at(r.position + r.size * vec2(x / 8.0f, y / 12.0f)));
  return grid;
}

// How many points of two grids differ plainly (the figure takes a small part of a card,
// so a mean over the whole card would hide it).
int difference(const std::vector<Rgb>& a, const std::vector<Rgb>& b) {
  int n = 0;
  for (size_t i = 0; i < a.size(); ++i)
    n += std::abs(a[i].r - b[i].r) + std::abs(a[i].g - b[i].g) + std::abs(a[i].b - b[i].b) > 60;
  return n;
}

}  // namespace

TEST_CASE("no two cards of a tab draw the same picture; a premium character's card keeps its own clothes") {
  LobbyScreens s(720, 1280);
  s.lobby_view();
  for (const std::string tab : {"characters", "outfits", "dances", "trains", "boards"}) {
    CAPTURE(tab);
    s.lobby->show_shop(true, tab);
    auto* scroll = dynamic_cast<ScrollContainer*>(s.lobby->element("cards")->parent_control());
    REQUIRE(scroll);
    // The row scrolls: every card is drawn in the window once, read where it shows. A
    // dance is a moving picture: two may pass through one pose, so each is read twice.
    std::map<std::string, std::vector<Rgb>> seen, later;
    for (float at : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
      s.settle();
      scroll->set_scroll(vec2(scroll->max_scroll().x * at, 0.0f));
      s.draw(2);
      const Rect2 window = scroll->global_rect();
      Control* cards = s.lobby->element("cards");
      for (size_t i = 0; i < cards->control_count() && (tab != "characters" || i < 4); ++i) {
        Control* card = cards->control_at(i);
        const Rect2 r = card->global_rect();
        if (r.position.x < window.position.x - 1.0f || r.end().x > window.end().x + 1.0f) continue;  // cut off
        seen.emplace(card->meta_string("id"), art_grid(s, card));
      }
      if (tab == "dances") {
        s.settle(0.4f);
        s.draw(1);
        for (size_t i = 0; i < cards->control_count(); ++i) {
          Control* card = cards->control_at(i);
          const Rect2 r = card->global_rect();
          if (r.position.x >= window.position.x - 1.0f && r.end().x <= window.end().x + 1.0f)
            later.emplace(card->meta_string("id"), art_grid(s, card));
        }
      }
    }
    if (tab != "characters") CHECK(seen.size() == s.data.table(tab).size());
    for (auto a = seen.begin(); a != seen.end(); ++a)
      for (auto b = std::next(a); b != seen.end(); ++b) {
        CAPTURE(a->first);
        CAPTURE(b->first);
        const bool moving = later.count(a->first) && later.count(b->first);
        CHECK(std::max(difference(a->second, b->second), moving ? difference(later[a->first], later[b->first]) : 0) >= 3);
      }
  }
  // A coloured outfit on the hero leaves the premium characters as they are.
  s.lobby->show_shop(true, "characters");
  s.settle();
  s.draw(2);
  auto lina_card = [&] {
    Control* cards = s.lobby->element("cards");
    for (size_t i = 0; i < cards->control_count(); ++i)
      if (cards->control_at(i)->meta_string("id") == "lina") return cards->control_at(i);
    return static_cast<Control*>(nullptr);
  };
  const std::vector<Rgb> own = art_grid(s, lina_card());
  s.data.owned["outfits:neon"] = true;
  s.data.equip("outfits", "neon");
  s.lobby->show_shop(true, "characters");
  s.settle();
  s.draw(2);
  CHECK(difference(own, art_grid(s, lina_card())) <= 1);
}
