// The daily track and races: a daily run is set up on the day's seed and map and races
// the day's best; booking pays the day's first run once, keeps the streak and keeps the
// better run as the ghost; a shared run is raced on its own track.

#include <doctest/doctest.h>

#include "engine/scene/scene_tree.h"
#include "game/run/ghost.h"
#include "game/run/run_scene.h"
#include "game/shell/race_link.h"
#include "game/shell/run_host.h"
#include "tests/support/test_support.h"
#include "tests/unit/game/run/run_fixture.h"

using namespace game;

namespace {

struct Host {
  GameData data;
  vr::SceneTree tree;
  RunHost host{*tree.root(), run_test::stand_in_kit(std::make_shared<run_test::KitLog>()), data};
  std::string today = "2027-01-03";
  std::optional<RunOutcome> outcome;

  Host() {
    vr::set_user_data_dir_override(vr_test::make_temp_dir("daily_save"));
    vr::set_data_root(vr_test::binary_dir());
    host.today = [this] { return today; };
    host.on_finished = [this](const RunOutcome& o) { outcome = o; };
  }
  // Plays the current run to its end: a few lane changes, then straight on to a crash.
  RunOutcome play() {
    outcome.reset();
    RunScene* run = host.scene();
    run->give(Command::Start);
    for (int i = 0; i < 60 * 600 && !outcome; ++i) {
      if (i == 30) run->give(Command::Left);
      tree.step(1.0f / 60.0f);
    }
    REQUIRE(outcome);
    return *outcome;
  }
};

}  // namespace

TEST_CASE("a daily run is on the day's track for everyone, and a new day is another track") {
  Host h;
  h.host.start(RunKind::DAILY);
  const RunSim& sim = h.host.scene()->sim();
  CHECK(sim.setup().seed == daily::seed_of("2027-01-03"));
  const RunTrack t = daily_track(h.data, "2027-01-03");
  CHECK(h.data.MAPS.has(t.map));
  CHECK(h.host.scene()->replay().map == t.map);
  CHECK(h.data.track_map.empty());  // only the run's set-up saw the track's map

  // The same date builds the same first spawns; another date others.
  RunSim a(RunSetup{daily::seed_of("2027-01-03")}), b(RunSetup{daily::seed_of("2027-01-03")}),
      c(RunSetup{daily::seed_of("2027-01-04")});
  CHECK(a.state_hash() == b.state_hash());
  CHECK(a.state_hash() != c.state_hash());
}

TEST_CASE("booking daily runs: the day's first pays once, the better run becomes the ghost, the streak grows by day") {
  Host h;
  h.host.start(RunKind::DAILY);
  CHECK_FALSE(h.host.scene()->ghost());  // nothing to race on a first try
  const int64_t gold_before = h.data.gold;
  RunOutcome first = h.play();
  CHECK(first.day == "2027-01-03");
  CHECK(first.replay.finished);
  Booking b = book_run(h.data, first);
  CHECK(b.first_daily);
  CHECK(b.daily_streak == 1);
  CHECK(h.data.gold == gold_before + first.coins + daily::FIRST_RUN_GOLD);
  REQUIRE(h.data.challenges.ghost(Challenges::daily_track("2027-01-03")));
  CHECK(h.data.challenges.ghost(Challenges::BEST_TRACK));

  // A second try that day races the first, and pays no reward.
  h.host.start(RunKind::DAILY);
  REQUIRE(h.host.scene()->ghost());
  CHECK(h.host.scene()->ghost()->final_score() == first.score);
  const int64_t gold_mid = h.data.gold;
  const RunOutcome second = h.play();
  b = book_run(h.data, second);
  CHECK_FALSE(b.first_daily);
  CHECK(h.data.gold == gold_mid + second.coins);

  // The next day is a new track with no ghost yet; the streak counts two days.
  h.today = "2027-01-04";
  h.host.start(RunKind::DAILY);
  CHECK_FALSE(h.host.scene()->ghost());
  b = book_run(h.data, h.play());
  CHECK(b.first_daily);
  CHECK(b.daily_streak == 2);
  CHECK_FALSE(h.data.challenges.ghost(Challenges::daily_track("2027-01-03")));

  // All of it is in the profile: a game started later races the same ghosts.
  GameData later;
  later.load_game();
  CHECK(later.challenges == h.data.challenges);
  CHECK(later.challenges.daily.streak == 2);
}

TEST_CASE("a shared run is raced on its own seed and map, against itself") {
  Host h;
  h.host.start(RunKind::ORDINARY);
  const RunOutcome mine = h.play();
  book_run(h.data, mine);
  REQUIRE_FALSE(h.host.last_code().empty());
  // Sent as a link and opened from it, with whatever a messenger adds around it.
  const std::string link = race_link("https://example.org/vesko/", h.host.last_code());
  const RaceOpening opened = open_race("  " + link + "\n see you");
  REQUIRE(opened.track);
  CHECK(opened.track->ghost_score == mine.score);
  h.host.set_race(*opened.track);
  h.host.start(RunKind::RACE);
  CHECK(h.host.scene()->sim().setup().seed == mine.replay.seed);
  REQUIRE(h.host.scene()->ghost());
  CHECK(h.host.scene()->ghost()->final_score() == mine.score);

  // The player's own best, raced again.
  const std::optional<RunTrack> best = best_track(h.data);
  REQUIRE(best);
  CHECK(best->seed == mine.replay.seed);
}

TEST_CASE("the code is found in a link, a fragment or on its own, and anything else is refused in words") {
  const struct {
    const char* text;
    const char* code;
  } cases[] = {
      {"https://a.example/run/#race=VSab-_9", "VSab-_9"},
      {"#race=VSab", "VSab"},
      {"race=VSab", "VSab"},
      {"  VSab \n", "VSab"},
      {"VSab, beat that!", "VSab"},
      {"https://a.example/run/", "https"},
      {"", ""},
  };
  for (const auto& c : cases) CHECK_MESSAGE(race_code_in(c.text) == c.code, c.text);
  CHECK(race_link("", "VSab") == "VSab");

  for (const char* bad : {"", "https://a.example/#race=", "#race=VSAAAAAAAAAAAAAAAAAA"}) {
    const RaceOpening o = open_race(bad);
    CHECK_FALSE(o.track);
    CHECK(o.error == ShareError::Malformed);
    REQUIRE(o.refusal);
    CHECK(std::string(o.refusal) == share_refusal_text(ShareError::Malformed));
  }
}
