#include <doctest/doctest.h>

#include <cmath>

#include "engine/ui/button.h"
#include "engine/ui/control.h"
#include "game/rig/character.h"
#include "game/world/station.h"
#include "tests/unit/game/shell/shell_fixture.h"

using namespace shell_test;

namespace {

constexpr vec2 PRESS(360.0f, 760.0f);

// A lobby with the camera settled on the hero.
struct Lobby : Shell {
  Lobby() { enter_lobby(); }
  void place(vec3 p) {
    main->hero_pos = p;
    main->hero->set_position(p);
  }
};

}  // namespace

TEST_CASE("walking speed with keys and the stick") {
  struct Case {
    const char* name;
    std::vector<vr::Key> keys;
    vec2 drag;          // stick drag from the press point, canvas pixels (0: none)
    vec3 velocity;      // metres per second in the hall
    const char* anim;
  } cases[] = {
      {"W and D together walk diagonally at 3.4, not 4.8", {vr::Key::W, vr::Key::D}, vec2(0), vec3(2.404f, 0, -2.404f), "run"},
      {"Left arrow", {vr::Key::Left}, vec2(0), vec3(-3.4f, 0, 0), "run"},
      {"S and Down count once", {vr::Key::S, vr::Key::Down}, vec2(0), vec3(0, 0, 3.4f), "run"},
      {"a 35-pixel drag up walks into the hall at 1.7", {}, vec2(0, -35), vec3(0, 0, -1.7f), "run"},
      {"a long drag is held to full deflection", {}, vec2(300, 0), vec3(3.4f, 0, 0), "run"},
      {"a 3-pixel drag stays idle", {}, vec2(3, 0), vec3(0), "idle"},
      {"opposite keys cancel", {vr::Key::A, vr::Key::D}, vec2(0), vec3(0), "idle"},
  };
  for (const auto& c : cases) {
    CAPTURE(c.name);
    Lobby s;
    s.place(vec3(8.0f, 0.636f, 0.0f));
    for (vr::Key k : c.keys) s.key(k, true);
    if (c.drag != vec2(0)) {
      s.touch(vr::InputType::TouchPress, PRESS);
      s.touch(vr::InputType::TouchDrag, PRESS + c.drag);
    }
    s.step(1);
    const vec3 start = s.main->hero_pos;
    s.step(60);
    const vec3 v = s.main->hero_pos - start;
    CHECK(v.x == doctest::Approx(c.velocity.x).epsilon(0.01));
    CHECK(v.z == doctest::Approx(c.velocity.z).epsilon(0.01));
    CHECK(s.main->hero_pos.y == doctest::Approx(0.636f));
    CHECK(s.hero().state() == c.anim);
    CHECK(s.hero().last_speed == doctest::Approx(std::string(c.anim) == "run" ? 3.4f : 0.0f));
    CHECK(s.hero().position() == s.main->hero_pos);
  }
}

TEST_CASE("the hero faces where it walks") {
  Lobby s;
  s.key(vr::Key::W, true);
  s.step(5);
  const vec3 front = vr::transform_dir(s.hero().global_transform(), vec3(0, 0, 1));
  CHECK(front.z == doctest::Approx(-1.0f).epsilon(1e-4));
  s.key(vr::Key::W, false);
  s.step(5);  // standing keeps the facing
  const vec3 still = vr::transform_dir(s.hero().global_transform(), vec3(0, 0, 1));
  CHECK(still.z == doctest::Approx(-1.0f).epsilon(1e-4));
  CHECK(s.hero().state() == "idle");
}

TEST_CASE("the walkable area holds the hero in") {
  struct Case {
    vec3 start;
    vr::Key key;
    vec3 held;
  } cases[] = {
      {{-1.2f, 0.636f, 0.0f}, vr::Key::Left, {-1.2f, 0.636f, 0.0f}},
      {{18.9f, 0.636f, 0.0f}, vr::Key::D, {19.0f, 0.636f, 0.0f}},
      {{5.0f, 0.636f, -33.9f}, vr::Key::Up, {5.0f, 0.636f, -34.0f}},
      {{5.0f, 0.636f, 29.9f}, vr::Key::S, {5.0f, 0.636f, 30.0f}},
  };
  for (const auto& c : cases) {
    CAPTURE(c.held.x);
    CAPTURE(c.held.z);
    Lobby s;
    s.place(c.start);
    s.key(c.key, true);
    s.step(30);
    CHECK(s.main->hero_pos.x == doctest::Approx(c.held.x));
    CHECK(s.main->hero_pos.z == doctest::Approx(c.held.z));
    CHECK(s.hero().state() == "run");  // still running against the edge
  }
}

