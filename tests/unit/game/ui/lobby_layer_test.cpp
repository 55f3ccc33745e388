// The layer itself, the splash, the lobby overlay, the joystick, the kiosk prompt and
// toasts, driven through the pointer routing.

#include <doctest/doctest.h>

#include "engine/ui/rects.h"
#include "game/ui/lobby_widgets.h"
#include "lobby_fixture.h"

using namespace lobby_test;

TEST_CASE("build: screens in their order, and what is visible right after") {
  Lobby l;
  LobbyUI& ui = *l.ui;
  const vr::Node* expected[] = {ui.lobby,  ui.shop,           ui.splash,      ui.stick_base,
                                ui.hud,    ui.result,         ui.missions, ui.chests,
                                ui.settings, ui.quit, ui.fps_lbl};
  REQUIRE(ui.root->child_count() == 12);
  CHECK(dynamic_cast<vr::GradientRect*>(ui.root->child(0)) != nullptr);  // the vignette, first
  for (size_t i = 0; i < 11; ++i) CHECK(ui.root->child(i + 1) == expected[i]);
  CHECK(ui.lobby->visible());
  CHECK(ui.splash->visible());
  for (vr::Node* hidden : std::initializer_list<vr::Node*>{ui.shop, ui.stick_base, ui.hud, ui.result, ui.missions, ui.chests,
                           ui.settings, ui.quit, ui.fps_lbl})
    CHECK_FALSE(hidden->visible());
  CHECK(ui.shop->tab_id == "characters");
}

TEST_CASE("enter and play raise their events; the splash dimmer swallows taps") {
  Lobby l;
  int enters = 0, plays = 0;
  l.ui->enter_pressed.connect([&] { ++enters; });
  l.ui->play_pressed.connect([&] { ++plays; });

  l.tap(l.ui->splash->enter_button);
  CHECK(enters == 1);
  l.tap(vec2(360, 600));  // the dimmed hall behind the splash
  CHECK(l.game->presses == 0);

  l.to_lobby();
  l.tap(l.ui->lobby->play_button);
  CHECK(plays == 1);
  CHECK(enters == 1);
}

TEST_CASE("drags that start off the buttons reach the game; the result dimmer takes them") {
  Lobby l;
  l.to_lobby();
  SUBCASE("lobby background") { l.drag_from(vec2(360, 700)); }
  SUBCASE("lobby header band") { l.drag_from(vec2(100, 100)); }
  SUBCASE("shop dimmer and sheet background") {
    l.ui->show_shop(true);
    l.drag_from(vec2(360, 400));
    CHECK(l.game->presses == 1);
    l.layer.layout();
    const vr::Control* sheet = l.ui->shop->find_child_as<vr::Control>("Sheet");
    l.drag_from(vec2(60, sheet->global_position().y + 6));
    CHECK(l.game->presses == 2);
    CHECK(l.game->drags == 6);
    return;
  }
  SUBCASE("HUD readouts") {
    l.ui->show_lobby(false);
    l.ui->show_hud(true);
    l.layer.layout();
    l.drag_from(l.centre(l.ui->hud->score));
  }
  CHECK(l.game->presses == 1);
  CHECK(l.game->drags == 3);
  CHECK(l.game->releases == 1);
}

TEST_CASE("the result screen's dimmer keeps every touch from the game") {
  Lobby l;
  l.ui->show_lobby(false);
  l.ui->show_result(true, 10, 1, 0, 10);
  l.drag_from(vec2(360, 100));
  l.tap(vec2(50, 1200));
  CHECK(l.game->presses == 0);
  CHECK(l.game->drags == 0);
}

TEST_CASE("hero plate: name and sub-line of the equipped character") {
  Lobby l;
  const struct {
    const char* id;
    const char* name;
    const char* sub;
  } cases[] = {
      {"lina", "لينا", "أسرع عدّاءة"},
      {"phantom", "فانتوم", "أسطورة الليل"},
  };
  for (const auto& c : cases) {
    l.data.equipped.set("character", c.id);
    l.ui->refresh_hero_plate();
    CHECK(l.ui->lobby->plate_name->text() == c.name);
    CHECK(l.ui->lobby->plate_sub->text() == c.sub);
  }
  const std::string cast = l.data.cast_ids().back();
  l.data.equipped.set("character", cast);
  l.ui->refresh_hero_plate();
  CHECK(l.ui->lobby->plate_name->text() == l.data.CHARACTERS.find(cast)->text("name"));
  CHECK(l.ui->lobby->plate_sub->text() == "شخصية من عالم الفيسكو");
}

TEST_CASE("kiosk prompt: its text and where a tap on it leads") {
  Lobby l;
  l.to_lobby();
  // The caption does not decide the way: the outfits kiosk under another caption still
  // opens the outfits.
  const struct {
    const char* id;
    const char* title;
    const char* tab;  // "" -> the missions panel
  } cases[] = {
      {"outfits", "متجر الأزياء", "outfits"}, {"characters", "مركز الشخصيات", "characters"},
      {"trains", "كراج القطارات", "trains"},  {"dances", "ساحة الرقص", "dances"},
      {"missions", "لوحة المهام", ""},        {"outfits", "ركن الملابس", "outfits"},
  };
  for (const auto& c : cases) {
    CAPTURE(c.title);
    l.ui->show_shop(false);
    l.ui->show_missions(false);
    l.ui->set_prompt(c.id, c.title);
    REQUIRE(l.ui->lobby->prompt_btn->visible());
    CHECK(l.ui->lobby->prompt_btn->text() == std::string("افتح ") + c.title);
    l.tap(l.ui->lobby->prompt_btn);
    if (*c.tab) {
      CHECK(l.ui->shop->visible());
      CHECK(l.ui->shop->tab_id == c.tab);
    } else {
      CHECK_FALSE(l.ui->shop->visible());
      CHECK(l.ui->missions->visible());
      CHECK_FALSE(shows_text(l.ui->root, "قريباً"));
    }
  }
  l.ui->set_prompt("", "");
  CHECK_FALSE(l.ui->lobby->prompt_btn->visible());
}

