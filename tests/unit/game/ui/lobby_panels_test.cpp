// The missions panel and the chest panel.

#include <doctest/doctest.h>

#include "engine/audio/audio_player.h"
#include "engine/ui/containers.h"
#include "engine/ui/toggle_switch.h"
#include "game/sfx/sfx.h"
#include "game/ui/lobby_kit.h"
#include "game/ui/lobby_text.h"
#include "lobby_fixture.h"

using namespace lobby_test;

namespace {

// Finds the shown row of a mission by its "id" meta, or null when there is none. Rows that are
// hidden or waiting for deletion are passed over, so an outdated row with the same id is not
// returned. Fetch the row again after a claim instead of keeping the pointer.
vr::Control* row_for(LobbyUI& ui, const std::string& id) {
  for (const auto& c : ui.element("mission_rows")->children())
    if (c->visible() && !c->is_queued_for_deletion() && c->meta_string("id") == id) return static_cast<vr::Control*>(c.get());
  return nullptr;
}

}  // namespace

TEST_CASE("mission rows: progress cut at the goal, bar fill, and the three states") {
  Lobby l;
  l.to_lobby();
  // The new profile's own missions are dropped, so the three set below are all it knows. They
  // cover a finished mission not yet claimed, one not begun and one already claimed.
  l.data.missions.clear();
  l.data.missions.set("run500", MissionState{730, true, false});
  l.data.missions.set("coins150", MissionState{0, false, false});
  l.data.missions.set("chest2", MissionState{2, true, true});
  l.tap(l.el("tile_missions"));
  REQUIRE(l.ui->showing("missions"));
  // The rows come from the mission pool and not from the profile, so missions missing from the
  // profile get a row too.
  CHECK(l.el("mission_rows")->child_count() == l.data.MISSION_POOL.size());

  // Sizes are compared below, and they settle in layout. The second pass is for wrapping labels,
  // whose height follows from the width found in the first.
  l.layer.layout();
  l.layer.layout();
  vr::Control* full = row_for(*l.ui, "run500");
  CHECK(shows_text(full, "500 / 500"));
  auto* track = full->find_child_as<vr::Control>("Track");
  auto* fill = full->find_child_as<vr::Control>("Fill");
  REQUIRE(fill);
  // Progress of 730 against a goal of 500 would make the bar 1.46 times as wide as its track if it
  // were not cut.
  CHECK(fill->size().x == doctest::Approx(track->size().x));
  CHECK(fill->size().y == doctest::Approx(12));
  CHECK(button_named(full, "خُذ") != nullptr);

  vr::Control* empty = row_for(*l.ui, "coins150");
  CHECK(shows_text(empty, "0 / 150"));
  // With no progress the fill is left out altogether, not drawn with zero width.
  CHECK(empty->find_child("Fill") == nullptr);
  CHECK(shows_text(empty, "قيد التنفيذ"));

  CHECK(shows_text(row_for(*l.ui, "chest2"), "تم"));
  // Missions the profile does not know count as not started.
  CHECK(shows_text(row_for(*l.ui, "jump20"), "0 / 20"));
}

TEST_CASE("claiming a done mission: diamonds, the claim sound, the row then says done") {
  Lobby l;
  // The sound players are set up under this tree's root, before the press and the claim that are
  // to be heard.
  game::Sfx::setup(l.tree.root());
  l.to_lobby();
  l.data.missions.clear();
  l.data.missions.set("run500", MissionState{500, true, false});
  l.data.diamonds = 3;
  l.ui->show_missions(true);
  // The sheet is still moving in. The button's centre is read after it has come to rest, so that
  // the press and the release both land on it.
  l.wait(0.4f);

  // The press sounds the tap; letting go claims, with the claim's own sound.
  const vec2 take = l.centre(button_named(row_for(*l.ui, "run500"), "خُذ"));
  l.touch(vr::InputType::TouchPress, take);
  // Read between press and release, so the tap's sound is already counted and a higher index later
  // can only come from the release.
  const uint64_t sounds = game::Sfx::next_index();
  l.touch(vr::InputType::TouchRelease, take);
  // 3 diamonds before, 15 for this mission.
  CHECK(l.data.diamonds == 18);
  CHECK(l.data.missions.get("run500").claimed);
  // The claim's own sound is among what plays now (the chip's count ticks beside it).
  bool claimed_sound = false;
  // A player slot can be null. The claim is recognised by its stream, whichever slot it landed in.
  for (const vr::AudioPlayer* p : game::Sfx::players())
    claimed_sound = claimed_sound || (p && p->stream() == game::Sfx::stream("claim"));
  CHECK(claimed_sound);
  CHECK(game::Sfx::next_index() > sounds);
  l.wait(1.0f);  // the chip rolls up to the new count
  CHECK(l.text_of("diamonds") == "18");
  // The row is looked up again, because the one that was tapped may have been replaced.
  vr::Control* row = row_for(*l.ui, "run500");
  CHECK(shows_text(row, "تم"));
  CHECK(button_named(row, "خُذ") == nullptr);

  l.tap(button_named(l.el("missions_sheet"), "✕"));
  CHECK_FALSE(l.ui->showing("missions"));
}

