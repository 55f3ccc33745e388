// Roaming as the shell wires it: held keys and touches reach the roaming model only in
// the lobby, the hero node and the lobby camera follow it, the prompt names the kiosk
// in reach, and the follow camera keeps clear of the real hall's columns and planters.

#include <doctest/doctest.h>

#include <cmath>

#include "engine/ui/button.h"
#include "engine/ui/control.h"
#include "game/rig/character.h"
#include "game/shell/kiosk_views.h"
#include "game/world/station.h"
#include "tests/unit/game/shell/shell_fixture.h"

using namespace shell_test;

namespace {

constexpr vec2 PRESS(360.0f, 760.0f);

// A lobby with the camera settled on the hero.
struct Lobby : Shell {
  explicit Lobby(const Options& opt = {}) : Shell(opt) { enter_lobby(); }
};

}  // namespace

TEST_CASE("held keys and the stick walk the hero node; the camera node follows") {
  struct Case {
    const char* name;
    std::vector<vr::Key> keys;
    vec2 drag;
    vec3 velocity;
  } cases[] = {
      {"W and D", {vr::Key::W, vr::Key::D}, vec2(0), vec3(2.404f, 0, -2.404f)},
      {"S and Down count once", {vr::Key::S, vr::Key::Down}, vec2(0), vec3(0, 0, 3.4f)},
      {"Left arrow", {vr::Key::Left}, vec2(0), vec3(-3.4f, 0, 0)},
      {"a 35-pixel drag up", {}, vec2(0, -35), vec3(0, 0, -1.7f)},
  };
  for (const auto& c : cases) {
    CAPTURE(c.name);
    Lobby s;
    s.place(vec3(4.0f, 0.636f, 6.0f));  // open floor a few metres round
    for (vr::Key k : c.keys) s.key(k, true);
    if (c.drag != vec2(0)) {
      s.touch(vr::InputType::TouchPress, PRESS);
      s.touch(vr::InputType::TouchDrag, PRESS + c.drag);
    }
    s.step(1);
    const vec3 start = s.main->roam().hero_pos();
    s.step(60);
    const vec3 v = s.main->roam().hero_pos() - start;
    CHECK(v.x == doctest::Approx(c.velocity.x).epsilon(0.01));
    CHECK(v.z == doctest::Approx(c.velocity.z).epsilon(0.01));
    CHECK(s.hero().position() == s.main->roam().hero_pos());
    CHECK(s.hero().state() == "run");
    CHECK(s.hero().last_speed == doctest::Approx(3.4f));
    CHECK(s.lobby().cam->position() == s.main->roam().cam_pos());
    // Its front (+z) toward where it walks.
    const vec3 front = vr::transform_dir(s.hero().global_transform(), vec3(0, 0, 1));
    CHECK(glm::dot(glm::normalize(front), glm::normalize(c.velocity)) == doctest::Approx(1.0f).epsilon(1e-3));
  }
}

TEST_CASE("the stick shows while its finger drags and hides when it lets go") {
  Lobby s;
  s.touch(vr::InputType::TouchPress, PRESS, 2);
  s.touch(vr::InputType::TouchDrag, PRESS + vec2(42, 56), 2);
  s.step(1);
  CHECK(s.ui().element("stick")->is_visible_in_tree());
  s.touch(vr::InputType::TouchRelease, PRESS, 2);
  s.step(1);
  CHECK_FALSE(s.ui().element("stick")->is_visible_in_tree());
  CHECK(s.main->roam().stick() == vec2(0));

  SUBCASE("a sheet opening under the finger lets the stick go") {
    s.touch(vr::InputType::TouchPress, PRESS);
    s.touch(vr::InputType::TouchDrag, PRESS + vec2(70, 0));
    s.step(1);
    REQUIRE(s.ui().element("stick")->is_visible_in_tree());
    s.ui().show_shop(true);
    s.step(1);
    CHECK_FALSE(s.ui().element("stick")->is_visible_in_tree());
    CHECK(s.main->roam().stick_finger() == -1);
  }
}

