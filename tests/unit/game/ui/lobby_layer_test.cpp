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
  const char* drawn[] = {"Vignette", "Lobby",  "Shop", "Confirm", "Splash",  "StickBase", "HUD",
                         "Result",   "Missions", "Chests", "Settings", "Quit", "Curtain", "FPS"};
  // A wrong count ends the case here, so the loop below can't index past the last child.
  REQUIRE(ui.root()->child_count() == std::size(drawn));
  for (size_t i = 0; i < std::size(drawn); ++i) CHECK(ui.root()->child(i)->name() == drawn[i]);
  // The ids are not the child names. Vignette, StickBase, Curtain and FPS are layers without an
  // id, and "pause" is an id with no root child of that name.
  CHECK(ui.screen_ids() == std::vector<std::string_view>{"lobby", "shop", "confirm", "splash", "hud", "pause",
                                                           "result", "missions", "chests", "settings", "quit"});
  CHECK(ui.showing("lobby"));
  CHECK(ui.showing("splash"));
  for (const char* hidden : {"shop", "confirm", "hud", "pause", "result", "missions", "chests", "settings", "quit"})
    CHECK_FALSE(ui.showing(hidden));
  CHECK_FALSE(l.el("stick")->visible());
  CHECK_FALSE(l.el("fps")->visible());
  CHECK(ui.shop_tab() == "characters");
}

TEST_CASE("enter and play raise their events; play only once the screen has gone dark") {
  Lobby l;
  int enters = 0, plays = 0;
  l.ui->enter_pressed.connect([&] { ++enters; });
  l.ui->play_pressed.connect([&] { ++plays; });

  // Nothing is connected here that would take the splash down, so it is still up for the next tap
  // and has to swallow it.
  l.tap(l.el("enter"));
  CHECK(enters == 1);
  l.tap(vec2(360, 600));  // the dimmed hall behind the splash
  CHECK(l.game->presses == 0);

  l.to_lobby();
  l.wait(0.4f);
  l.tap(l.el("play"));
  CHECK(plays == 0);  // the curtain is coming down
  CHECK(l.ui->cutting());
  l.tap(l.el("play"));  // a second tap meanwhile starts nothing more
  // The second tap took two steps of 0.016 s, so the event must have come within about 0.28 s of
  // the first tap's end.
  l.wait(0.25f);
  CHECK(plays == 1);
  // The curtain lifts over the new scene and lets its touches through at once.
  l.drag_from(vec2(360, 700));
  CHECK(l.game->presses == 1);
  l.wait(0.5f);
  CHECK_FALSE(l.ui->cutting());
  // Still one after the curtain is gone: the second tap was dropped, not kept for later.
  CHECK(plays == 1);
  CHECK(enters == 1);
}

TEST_CASE("a cut asked for while the curtain lifts is not lost") {
  Lobby l;
  int plays = 0, homes = 0;
  l.ui->play_pressed.connect([&] { ++plays; });
  l.ui->home_pressed.connect([&] { ++homes; });
  l.to_lobby();
  l.wait(0.4f);
  l.ui->cut_to(LobbyUI::Cut::Home);
  l.wait(0.3f);
  // The rest of the case needs the first cut to be past its dark point, so it stops here if Home
  // has not been raised yet.
  REQUIRE(homes == 1);
  // Home, the curtain still lifting: play at once.
  l.ui->cut_to(LobbyUI::Cut::Play);
  CHECK(l.ui->cutting());
  // The same 0.3 s that was enough for Home is enough again, although this cut began with the
  // curtain still partly down.
  l.wait(0.3f);
  CHECK(plays == 1);
}