TEST_CASE("joystick: shown only while active, knob at (48, 48) + 48 v in the base") {
  Lobby l;
  const struct {
    vec2 v;
    vec2 knob;
  } cases[] = {{vec2(0, 0), vec2(48, 48)},
               {vec2(1, 0), vec2(96, 48)},
               {vec2(0, -1), vec2(48, 0)},
               {vec2(-0.6f, 0.8f), vec2(19.2f, 86.4f)}};
  for (const auto& c : cases) {
    l.ui->set_stick(c.v, true);
    l.layer.layout();
    CHECK(l.ui->stick_base->visible());
    CHECK(l.ui->stick_knob->position().x == doctest::Approx(c.knob.x));
    CHECK(l.ui->stick_knob->position().y == doctest::Approx(c.knob.y));
  }
  l.ui->set_stick(vec2(0), false);
  CHECK_FALSE(l.ui->stick_base->visible());

  // The base keeps its distance from the bottom on a taller canvas.
  l.ui->set_stick(vec2(0), true);
  l.layer.layout();
  CHECK(l.ui->stick_base->global_position() == vec2(60, 980));
  l.layer.set_canvas_size(vec2(720, 1600));
  l.layer.layout();
  CHECK(l.ui->stick_base->global_position() == vec2(60, 1300));
  CHECK(l.ui->stick_base->size() == vec2(180, 180));
}

TEST_CASE("the shop tile opens the tab last chosen") {
  Lobby l;
  l.to_lobby();
  l.tap(l.ui->lobby->shop_tile);
  CHECK(l.ui->shop->tab_id == "characters");
  l.tap(l.ui->shop->close_button);
  CHECK_FALSE(l.ui->shop->visible());
  l.tap(l.ui->lobby->tile("trains"));
  CHECK(l.ui->shop->tab_id == "trains");
  l.tap(l.ui->shop->close_button);
  l.tap(l.ui->lobby->shop_tile);
  CHECK(l.ui->shop->visible());
  CHECK(l.ui->shop->tab_id == "trains");
  CHECK(card_for(*l.ui, "red") != nullptr);
}

TEST_CASE("toasts fade on their own schedules and are removed") {
  Lobby l;
  auto toasts = [&] {
    std::vector<vr::Control*> out;
    for (const auto& c : l.ui->root->children())
      if (c->name() == "Toast" && !c->is_queued_for_deletion()) out.push_back(static_cast<vr::Control*>(c.get()));
    return out;
  };
  l.ui->toast("الأول");
  for (int i = 0; i < 5; ++i) l.step(0.1f);  // 0.5 s
  l.ui->toast("الثاني");
  REQUIRE(toasts().size() == 2);
  CHECK(toasts().back() == l.ui->root->child(l.ui->root->child_count() - 1));  // on top

  for (int i = 0; i < 8; ++i) l.step(0.1f);  // 1.3 s: the first fades, the second is still opaque
  auto both = toasts();
  REQUIRE(both.size() == 2);
  CHECK(both[0]->opacity == doctest::Approx(0.6f).epsilon(0.05));
  CHECK(both[1]->opacity == doctest::Approx(1.0f));

  for (int i = 0; i < 4; ++i) l.step(0.1f);  // 1.7 s: the first is gone, the second fades
  auto left = toasts();
  REQUIRE(left.size() == 1);
  REQUIRE(game::first_label(left[0]));
  CHECK(game::first_label(left[0])->text() == "الثاني");
  CHECK(left[0]->opacity == doctest::Approx(0.8f).epsilon(0.05));

  for (int i = 0; i < 6; ++i) l.step(0.1f);
  CHECK(toasts().empty());

  // A toast takes no touches.
  l.to_lobby();
  l.ui->toast("ثالث");
  l.drag_from(vec2(360, 640));
  CHECK(l.game->presses == 1);
}

TEST_CASE("coming back to the lobby shows the new best and the coins earned") {
  Lobby l;
  l.to_lobby();
  CHECK(l.ui->lobby->best_lbl->text() == "أفضل نتيجة  0");
  l.ui->show_lobby(false);
  l.data.best_score = 12500;
  l.data.gold = 340;
  l.ui->show_lobby(true);
  CHECK(l.ui->lobby->best_lbl->text() == "أفضل نتيجة  12,500");
  CHECK(l.ui->lobby->gold_lbl->text() == "340");
  CHECK(l.ui->lobby->dia_lbl->text() == std::to_string(l.data.diamonds));
}

TEST_CASE("operations before the build do nothing and raise nothing") {
  GameData data;
  vr::SceneTree tree;
  auto* ui = tree.root()->add<LobbyUI>(data);
  ui->refresh_hero_plate();
  ui->set_prompt("outfits", "متجر الأزياء");
  ui->set_stick(vec2(1, 0), true);
  ui->set_hud(1, 2, 3);
  ui->show_pause(true);
  ui->show_result(true, 1, 2, 3, 4);
  ui->show_shop(true, "boards");
  ui->show_lobby(true);
  ui->hide_screens();
  CHECK(ui->screens().empty());
  ui->toast("قريباً");
  tree.step(0.016f);
  CHECK(ui->root == nullptr);
  CHECK(ui->child_count() == 0);
}
