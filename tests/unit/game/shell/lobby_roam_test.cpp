// The hero and the lobby camera in the hall on their own: the stick, the keys, the
// walkable area, the follow camera, the kiosk in reach and the dances.

#include "game/shell/lobby_roam.h"

#include <doctest/doctest.h>

#include <cmath>

using game::LobbyRoam;
using vr::vec2;
using vr::vec3;

namespace {

constexpr float DT = 1.0f / 60.0f;
constexpr vec2 PRESS(360.0f, 760.0f);
using Pose = LobbyRoam::Pose;

// An open hall with two kiosks of the real one, nothing in the camera's way.
LobbyRoam open_hall() {
  LobbyRoam r;
  r.set_hall({{"outfits", "متجر الأزياء", {8.4f, 0.62f, -9.0f}, {0, 0, 1}},
              {"characters", "مركز الشخصيات", {8.4f, 0.62f, -23.0f}, {0, 0, 1}}},
             {});
  return r;
}

}  // namespace

TEST_CASE("walking speed with keys and the stick") {
  struct Case {
    const char* name;
    vec2 keys;     // the held keys' direction
    vec2 drag;     // stick drag from the press point, canvas pixels (0: none)
    vec3 velocity;  // metres per second in the hall
    Pose pose;
  } cases[] = {
      {"W and D together walk diagonally at 3.4, not 4.8", {1, -1}, vec2(0), vec3(2.404f, 0, -2.404f), Pose::RUN},
      {"left", {-1, 0}, vec2(0), vec3(-3.4f, 0, 0), Pose::RUN},
      {"a 35-pixel drag up walks into the hall at 1.7", {0, 0}, vec2(0, -35), vec3(0, 0, -1.7f), Pose::RUN},
      {"a long drag is held to full deflection", {0, 0}, vec2(300, 0), vec3(3.4f, 0, 0), Pose::RUN},
      {"a key and the stick together stay at full speed", {1, 0}, vec2(0, 70), vec3(2.404f, 0, 2.404f), Pose::RUN},
      {"a 3-pixel drag stays idle", {0, 0}, vec2(3, 0), vec3(0), Pose::IDLE},
      {"opposite keys cancel", {0, 0}, vec2(0), vec3(0), Pose::IDLE},
  };
  for (const Case& c : cases) {
    CAPTURE(c.name);
    LobbyRoam r = open_hall();
    r.place_hero(vec3(8.0f, 0.636f, 0.0f));
    if (c.drag != vec2(0)) {
      r.press(0, PRESS);
      r.drag(0, PRESS + c.drag);
    }
    const vec3 start = r.hero_pos();
    LobbyRoam::Hero h;
    for (int i = 0; i < 60; ++i) h = r.walk(DT, c.keys);
    const vec3 v = r.hero_pos() - start;
    CHECK(v.x == doctest::Approx(c.velocity.x).epsilon(0.01));
    CHECK(v.z == doctest::Approx(c.velocity.z).epsilon(0.01));
    CHECK(r.hero_pos().y == doctest::Approx(0.636f));
    CHECK(h.pose == c.pose);
    CHECK(h.moved == (c.pose == Pose::RUN));
    // The run clip plays at the walking speed, whatever the deflection.
    CHECK(h.speed == doctest::Approx(c.pose == Pose::RUN ? 3.4f : 0.0f));
  }
}

TEST_CASE("the hero faces where it walks and keeps its facing standing") {
  LobbyRoam r = open_hall();
  LobbyRoam::Hero h = r.walk(DT, vec2(0, -1));
  CHECK(h.turn);
  CHECK(h.face == r.hero_pos() + vec3(0, 0, -1));
  h = r.walk(DT, vec2(0));
  CHECK(h.pose == Pose::IDLE);
  CHECK_FALSE(h.turn);
}

TEST_CASE("the walkable area holds the hero in, still running against the edge") {
  struct Case {
    vec3 start;
    vec2 keys;
    vec3 held;
  } cases[] = {
      {{-1.2f, 0.636f, 0.0f}, {-1, 0}, {-1.2f, 0.636f, 0.0f}},
      {{18.9f, 0.636f, 0.0f}, {1, 0}, {19.0f, 0.636f, 0.0f}},
      {{5.0f, 0.636f, -33.9f}, {0, -1}, {5.0f, 0.636f, -34.0f}},
      {{5.0f, 0.636f, 29.9f}, {0, 1}, {5.0f, 0.636f, 30.0f}},
  };
  for (const Case& c : cases) {
    CAPTURE(c.held.x);
    CAPTURE(c.held.z);
    LobbyRoam r = open_hall();
    r.place_hero(c.start);
    LobbyRoam::Hero h;
    for (int i = 0; i < 30; ++i) h = r.walk(DT, c.keys);
    CHECK(r.hero_pos() == c.held);
    CHECK(h.pose == Pose::RUN);
  }
}

TEST_CASE("the stick: any finger takes it, only its finger moves or releases it") {
  LobbyRoam r;
  CHECK(r.press(2, PRESS));
  CHECK(r.stick_finger() == 2);
  CHECK(r.stick_anchor() == PRESS);
  CHECK(r.stick() == vec2(0));  // no deflection before a drag
  CHECK_FALSE(r.drag(1, PRESS + vec2(0, 20)));  // another finger
  CHECK(r.stick() == vec2(0));
  CHECK(r.drag(2, PRESS + vec2(42, 56)));
  CHECK(r.stick().x == doctest::Approx(0.6f));
  CHECK(r.stick().y == doctest::Approx(0.8f));
  CHECK_FALSE(r.release(1));
  CHECK(r.release(2));
  CHECK(r.stick_finger() == -1);
  CHECK(r.stick() == vec2(0));

  // A press and release without a drag leaves no deflection; letting go of nothing
  // changes nothing.
  r.press(0, PRESS);
  r.release(0);
  CHECK(r.stick() == vec2(0));
  CHECK_FALSE(r.let_go());
  r.press(0, PRESS);
  r.drag(0, PRESS + vec2(70, 0));
  CHECK(r.let_go());
  CHECK(r.stick() == vec2(0));
  CHECK_FALSE(r.drag(0, PRESS + vec2(70, 0)));  // the finger no longer holds it
}