// doctest runs the case again from the top for each SUBCASE, so each one gets a fresh Lobby with
// its counters at zero. The three subcases that make a single drag share the checks at the end:
// one press, three moves, one release.
TEST_CASE("drags that start off the buttons reach the game; the result dimmer takes them") {
  Lobby l;
  l.to_lobby();
  SUBCASE("lobby background") { l.drag_from(vec2(360, 700)); }
  SUBCASE("lobby header band") { l.drag_from(vec2(100, 100)); }
  SUBCASE("shop dimmer and sheet background") {
    l.ui->show_shop(true);
    l.wait(0.4f);
    // Beside the stage: a drag on the stage itself turns the figure on it.
    l.drag_from(vec2(40, 500));
    CHECK(l.game->presses == 1);
    // The sheet's edge is read from its laid-out position, so the layout is brought up to date
    // first. The drag then starts 6 pixels below that edge, on the sheet's bare background.
    l.layer.layout();
    const vr::Control* sheet = l.el("shop_sheet");
    l.drag_from(vec2(60, sheet->global_position().y + 6));
    CHECK(l.game->presses == 2);
    // Two drags of three moves each. The shared checks below expect a single drag, which is why
    // this subcase returns early.
    CHECK(l.game->drags == 6);
    return;
  }
  SUBCASE("HUD readouts") {
    l.ui->show_lobby(false);
    l.ui->show_hud(true);
    l.layer.layout();
    // The drag starts on the score label itself, so a label that consumed touches would leave the
    // counters at zero.
    l.drag_from(l.centre(l.el("score")));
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
    // The profile is written directly, without going through the interface, so the plate is told
    // to read it again.
    l.ui->refresh_hero_plate();
    CHECK(l.text_of("plate_name") == c.name);
    CHECK(l.text_of("plate_sub") == c.sub);
  }
  // A character from the cast takes its name from its CHARACTERS record, while the sub-line is a
  // general one, unlike the two above.
  const std::string cast = l.data.cast_ids().back();
  l.data.equipped.set("character", cast);
  l.ui->refresh_hero_plate();
  CHECK(l.text_of("plate_name") == l.data.CHARACTERS.find(cast)->text("name"));
  CHECK(l.text_of("plate_sub") == "شخصية من عالم الفيسكو");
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
    // The tap of the previous round left the shop or the missions panel open. Both are closed so
    // that the prompt can be tapped again and the checks below see what this round opened.
    l.ui->show_shop(false);
    l.ui->show_missions(false);
    l.ui->set_prompt(c.id, c.title);
    REQUIRE(l.el("prompt")->visible());
    CHECK(l.button("prompt")->text() == std::string("افتح ") + c.title);
    l.tap(l.el("prompt"));
    if (*c.tab) {
      CHECK(l.ui->showing("shop"));
      CHECK(l.ui->shop_tab() == c.tab);
    } else {
      CHECK_FALSE(l.ui->showing("shop"));
      CHECK(l.ui->showing("missions"));
      // The missions kiosk must lead to the real panel and not to a "coming soon" message.
      CHECK_FALSE(shows_text(l.ui->root(), "قريباً"));
    }
  }
  // An empty id is how the prompt is taken away.
  l.ui->set_prompt("", "");
  CHECK_FALSE(l.el("prompt")->visible());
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
  // Worked for the last row: x = 48 - 0.6 * 48 = 19.2 and y = 48 + 0.8 * 48 = 86.4. Y grows
  // downwards, so v = (0, -1) puts the knob at the top, y = 0.
  for (const auto& c : cases) {
    l.ui->set_stick(c.v, true);
    l.layer.layout();
    CHECK(l.el("stick")->visible());
    CHECK(l.el("stick_knob")->position().x == doctest::Approx(c.knob.x));
    CHECK(l.el("stick_knob")->position().y == doctest::Approx(c.knob.y));
  }
  l.ui->set_stick(vec2(0), false);
  CHECK_FALSE(l.el("stick")->visible());

  // The base keeps its distance from the bottom on a taller canvas.
  l.ui->set_stick(vec2(0), true);
  l.layer.layout();
  CHECK(l.el("stick")->global_position() == vec2(60, 980));
  l.layer.set_canvas_size(vec2(720, 1600));
  l.layer.layout();
  // The base's top stays 300 above the bottom edge: 1600 - 300 = 1300, just as 980 fits a canvas
  // 1280 high. With a height of 180 that leaves 120 below the base.
  CHECK(l.el("stick")->global_position() == vec2(60, 1300));
  CHECK(l.el("stick")->size() == vec2(180, 180));
}

