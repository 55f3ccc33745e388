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
    CHECK(l.text_of("score") == c.s);
    CHECK(l.text_of("coins") == c.c);
    CHECK(l.text_of("chests") == c.h);
  }
  // Showing the HUD again keeps the last values.
  l.ui->show_hud(true);
  l.ui->show_hud(false);
  l.ui->show_hud(true);
  CHECK(l.text_of("score") == "1,000");
}

TEST_CASE("pause: every tap on II raises pause_pressed; only show_pause hides the overlay") {
  Lobby l;
  l.ui->show_lobby(false);
  l.ui->show_splash(false);
  l.ui->show_hud(true);
  int presses = 0;
  l.ui->pause_pressed.connect([&] { ++presses; });

  l.tap(l.el("pause"));
  CHECK(presses == 1);
  l.ui->show_pause(true);
  CHECK(l.ui->showing("pause"));

  l.tap(l.el("pause"));  // above the overlay
  CHECK(presses == 2);
  CHECK(l.ui->showing("pause"));
  // The overlay itself lets swipes through to the run.
  l.drag_from(vec2(360, 700));
  CHECK(l.game->presses == 1);

  l.ui->show_pause(false);
  CHECK_FALSE(l.ui->showing("pause"));

  // Hiding the HUD hides the overlay with it but leaves its own state alone.
  l.ui->show_pause(true);
  l.ui->show_hud(false);
  CHECK_FALSE(l.ui->showing("hud"));
  CHECK(l.ui->showing("pause"));
}

TEST_CASE("result screen: score, counts, best line, and what a later showing rewrites") {
  Lobby l;
  int retries = 0, homes = 0;
  l.ui->retry_pressed.connect([&] { ++retries; });
  l.ui->home_pressed.connect([&] { ++homes; });
  l.ui->show_lobby(false);

  l.ui->show_result(true, 999, 0, 0, 1000);
  CHECK(l.ui->showing("result"));
  CHECK(l.text_of("result_score") == "999");
  CHECK(l.text_of("result_best") == "أفضل نتيجة: 1,000");
  CHECK(l.text_of("result_coins") == "0");
  CHECK(l.text_of("result_chests") == "0");
  const std::string title = l.text_of("result_title");
  CHECK(title == "أمسك بك البوليس");

  l.tap(l.el("retry"));
  CHECK(retries == 1);
  l.tap(l.el("home"));
  CHECK(homes == 1);

  l.ui->show_result(false);
  CHECK_FALSE(l.ui->showing("result"));
  CHECK(l.text_of("result_score") == "999");  // kept while hidden

  l.ui->show_result(true, 1000, 42, 2, 1000);
  CHECK(l.text_of("result_score") == "1,000");
  CHECK(l.text_of("result_coins") == "42");
  CHECK(l.text_of("result_chests") == "2");
  CHECK(l.text_of("result_title") == title);
}