TEST_CASE("the kiosk in reach: nearest wins, 4.2 m is out of reach, ties go to the first") {
  struct Case {
    vec3 at;
    const char* id;
  } cases[] = {
      {{8.4f, 0.636f, -5.0f}, "outfits"},      // 4.0 m from the outfit kiosk
      {{8.4f, 0.636f, -4.8f}, ""},             // 4.2 m
      {{8.4f, 0.636f, -16.0f}, ""},            // 7 m from both
      {{8.4f, 0.636f, -19.5f}, "characters"},
      {{1.2f, 0.636f, 1.2f}, ""},
  };
  for (const Case& c : cases) {
    CAPTURE(c.id);
    LobbyRoam r = open_hall();
    r.place_hero(c.at);
    r.walk(DT, vec2(0));
    CHECK(r.kiosk_in_reach().id == c.id);
  }
  // Two kiosks at the same distance: the earlier in the list.
  LobbyRoam tie;
  tie.set_hall({{"a", "A", {0, 0, 2}, {0, 0, 1}}, {"b", "B", {0, 0, -2}, {0, 0, 1}}}, {});
  tie.place_hero(vec3(0));
  tie.walk(DT, vec2(0));
  CHECK(tie.kiosk_in_reach().id == "a");
  CHECK(tie.kiosk_in_reach().title == "A");
}

TEST_CASE("the flight ends on the follow pose; the camera then closes 99.5 % of a jump in a second") {
  LobbyRoam r = open_hall();
  CHECK(r.splash().pose == Pose::IDLE);
  CHECK(r.splash().face == vec3(3.5f, 0.636f, 4.5f));  // the camera's place at the hero's height
  LobbyRoam::Hero h = r.fly(0.0f);
  CHECK(r.cam_pos() == LobbyRoam::CAM_START_POS);
  CHECK(h.pose == Pose::RUN);
  CHECK(h.speed == doctest::Approx(3.2f));
  CHECK_FALSE(h.moved);  // runs in place
  r.fly(1.0f);
  CHECK(r.cam_pos() == LobbyRoam::HERO_START + vec3(0.0f, 2.25f, 5.2f));
  CHECK(r.cam_look() == LobbyRoam::HERO_START + vec3(0.0f, 1.35f, 0.0f));

  r.walk(DT, vec2(0));
  CHECK(r.cam_pos() == LobbyRoam::HERO_START + LobbyRoam::LOBBY_OFFSET);  // no jump after the flight
  const vec3 from = r.cam_pos();
  r.place_hero(r.hero_pos() + vec3(10.0f, 0, 0));
  for (int i = 0; i < 60; ++i) r.walk(DT, vec2(0));
  const float closed = (r.cam_pos().x - from.x) / 10.0f;
  CHECK(closed == doctest::Approx(1.0 - std::pow(1.0 - 5.0 / 60.0, 60)).epsilon(1e-3));
  CHECK(closed > 0.994f);

  // A fixed pose replaces the follow at once, until it is freed.
  r.fix_camera(vec3(1, 2, 3), vec3(1, 2, 0));
  r.walk(DT, vec2(0));
  CHECK(r.cam_pos() == vec3(1, 2, 3));
  CHECK(r.cam_look() == vec3(1, 2, 0));
  r.free_camera();
  r.walk(DT, vec2(0));
  CHECK(r.cam_pos() != vec3(1, 2, 3));
}

TEST_CASE("a column between the hero and the camera: it comes in front, never through") {
  LobbyRoam r;
  // A column 2 m behind the hero, where the follow camera would stand.
  vr::Aabb column;
  column.expand(vec3(-0.4f, 0.0f, 2.6f));
  column.expand(vec3(0.4f, 9.0f, 3.4f));
  r.set_hall({}, {column});
  r.place_hero(vec3(0.0f, 0.636f, 0.0f));
  for (int i = 0; i < 120; ++i) r.walk(DT, vec2(0));
  const vec3 look = LobbyRoam::follow_look(r.hero_pos());
  CHECK(r.cam_pos().z < 2.6f);
  CHECK(r.cam_pos().z > 0.0f);
  CHECK(glm::distance(r.cam_pos(), look) < glm::length(LobbyRoam::LOBBY_OFFSET));
}

TEST_CASE("standing still for 4 s the hero dances; a step ends it; a new best dances at once") {
  LobbyRoam r = open_hall();
  LobbyRoam::Hero h;
  for (int i = 0; i < 230; ++i) h = r.walk(DT, vec2(0));
  CHECK(h.pose == Pose::IDLE);
  for (int i = 0; i < 20; ++i) h = r.walk(DT, vec2(0));
  CHECK(h.pose == Pose::DANCE);
  CHECK(h.turn);  // to the camera
  CHECK(h.face.y == doctest::Approx(r.hero_pos().y));
  h = r.walk(DT, vec2(1, 0));
  CHECK(h.pose == Pose::RUN);
  CHECK(r.still_time() == 0.0f);
  CHECK(r.walk(DT, vec2(0)).pose == Pose::IDLE);

  for (const bool beat : {true, false}) {
    CAPTURE(beat);
    r.come_home(beat);
    CHECK((r.walk(DT, vec2(0)).pose == Pose::DANCE) == beat);
  }
}
