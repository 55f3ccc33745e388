// The HUD, the pause overlay and the result screen.

#include <doctest/doctest.h>

#include "lobby_fixture.h"

using namespace lobby_test;

TEST_CASE("HUD readouts: the score grouped, coins and chests plain") {
  Lobby l;
  // The last row leaves the score at 1000, and the check after the loop relies on that. Coins of
  // 1500 beside a score of 1,000 show that only the score gets a comma.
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

TEST_CASE("pause: every tap on II raises pause_pressed; only show_pause hides the menu") {
  Lobby l;
  l.ui->show_lobby(false);
  l.ui->show_splash(false);
  l.ui->show_hud(true);
  int presses = 0;
  // The test only counts the signal and never answers it with show_pause, so any change in the
  // overlay's visibility would have to come from the tap itself.
  l.ui->pause_pressed.connect([&] { ++presses; });

  l.tap(l.el("pause"));
  CHECK(presses == 1);
  l.ui->show_pause(true);
  CHECK(l.ui->showing("pause"));

  // The second tap has to reach the II button while the overlay is up. The count goes to 2 and the
  // menu stays, because raising the signal and hiding the menu are separate steps.
  l.tap(l.el("pause"));  // above the menu
  CHECK(presses == 2);
  CHECK(l.ui->showing("pause"));
  // A paused run takes no swipes: the menu holds them.
  l.wait(0.4f);
  l.drag_from(vec2(360, 1100));
  // Here presses belongs to the game and not to the local counter: a drag that got past the menu
  // would make it non-zero.
  CHECK(l.game->presses == 0);
  // Its buttons: resume is the toggle again; restart and the hall pass the curtain.
  int restarts = 0, halls = 0;
  l.ui->restart_pressed.connect([&] { ++restarts; });
  l.ui->hall_pressed.connect([&] { ++halls; });
  // Resume has no signal of its own. It raises pause_pressed, so the count goes from 2 to 3.
  l.tap(l.el("resume"));
  CHECK(presses == 3);
  l.tap(l.el("restart"));
  l.wait(0.3f);
  // The signal comes some time after the tap, so the count is read only after 0.3 s. Another 0.5 s
  // goes by before the next button is tapped.
  CHECK(restarts == 1);
  l.wait(0.5f);
  l.tap(l.el("hall"));
  l.wait(0.3f);
  CHECK(halls == 1);
  l.wait(0.5f);
  l.tap(l.el("pause_settings"));
  CHECK(l.ui->showing("settings"));
  l.ui->show_settings(false);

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

  // The arguments are the score, coins, chests and best. The score is one below the best, so the
  // two lines have to show different numbers.
  l.ui->show_result(true, 999, 0, 0, 1000);
  CHECK(l.ui->showing("result"));
  // The score counts up from nothing.
  CHECK(l.text_of("result_score") == "0");
  l.wait(1.6f);
  // The count-up has to be over within the 1.6 s waited, since the label is compared with the
  // exact final figure.
  CHECK(l.text_of("result_score") == "999");
  CHECK(l.text_of("result_best") == "أفضل نتيجة: 1,000");
  CHECK(l.text_of("result_coins") == "0");
  CHECK(l.text_of("result_chests") == "0");
  const std::string title = l.text_of("result_title");
  CHECK(title == "أمسك بك البوليس");

  l.tap(l.el("retry"));
  l.wait(0.3f);
  CHECK(retries == 1);
  l.wait(0.5f);
  l.tap(l.el("home"));
  l.wait(0.3f);
  CHECK(homes == 1);

  l.ui->show_result(false);
  CHECK_FALSE(l.ui->showing("result"));
  CHECK(l.text_of("result_score") == "999");  // kept while hidden

  // Score, coins and chests all differ from the first showing, so a label left over from it would
  // fail. The title has to come out the same.
  l.ui->show_result(true, 1000, 42, 2, 1000);
  l.wait(1.6f);
  CHECK(l.text_of("result_score") == "1,000");
  CHECK(l.text_of("result_coins") == "42");
  CHECK(l.text_of("result_chests") == "2");
  CHECK(l.text_of("result_title") == title);
}

TEST_CASE("result: a new best is told, the missions the run moved on are listed, toasts keep off the figures") {
  Lobby l;
  l.ui->show_lobby(false);
  // These values must be in place before show_hud(true), which takes them as the starting point:
  // best 500, run500 at 120 and jump20 at 19.
  l.data.best_score = 500;
  l.data.missions.clear();
  l.data.missions.set("run500", MissionState{120, false, false});
  l.data.missions.set("jump20", MissionState{19, false, false});
  l.ui->show_hud(true);  // the run begins: what it changes is measured from here
  // The run as the shell books it.
  l.data.missions.set("run500", MissionState{380, false, false});
  l.data.missions.set("jump20", MissionState{20, true, false});
  // The stored best already equals the score when the result is shown, so comparing 640 with 640
  // could not reveal a new best. The 500 from the start of the run is what tells.
  l.data.best_score = 640;
  l.ui->show_hud(false);
  l.ui->show_result(true, 640, 12, 0, 640);
  l.wait(2.0f);
  CHECK(l.el("result_banner")->opacity == doctest::Approx(1.0f));
  std::vector<std::string> moved;
  // Rows queued for deletion can still be among the children, so they are skipped and only the
  // rows of this showing are compared, in order.
  for (const auto& row : l.el("result_missions")->children())
    if (!row->is_queued_for_deletion()) moved.push_back(row->meta_string("id"));
  CHECK(moved == std::vector<std::string>{"run500", "jump20"});
  // 380 at the end less 120 at the start gives the +260. The other row went from 19 to 20 with its
  // second field set, and reads as done.
  CHECK(shows_text(l.el("result_missions"), "+260"));
  CHECK(shows_text(l.el("result_missions"), "تمّت!"));

  l.ui->toast("تعذّر حفظ التقدم");
  // The toast was just added, so a layout pass has to place it before its rectangle can be read.
  l.layer.layout();
  vr::Rect2 toast;
  for (const auto& c : l.ui->root()->children())
    if (c->name() == "Toast") toast = static_cast<vr::Control*>(c.get())->global_rect();
  const vr::Rect2 sheet = l.el("result_sheet")->global_rect();
  // The y axis points down, so the toast's bottom edge must not pass the top edge of the sheet.
  CHECK(toast.end().y <= sheet.position.y);

  // Not a best: no banner.
  l.ui->show_result(false);
  // Showing the HUD starts a new run, measured from the best of 640. A score of 300 leaves that
  // best alone.
  l.ui->show_hud(true);
  l.ui->show_hud(false);
  l.ui->show_result(true, 300, 1, 0, 640);
  l.wait(2.0f);
  CHECK(l.el("result_banner")->opacity == doctest::Approx(0.0f));
}