TEST_CASE("the stick: any finger takes it, its finger's release resets it") {
  Lobby s;
  Main& m = *s.main;
  s.touch(vr::InputType::TouchPress, PRESS, 2);
  s.step(1);
  CHECK(m.touch_id == 2);
  CHECK(m.touch_start == PRESS);
  CHECK(m.move_vec == vec2(0));  // no deflection before a drag
  s.touch(vr::InputType::TouchDrag, PRESS + vec2(0, 20), 1);  // another finger
  s.step(1);
  CHECK(m.move_vec == vec2(0));
  s.touch(vr::InputType::TouchDrag, PRESS + vec2(42, 56), 2);
  s.step(1);
  CHECK(m.move_vec.x == doctest::Approx(0.6f));
  CHECK(m.move_vec.y == doctest::Approx(0.8f));
  CHECK(m.ui->stick_base->is_visible_in_tree());
  s.touch(vr::InputType::TouchRelease, PRESS, 2);
  s.step(1);
  CHECK(m.touch_id == -1);
  CHECK(m.move_vec == vec2(0));
  CHECK_FALSE(m.ui->stick_base->is_visible_in_tree());

  SUBCASE("a press and release without a drag leaves the stick hidden") {
    s.touch(vr::InputType::TouchPress, PRESS);
    s.touch(vr::InputType::TouchRelease, PRESS);
    s.step(1);
    CHECK(m.move_vec == vec2(0));
    CHECK(m.touch_id == -1);
    CHECK_FALSE(m.ui->stick_base->is_visible_in_tree());
  }
}

TEST_CASE("touches and keys do nothing outside the lobby") {
  for (GameState st : {GameState::SPLASH, GameState::ENTERING, GameState::RUN}) {
    CAPTURE(game_state_name(st));
    Shell s;
    if (st == GameState::ENTERING) s.main->ui->enter_pressed.emit();
    if (st == GameState::RUN) s.main->_start_run();
    const vec3 before = s.main->hero_pos;
    s.touch(vr::InputType::TouchPress, PRESS);
    s.touch(vr::InputType::TouchDrag, PRESS + vec2(60, 0));
    s.key(vr::Key::D, true);
    s.step(10);
    CHECK(s.main->touch_id == -1);
    CHECK(s.main->move_vec == vec2(0));
    CHECK(s.main->hero_pos == before);
  }
}

TEST_CASE("the kiosk in reach: nearest wins, 4.2 m is out of reach") {
  struct Case {
    vec3 at;
    const char* title;
  } cases[] = {
      {{8.4f, 0.636f, -5.0f}, "متجر الأزياء"},         // 4.0 m from the outfit kiosk
      {{8.4f, 0.636f, -4.8f}, ""},                         // 4.2 m
      {{8.5f, 0.636f, -19.0f}, "مركز الشخصيات"},
      {{13.0f, 0.636f, -7.0f}, "ساحة الرقص"},
      {{1.2f, 0.636f, 1.2f}, ""},
  };
  for (const auto& c : cases) {
    CAPTURE(c.title);
    Lobby s;
    s.place(c.at);
    s.step(1);
    CHECK(s.main->near_kiosk == c.title);
    CHECK(s.main->ui->lobby->prompt_btn->is_visible_in_tree() == (*c.title != 0));
  }
}

TEST_CASE("the camera follows: about 99.5 % of a sudden jump in one second") {
  Lobby s;
  s.step(30);
  const vec3 from = s.main->cam_pos;
  s.place(s.main->hero_pos + vec3(10.0f, 0, 0));
  s.step(60);
  const float closed = (s.main->cam_pos.x - from.x) / 10.0f;
  CHECK(closed == doctest::Approx(1.0 - std::pow(1.0 - 5.0 / 60.0, 60)).epsilon(1e-3));
  CHECK(closed > 0.994f);
  CHECK(s.main->cam->fov == doctest::Approx(46.0f));

  SUBCASE("a fixed pose replaces the follow") {
    s.main->fixed_cam = true;
    s.main->fixed_cam_pos = vec3(1, 2, 3);
    s.main->fixed_cam_look = vec3(1, 2, 0);
    s.step(1);
    CHECK(s.main->cam->position() == vec3(1, 2, 3));
  }
}