TEST_CASE("the shop tile opens the tab last chosen") {
  Lobby l;
  l.to_lobby();
  l.tap(l.el("tile_shop"));
  CHECK(l.ui->shop_tab() == "characters");
  l.tap(l.el("shop_close"));
  CHECK_FALSE(l.ui->showing("shop"));
  // The trains tile picks a tab of its own, and that choice is what the shop tile must come back
  // to below.
  l.tap(l.el("tile_trains"));
  CHECK(l.ui->shop_tab() == "trains");
  l.tap(l.el("shop_close"));
  l.tap(l.el("tile_shop"));
  CHECK(l.ui->showing("shop"));
  CHECK(l.ui->shop_tab() == "trains");
  // The tab's name could be right with the wrong cards in the row, so a card of the trains tab is
  // looked up as well.
  CHECK(card_for(*l.ui, "red") != nullptr);
}

TEST_CASE("toasts fade on their own schedules and are removed") {
  Lobby l;
  // A toast that has run out can still be among the children while it waits for deletion, so those
  // are left out. The result is in child order, the older toast first.
  auto toasts = [&] {
    std::vector<vr::Control*> out;
    for (const auto& c : l.ui->root()->children())
      if (c->name() == "Toast" && !c->is_queued_for_deletion()) out.push_back(static_cast<vr::Control*>(c.get()));
    return out;
  };
  l.ui->toast("الأول");
  for (int i = 0; i < 5; ++i) l.step(0.1f);  // 0.5 s
  l.ui->toast("الثاني");
  REQUIRE(toasts().size() == 2);
  CHECK(toasts().back() == l.ui->root()->child(l.ui->root()->child_count() - 1));  // on top

  for (int i = 0; i < 8; ++i) l.step(0.1f);  // 1.3 s: the first fades, the second is still opaque
  auto both = toasts();
  REQUIRE(both.size() == 2);
  // The first toast is 1.3 s old here and the second 0.8 s. The tolerance leaves room for the
  // rounding of the summed steps.
  CHECK(both[0]->opacity == doctest::Approx(0.6f).epsilon(0.05));
  CHECK(both[1]->opacity == doctest::Approx(1.0f));

  for (int i = 0; i < 4; ++i) l.step(0.1f);  // 1.7 s: the first is gone, the second fades
  auto left = toasts();
  REQUIRE(left.size() == 1);
  REQUIRE(game::first_label(left[0]));
  CHECK(game::first_label(left[0])->text() == "الثاني");
  // At an age of 1.2 s this toast stands at 0.8, where the first stood at 0.6 at 1.3 s. Both
  // follow the same curve, counted from their own start.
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
  CHECK(l.text_of("best") == "أفضل نتيجة  0");
  l.ui->show_lobby(false);
  l.data.best_score = 12500;
  l.data.gold = 340;
  // Showing the lobby is what reads the profile again. The best score is there at once with its
  // digits grouped, while the gold counter starts from its old value and needs time to arrive.
  l.ui->show_lobby(true);
  CHECK(l.text_of("best") == "أفضل نتيجة  12,500");
  // The coins earned roll in.
  CHECK(l.text_of("gold") != "340");
  l.wait(1.0f);
  CHECK(l.text_of("gold") == "340");
  CHECK(l.text_of("diamonds") == std::to_string(l.data.diamonds));
}

TEST_CASE("operations before the build do nothing and raise nothing") {
  GameData data;
  vr::SceneTree tree;
  // build() is left out on purpose, so there is no root and no element for the calls below to work
  // on.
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
  CHECK(ui->screen_ids().empty());
  CHECK(ui->element("play") == nullptr);
  ui->toast("قريباً");
  // One frame, so that anything the calls had put off until the next step would show up in the
  // checks below.
  tree.step(0.016f);
  CHECK(ui->root() == nullptr);
  CHECK(ui->child_count() == 0);
}

TEST_CASE("the frame-rate corner counts the frames' real length, not their bounded steps") {
  Lobby l;
  l.data.settings.show_fps = true;
  l.ui->refresh_fps_corner();
  // A slow device: frames of 450 ms, each stepping the game by less.
  for (int i = 0; i < 3; ++i) {
    // Set before each step, so that the frame carries both lengths. Three frames in 3 * 0.45 =
    // 1.35 s make about 2.2 per second, shown as 2; counting the 0.1 s steps would give 10.
    l.tree.set_frame_interval(0.45f);
    l.step(0.1f);
  }
  CHECK(dynamic_cast<vr::Label*>(l.el("fps"))->text() == "2 إطار/ث");
}