TEST_CASE("chest panel: the rarest tier first, each opening names its own tier") {
  Lobby l;
  l.to_lobby();
  l.data.chests.clear();
  l.data.chests.set("normal", 2);
  l.data.chests.set("rare", 0);
  l.data.chests.set("legendary", 1);
  l.tap(l.el("tile_chests"));
  REQUIRE(l.ui->showing("chests"));
  // Legendary comes up first although there are more normal chests: the rarity decides, not the
  // count.
  CHECK(l.text_of("chest_tier") == "صندوق أسطوري");
  CHECK(l.text_of("chest_counts") == "عادي 2   ·   نادر 0   ·   أسطوري 1");
  CHECK(l.text_of("chest_reward").empty());

  vr::Button* open = l.button("chest_open");
  // Taken before the tap, since the opening changes the profile at once.
  const int64_t gold = l.data.gold;
  l.tap(open);
  // The chest is opened at once; the panel plays it out before it tells what came.
  CHECK(l.data.chest_count("legendary") == 0);
  CHECK(l.text_of("chest_reward").empty());
  vr::Control* chest = l.el("chests_sheet")->find_child_as<vr::Control>("Chest");
  REQUIRE(chest);
  l.wait(0.3f);
  CHECK(chest->translation != vr::vec2(0.0f));  // it shakes
  l.tap(open);                                  // a tap meanwhile waits for this one
  // Had the second tap counted, the next tier with a chest, normal, would have dropped to 1.
  CHECK(l.data.chest_count("normal") == 2);
  l.wait(2.0f);
  // The label still names the tier that was opened, although no legendary chest is left.
  CHECK(l.text_of("chest_tier") == "صندوق أسطوري");
  CHECK(l.text_of("chest_counts") == "عادي 2   ·   نادر 0   ·   أسطوري 0");
  CHECK(l.text_of("chest_reward").rfind("+", 0) == 0);
  CHECK(l.data.gold > gold);
  l.wait(1.0f);
  CHECK(l.text_of("gold") == std::to_string(l.data.gold));

  l.tap(open);
  // As long as the 0.3 s and 2.0 s of the first opening together, so this one has played out too.
  // Rare has no chests and is skipped, which makes it a normal one.
  l.wait(2.3f);
  CHECK(l.text_of("chest_tier") == "صندوق عادي");
  CHECK(l.text_of("chest_counts") == "عادي 1   ·   نادر 0   ·   أسطوري 0");

  // The last outcome survives closing and reopening.
  const std::string last = l.text_of("chest_reward");
  l.tap(l.el("chest_back"));
  CHECK_FALSE(l.ui->showing("chests"));
  l.ui->show_chest_panel(true);
  CHECK(l.text_of("chest_reward") == last);
}

TEST_CASE("chest panel with no chests: the open button rests and the line says why") {
  Lobby l;
  l.to_lobby();
  l.data.chests.clear();
  l.ui->show_chest_panel(true);
  CHECK(l.button("chest_open")->disabled());
  // The button is disabled, so the tap must leave the counts and the line as they are.
  l.tap(l.el("chest_open"));
  CHECK(l.text_of("chest_reward") == "ما عندك صناديق");
  CHECK(l.text_of("chest_counts") == "عادي 0   ·   نادر 0   ·   أسطوري 0");
  // With no chest of any tier the label falls back to normal.
  CHECK(l.text_of("chest_tier") == "صندوق عادي");
}