TEST_CASE("touches and keys do nothing outside the lobby") {
  for (GameState st : {GameState::SPLASH, GameState::ENTERING, GameState::RUN, GameState::RESULT}) {
    CAPTURE(game_state_name(st));
    Shell s;
    if (st == GameState::ENTERING) s.ui().enter_pressed.emit();
    if (st == GameState::RUN || st == GameState::RESULT) s.main->start_run();
    if (st == GameState::RESULT) s.main->run()->finished.emit(1, 0, 1.0, 0);
    REQUIRE(s.state() == st);
    const vec3 before = s.main->roam().hero_pos();
    s.touch(vr::InputType::TouchPress, PRESS);
    s.touch(vr::InputType::TouchDrag, PRESS + vec2(60, 0));
    s.key(vr::Key::D, true);
    s.step(10);
    CHECK(s.main->roam().stick_finger() == -1);
    CHECK(s.main->roam().stick() == vec2(0));
    CHECK(s.main->roam().hero_pos() == before);
  }
}

TEST_CASE("the prompt names the kiosk in reach and hides out of reach") {
  Lobby s;
  s.place(vec3(8.4f, 0.636f, -5.0f));  // 4.0 m from the outfit kiosk
  s.step(1);
  CHECK(s.main->roam().kiosk_in_reach().title == "متجر الأزياء");
  CHECK(s.ui().element("prompt")->is_visible_in_tree());
  s.place(vec3(8.4f, 0.636f, -4.8f));  // 4.2 m: gone on the next frame
  s.step(1);
  CHECK(s.main->roam().kiosk_in_reach().title.empty());
  CHECK_FALSE(s.ui().element("prompt")->is_visible_in_tree());
  // The real hall's other kiosks carry their own titles.
  s.place(vec3(13.0f, 0.636f, -7.0f));
  s.step(1);
  CHECK(s.main->roam().kiosk_in_reach().title == "ساحة الرقص");
}

TEST_CASE("the follow camera never stands behind a column from the hero, and eases back out") {
  Lobby s;
  const LobbyRoam& roam = s.main->roam();
  const std::vector<vr::Aabb> blockers = game::Station::sight_blockers(*s.lobby().root);
  auto look = [&] { return LobbyRoam::follow_look(roam.hero_pos()); };
  // Just past the column at (9.5, -2) of the column row: its usual place lies behind it.
  s.place(vec3(9.5f, 0.636f, -3.4f));
  float closest = 1e9f;
  for (int i = 0; i < 90; ++i) {
    s.step(1);
    CHECK(game::Station::clear_fraction(look(), roam.cam_pos(), blockers) >= 1.0f);
    closest = std::min(closest, glm::distance(look(), roam.cam_pos()));
  }
  CHECK(closest < glm::length(LobbyRoam::LOBBY_OFFSET - vec3(0, LobbyRoam::LOOK_HEIGHT, 0)) - 1.0f);
  // On open floor it goes back to its usual place behind the hero.
  s.place(vec3(4.0f, 0.636f, 6.0f));
  s.step(120);
  CHECK(glm::distance(roam.cam_pos(), roam.hero_pos() + LobbyRoam::LOBBY_OFFSET) < 0.05f);
}

TEST_CASE("a planter between the hero and the camera: the camera rises over it, it does not close in") {
  Lobby s;
  const LobbyRoam& roam = s.main->roam();
  const std::vector<vr::Aabb> blockers = game::Station::sight_blockers(*s.lobby().root);
  // Before the characters kiosk, the planter at z -15 stands right behind the hero.
  s.place(vec3(8.6f, 0.636f, -17.2f));
  s.step(120);
  const vec3 look = LobbyRoam::follow_look(roam.hero_pos());
  CHECK(game::Station::clear_fraction(look, roam.cam_pos(), blockers) >= 1.0f);
  CHECK(glm::distance(look, roam.cam_pos()) > 5.0f);
  CHECK(roam.cam_pos().y > roam.hero_pos().y + LobbyRoam::LOBBY_OFFSET.y + 0.2f);
}

TEST_CASE("standing still the real hero dances its equipped dance; a step ends it") {
  Options opt;
  opt.character = "lina";
  opt.real_hero = true;
  Shell s(opt);
  s.data.equipped.set("dance", "star");
  s.enter_lobby();
  ActorBase* hero = s.lobby().hero;
  s.step(int(LobbyRoam::DANCE_AFTER * 60) - 20);
  CHECK(hero->state() == "idle");
  s.step(30);
  REQUIRE(hero->state() == "dance");
  auto* fig = dynamic_cast<Character*>(hero->ch());
  REQUIRE(fig);
  const vec3 before = fig->torso->rotation();
  s.step(5);
  CHECK(fig->torso->rotation() != before);
  s.key(vr::Key::W, true);
  s.step();
  s.key(vr::Key::W, false);
  CHECK(hero->state() == "run");
}