TEST_CASE("the follow camera never stands behind a column from the hero, and eases back out") {
  Lobby s;
  const std::vector<vr::Aabb> blockers = game::Station::sight_blockers(*s.main->lobby_root);
  auto look = [&] { return s.main->hero_pos + vec3(0, Main::LOOK_HEIGHT, 0); };
  // Walking up the column row at x 9.5: the column at z -2 comes between.
  s.place(vec3(9.5f, 0.636f, 3.0f));
  s.step(90);
  s.key(vr::Key::W, true);
  float closest = 1e9f;
  for (int i = 0; i < 120; ++i) {
    s.step(1);
    // Props are no obstacles: only once the hero has walked out of the column (and a
    // step beyond) can any camera see it.
    if (s.main->hero_pos.z > -2.42f - 0.6f) continue;
    CHECK(game::Station::clear_fraction(look(), s.main->cam_pos, blockers) >= 1.0f);
    closest = std::min(closest, glm::distance(look(), s.main->cam_pos));
  }
  s.key(vr::Key::W, false);
  CHECK(closest < glm::length(Main::LOBBY_OFFSET - vec3(0, Main::LOOK_HEIGHT, 0)) - 1.0f);
  // On open floor it goes back to its usual place behind the hero.
  s.place(vec3(5.0f, 0.636f, -8.0f));
  s.step(120);
  CHECK(glm::distance(s.main->cam_pos, s.main->hero_pos + Main::LOBBY_OFFSET) < 0.05f);
}

TEST_CASE("a planter between the hero and the camera: the camera rises over it, it does not close in") {
  Lobby s;
  const std::vector<vr::Aabb> blockers = game::Station::sight_blockers(*s.main->lobby_root);
  // Before the characters kiosk, the planter at z -15 stands right behind the hero.
  s.place(vec3(8.6f, 0.636f, -17.2f));
  s.step(120);
  const vec3 look = s.main->hero_pos + vec3(0, Main::LOOK_HEIGHT, 0);
  CHECK(game::Station::clear_fraction(look, s.main->cam_pos, blockers) >= 1.0f);
  CHECK(glm::distance(look, s.main->cam_pos) > 5.0f);
  CHECK(s.main->cam_pos.y > s.main->hero_pos.y + Main::LOBBY_OFFSET.y + 0.2f);
}

TEST_CASE("standing still for 4 s the hero dances its dance; a step ends it") {
  Options opt;
  opt.character = "lina";
  opt.real_hero = true;
  Shell s(opt);
  s.data.equipped.set("dance", "star");
  s.enter_lobby();
  s.step(int(Main::DANCE_AFTER * 60) - 20);
  CHECK(s.main->hero->state() == "idle");
  s.step(30);
  REQUIRE(s.main->hero->state() == "dance");
  CHECK(s.main->dance_index() == 3);
  auto* fig = dynamic_cast<Character*>(s.main->hero->ch());
  REQUIRE(fig);
  const vec3 before = fig->torso->rotation();
  s.step(5);
  CHECK(fig->torso->rotation() != before);
  s.key(vr::Key::W, true);
  s.step();
  s.key(vr::Key::W, false);
  CHECK(s.main->hero->state() == "run");
  CHECK(s.main->still_t == 0.0f);
}

TEST_CASE("home with a new best, the hero dances at once; without one it waits") {
  for (const bool beat : {true, false}) {
    CAPTURE(beat);
    Shell s;
    s.enter_lobby();
    s.data.best_score = 500;
    s.main->_start_run();
    s.main->_on_run_finished(beat ? 900 : 100, 0, 10.0, 0);
    s.main->_go_home();
    s.step();
    CHECK((s.main->best_dance > 0.0f) == beat);
    CHECK_FALSE(s.main->new_best);  // one greeting per new best
  }
}