TEST_CASE("open panels keep taps from the lobby beneath") {
  Lobby l;
  l.to_lobby();
  int plays = 0;
  l.ui->play_pressed.connect([&] { ++plays; });
  // Measured while the lobby is uncovered. The taps below go to this same point, where the button
  // lies under the panel.
  const vec2 play = l.centre(l.el("play"));
  for (const char* panel : {"missions", "chests"}) {
    l.ui->show_alone(panel);
    // Makes sure the lobby is showing beneath the panel. With the lobby hidden, the taps would
    // miss the play button for the wrong reason.
    l.ui->show_lobby(true);
    l.tap(play);
    // High on the screen, in the header band, where a drag reaches the game as long as no panel is
    // open.
    l.drag_from(vec2(360, 120));
  }
  CHECK(plays == 0);
  CHECK(l.game->presses == 0);
}

namespace {

// The settings row whose title is `title`.
vr::Control* setting_row(LobbyUI& ui, const std::string& title) {
  // Matched by the "title" meta, with the same filter as for the mission rows.
  for (const auto& c : ui.element("setting_rows")->children())
    if (c->visible() && !c->is_queued_for_deletion() && c->meta_string("title") == title)
      return static_cast<vr::Control*>(c.get());
  return nullptr;
}

// The level whose button shows in the quality row's teal.
std::string chosen_level(LobbyUI& ui) {
  std::vector<vr::Button*> levels;
  collect(setting_row(ui, "جودة الصورة"), levels);
  // The colour is taken from a sample button of the kit, so the check follows the kit if its teal
  // changes.
  const vr::Color teal = kit::button("", 18, "teal")->style_normal->fill;
  std::string chosen;
  // The levels of all teal buttons are joined. Two lit at once would give something like "lowhigh"
  // and none an empty string, so comparing with one level also proves that it is the only one.
  for (vr::Button* b : levels)
    if (b->style_normal->fill == teal) chosen += b->meta_string("level");
  return chosen;
}

}  // namespace

TEST_CASE("settings sheet: switches flip and save, the quality row takes one level, each change is announced") {
  Lobby l;
  l.to_lobby();
  std::vector<std::string> told;
  l.ui->profile_changed.connect([&](ProfileChange what) { told.push_back(profile_change_name(what)); });
  l.tap(l.el("gear"));
  REQUIRE(l.ui->showing("settings"));
  // A device not measured yet draws at high, and the row says so.
  REQUIRE(l.data.settings.quality.empty());
  // High is only what the row shows. The stored setting stays empty until a level is tapped.
  CHECK(chosen_level(*l.ui) == "high");

  // Each switch shows its state by itself, and a tap flips it.
  auto sound = setting_row(*l.ui, "الصوت")->find_child_as<vr::ToggleSwitch>("Toggle");
  auto fps = setting_row(*l.ui, "عرض الإطارات في الثانية")->find_child_as<vr::ToggleSwitch>("Toggle");
  REQUIRE(sound);
  REQUIRE(fps);
  CHECK(sound->on());
  CHECK_FALSE(fps->on());
  l.wait(0.4f);
  l.tap(sound);
  CHECK_FALSE(l.data.settings.sound);
  // Asked of the same control that was tapped: it flips in place.
  CHECK_FALSE(sound->on());

  const struct {
    const char* text;
    const char* level;
  } levels[] = {{"منخفضة", "low"}, {"متوسطة", "medium"}, {"عالية", "high"}};
  // High comes last, so the row has to return to it from another level, and the setting now holds
  // it explicitly instead of being empty.
  for (const auto& c : levels) {
    CAPTURE(c.level);
    l.tap(button_named(setting_row(*l.ui, "جودة الصورة"), c.text));
    CHECK(l.data.settings.quality == c.level);
    CHECK(chosen_level(*l.ui) == c.level);
  }
  // One change from the sound switch and three from the levels, told one by one and in the same
  // words.
  CHECK(told == std::vector<std::string>(4, "settings"));

  // What the sheet chose is on disk.
  GameData reloaded;
  // Nothing here has asked for a save, so the file must come from the changes themselves. It is
  // read from the temporary save folder that the fixture set, which is in force while `l` lives.
  reloaded.load_game();
  CHECK(reloaded.settings == l.data.settings);
}