TEST_CASE("home with a new best, the hero dances at once; without one it waits") {
  for (const bool beat : {true, false}) {
    CAPTURE(beat);
    Shell s;
    s.enter_lobby();
    s.data.best_score = 500;
    s.main->start_run();
    s.main->run()->finished.emit(beat ? 900 : 100, 0, 10.0, 0);
    s.ui().home_pressed.emit();
    s.step();
    CHECK((s.main->roam().best_dance_left() > 0.0f) == beat);
    // One greeting per new best.
    s.main->start_run();
    s.main->run()->finished.emit(100, 0, 10.0, 0);
    s.ui().home_pressed.emit();
    s.step();
    CHECK(s.main->roam().best_dance_left() == 0.0f);
  }
}

TEST_CASE("each kiosk has a place to stand clear of the furniture, and a view that frames it with the hero") {
  Lobby s;
  const LobbyRoam& roam = s.main->roam();
  auto inside = [&](vec3 p) {
    for (const vr::Aabb& b : roam.furniture())
      if (p.x > b.min.x && p.x < b.max.x && p.z > b.min.z && p.z < b.max.z) return true;
    return false;
  };
  for (size_t i = 0; i < roam.kiosks().size(); ++i) {
    CAPTURE(roam.kiosks()[i].id);
    const vec3 spot = game::kiosk_spot(roam, i);
    CHECK_FALSE(inside(spot));
    CHECK(glm::distance(spot, roam.kiosks()[i].position) < LobbyRoam::KIOSK_REACH);
    // A phone of the design's shape and a tall one: the counter, the sign and the hero
    // in the open middle of the screen, nothing of the hall before the hero.
    for (float aspect : {720.0f / 1280.0f, 1080.0f / 2400.0f}) {
      CAPTURE(aspect);
      vec3 pos, look;
      CHECK(game::kiosk_framing(roam, i, spot, pos, look, aspect));
      for (vec3 mark : {spot + vec3(0, 0.08f, 0), spot + vec3(0, 1.75f, 0)}) {
        CHECK(game::Station::clear_fraction(mark, pos, roam.sight_blockers()) >= 1.0f);
        CHECK(game::Station::clear_fraction(mark, pos, roam.furniture()) >= 1.0f);
      }
    }
  }
}

TEST_CASE("the hero walks round the furniture, never into it; stopped at a kiosk, the camera frames it") {
  Lobby s;
  LobbyRoam& roam = s.main->roam();
  // Straight at the bench beside the dance kiosk, from each side: the hero ends against it.
  const vr::Aabb bench = [&] {
    for (const vr::Aabb& b : roam.furniture())
      if (b.center().x > 10.5f && b.center().x < 12.0f && b.center().z > -10.0f && b.center().z < -8.0f) return b;
    return vr::Aabb{};
  }();
  REQUIRE_FALSE(bench.empty);
  const vec3 c = bench.center();
  const struct {
    vec3 from;
    vr::Key key;
  } approaches[] = {{{c.x, 0.636f, bench.max.z + 1.5f}, vr::Key::W}, {{c.x, 0.636f, bench.min.z - 1.5f}, vr::Key::S}};
  for (const auto& a : approaches) {
    s.place(a.from);
    s.key(a.key, true);
    for (int i = 0; i < 60; ++i) {
      s.step(1);
      const vec3 p = roam.hero_pos();
      CHECK_FALSE((p.x > bench.min.x - 0.29f && p.x < bench.max.x + 0.29f && p.z > bench.min.z - 0.29f &&
                   p.z < bench.max.z + 0.29f));
    }
    s.key(a.key, false);
    s.step(1);
  }
  // Stopped before the outfits kiosk: after a moment the camera swings round to its
  // framing, and a step brings it back behind the hero.
  s.place(game::kiosk_spot(roam, 0));
  s.step(200);
  vec3 pos, look;
  game::kiosk_framing(roam, 0, roam.hero_pos(), pos, look);
  CHECK(glm::distance(roam.cam_pos(), pos) < 0.2f);
  s.key(vr::Key::S, true);
  s.step(20);
  s.key(vr::Key::S, false);
  s.step(40);
  CHECK(glm::distance(roam.cam_pos(), LobbyRoam::follow_pos(roam.hero_pos())) < 1.0f);
}
