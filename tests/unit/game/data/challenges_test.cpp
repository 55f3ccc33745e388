/*
 * Exercises Challenges, which holds the daily challenge state together with a small set of ghosts,
 * at most one for each track. Runs go in through offer(), which reports whether the run was kept,
 * and ghost() looks a track up. The state leaves as two JSON values and returns through apply(),
 * with first_wrong_type() checking the types separately. The date is passed in by the caller, so
 * no check depends on the real clock.
 */
#include <doctest/doctest.h>

#include "game/data/challenges.h"

using namespace game;

TEST_CASE("a track keeps its best run as its ghost; yesterday's daily ghost goes, and only a few are kept") {
  Challenges c;
  const std::string today = "2027-01-03";
  CHECK(c.offer("daily:2027-01-02", 900, "old", "2027-01-02"));
  CHECK(c.offer(Challenges::BEST_TRACK, 500, "b500", today));
  CHECK_FALSE(c.ghost("daily:2027-01-02"));  // a new day's offer clears the old day's
  CHECK(c.offer(Challenges::daily_track(today), 300, "d300", today));
  // An equal score does not replace a ghost: the first run to reach 300 stays until 800 beats it.
  CHECK_FALSE(c.offer(Challenges::daily_track(today), 300, "d300b", today));  // not better
  CHECK_FALSE(c.offer(Challenges::daily_track(today), 200, "d200", today));
  CHECK(c.offer(Challenges::daily_track(today), 800, "d800", today));
  REQUIRE(c.ghost(Challenges::daily_track(today)));
  CHECK(c.ghost(Challenges::daily_track(today))->code == "d800");
  CHECK(c.ghost(Challenges::BEST_TRACK)->score == 500);

  CHECK(c.offer("race:x", 10, "x", today));
  CHECK(c.offer("race:y", 10, "y", today));
  // By now four tracks have been offered (best, today's daily, x and y), so the size can only
  // match if the cap is no more than four.
  CHECK(c.ghosts.size() == Challenges::MAX_GHOSTS);
  // One character over the limit is refused, and so is the empty code below; x and y got in with
  // the same score.
  CHECK_FALSE(c.offer("race:z", 10, std::string(Challenges::MAX_GHOST_CHARS + 1, 'A'), today));
  CHECK_FALSE(c.offer("race:z", 10, "", today));
}

TEST_CASE("the daily state and the ghosts write out and read back; a save without them reads as nothing raced") {
  Challenges c;
  c.daily = daily::State{"2027-01-03", 4, 1200, 9};
  c.offer(Challenges::BEST_TRACK, 500, "AbC-_9", "2027-01-03");
  c.offer(Challenges::daily_track("2027-01-03"), 1200, "XyZ", "2027-01-03");
  const vr::Json d = c.daily_json(), g = c.ghosts_json();
  CHECK(Challenges::first_wrong_type(&d, &g).empty());
  // Reading starts from a default object, so equality with c shows that the two JSON values carry
  // the whole state.
  Challenges back;
  back.apply(&d, &g);
  CHECK(back == c);

  Challenges none;
  none.apply(nullptr, nullptr);
  CHECK(none == Challenges{});
}

TEST_CASE("a daily field or a ghost of the wrong type is named; odd but well-typed values are tamed") {
  struct Case {
    const char* daily;
    const char* ghosts;
    const char* wrong;
  } cases[] = {
      {R"({"streak":"3"})", "[]", "daily.streak"},
      {R"({"day":20210103})", "[]", "daily.day"},
      {R"([1,2])", "[]", "daily"},
      {"{}", R"({"run":"x"})", "ghosts"},
      {"{}", R"([{"track":"best","score":"1","run":"x"}])", "ghosts.0.score"},
      {"{}", R"([{"track":"best","score":1,"run":"x"}, 7])", "ghosts.1"},
      {"{}", R"([{"track":"best","score":1,"run":["x"]}])", "ghosts.0.run"},
      {R"({"streak":3,"day":"2027-01-03","later_key":[true]})", R"([{"track":"best","score":1,"run":"x","more":{}}])", ""},
  };
  // The result is a dotted path to the first bad value, with array elements named by index: a 7 in
  // second place gives ghosts.1. Unknown keys such as later_key are passed over, and an empty path
  // means that all is well.
  for (const Case& k : cases) {
    INFO(k.daily << " " << k.ghosts);
    const vr::Json d = vr::Json::parse(k.daily), g = vr::Json::parse(k.ghosts);
    CHECK(Challenges::first_wrong_type(&d, &g) == k.wrong);
  }
  // A day that is no date, repeated tracks and more ghosts than are kept.
  const vr::Json d = vr::Json::parse(R"({"day":"yesterday","streak":-5,"best":1e300})");
  const vr::Json g = vr::Json::parse(
      R"([{"track":"best","score":1,"run":"a"},{"track":"best","score":2,"run":"b"},{"track":"t1","score":1,"run":"c"},
          {"track":"t2","score":1,"run":"d"},{"track":"t3","score":1,"run":"e"},{"track":"","score":1,"run":"f"}])");
  Challenges c;
  c.apply(&d, &g);
  // Values are tamed one at a time: a day that does not parse becomes empty, a streak of -5
  // becomes 0, and 1e300 must not turn negative on its way to an integer.
  CHECK(c.daily.last_day.empty());
  CHECK(c.daily.streak == 0);
  CHECK(c.daily.best > 0);
  CHECK(c.ghosts.size() == Challenges::MAX_GHOSTS);
  // For a repeated track the first entry in the file wins, even though the second has the higher
  // score.
  CHECK(c.ghost("best")->code == "a");
}
