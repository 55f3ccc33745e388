// The HUD, the pause overlay and the result screen.

#include <doctest/doctest.h>

#include "lobby_fixture.h"

using namespace lobby_test;

TEST_CASE("HUD readouts: the score grouped, coins and chests plain") {
  Lobby l;
  const struct {
    int64_t score, coins, chests;
    const char *s, *c, *h;
  } cases[] = {{1234567, 1500, 3, "1,234,567", "1500", "3"}, {0, 0, 0, "0", "0", "0"}, {1000, 12, 1, "1,000", "12", "1"}};
  for (const auto& c : cases) {
    l.ui->set_hud(c.score, c.coins, c.chests);
    CHECK(l.ui->hud->score->text() == c.s);
    CHECK(l.ui->hud->coins->text() == c.c);
    CHECK(l.ui->hud->chests->text() == c.h);
  }
  // Showing the HUD again keeps the last values.
  l.ui->show_hud(true);
  l.ui->show_hud(false);
  l.ui->show_hud(true);
  CHECK(l.ui->hud->score->text() == "1,000");
}

TEST_CASE("pause: every tap on II raises pause_pressed; only show_pause hides the overlay") {
  Lobby l;
  l.ui->show_lobby(false);
  l.ui->show_splash(false);
  l.ui->show_hud(true);
  int presses = 0;
  l.ui->pause_pressed.connect([&] { ++presses; });

  l.tap(l.ui->hud->pause_button);
  CHECK(presses == 1);
  l.ui->show_pause(true);
  CHECK(l.ui->pause->visible());

  l.tap(l.ui->hud->pause_button);  // above the overlay
  CHECK(presses == 2);
  CHECK(l.ui->pause->visible());
  // The overlay itself lets swipes through to the run.
  l.drag_from(vec2(360, 700));
  CHECK(l.game->presses == 1);

  l.ui->show_pause(false);
  CHECK_FALSE(l.ui->pause->visible());

  // Hiding the HUD hides the overlay with it but leaves its own state alone.
  l.ui->show_pause(true);
  l.ui->show_hud(false);
  CHECK_FALSE(l.ui->pause->is_visible_in_tree());
  CHECK(l.ui->pause->visible());
}

TEST_CASE("result screen: score, counts, best line, and what a later showing rewrites") {
  Lobby l;
  int retries = 0, homes = 0;
  l.ui->retry_pressed.connect([&] { ++retries; });
  l.ui->home_pressed.connect([&] { ++homes; });
  l.ui->show_lobby(false);

  l.ui->show_result(true, 999, 0, 0, 1000);
  CHECK(l.ui->result->visible());
  CHECK(l.ui->result->score->text() == "999");
  CHECK(l.ui->result->best->text() == "أفضل نتيجة: 1,000");
  CHECK(l.ui->result->coins->text() == "0");
  CHECK(l.ui->result->chests->text() == "0");
  const std::string title = l.ui->result->title->text();
  CHECK(title == "أمسك بك البوليس");

  l.tap(button_named(l.ui->result, "عاود"));
  CHECK(retries == 1);
  l.tap(button_named(l.ui->result, "الرئيسية"));
  CHECK(homes == 1);

  l.ui->show_result(false);
  CHECK_FALSE(l.ui->result->visible());
  CHECK(l.ui->result->score->text() == "999");  // kept while hidden

  l.ui->show_result(true, 1000, 42, 2, 1000);
  CHECK(l.ui->result->score->text() == "1,000");
  CHECK(l.ui->result->coins->text() == "42");
  CHECK(l.ui->result->chests->text() == "2");
  CHECK(l.ui->result->title->text() == title);
}
