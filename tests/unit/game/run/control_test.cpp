// The runner's control: the start gate, speed and camera, keys and swipes, jumps,
// rolls, roofs and pausing.

#include <doctest/doctest.h>

#include <cmath>
#include <cstdlib>

#include "tests/unit/game/run/run_fixture.h"

using namespace run_test;

namespace {

void drag(RunFixture& f, vr::vec2 from, vr::vec2 to, int finger = 0) {
  f.tree.push_input(vr::InputEvent::touch(vr::InputType::TouchPress, finger, from));
  f.tree.push_input(vr::InputEvent::touch(vr::InputType::TouchDrag, finger, to, to - from));
  f.step();
}

}  // namespace

TEST_CASE("set-up prints its steps in order and builds every part") {
  RunFixture f;
  std::vector<std::string> expected = {"MAP ",    "R1 tracks", "R2 walls",     "R3 poles",      "R5 platform",
                                       "R6 player", "R7 cops",   "R7b dog",      "COUNT world ",  "COUNT props ",
                                       "COUNT player ", "COUNT cops ", "SURFCOUNT meshes=", "R8 fill", "R9 done"};
  const auto& lines = f.run->lines();
  REQUIRE(lines.size() == expected.size());
  for (size_t i = 0; i < expected.size(); ++i) CHECK(lines[i].rfind(expected[i], 0) == 0);
  CHECK(lines[0] == "MAP " + f.data.map_id() + " - " + f.data.map_params().text("name"));
  CHECK(lines[8] == "COUNT world meshes=2");
  CHECK(lines[11] == "COUNT cops meshes=0");

  CHECK(f.runner().avatar == f.data.rig_params(f.data.equipped_id("characters")).text("avatar"));
  CHECK(f.run->player->position().y == doctest::Approx(FOOT_OFFSET));
  CHECK(f.run->player->rotation().y == doctest::Approx(vr::PI));
  CHECK(static_cast<ProbeActor*>(f.run->cop_rig)->avatar == "Male_Adult_03");
  CHECK(f.run->cop_rig->rotation().y == doctest::Approx(vr::PI));
  // The chasers wait at their follow spots, not inside the runner.
  CHECK(f.run->cops->position() == vr::vec3(2.3f, 0.0f, 1.35f));
  REQUIRE(f.run->dog != nullptr);
  CHECK(f.run->dog->position() == vr::vec3(-0.55f, 0.05f, 1.6f));
  CHECK(f.run->cam->is_current());
  CHECK(f.run->environment->environment->ambient_energy == doctest::Approx(1.4));
  CHECK(f.run->environment->environment->white == doctest::Approx(2.2));
  CHECK(f.run->fill_light->shadow == false);
  CHECK(f.log->merges == 0);  // an avatar runner: nothing is merged
}

TEST_CASE("switches change the runner, the guard, the dog, merging and the camera") {
  RunSwitches sw;
  SUBCASE("an avatar switch names the runner's model") {
    sw.avatar = "Female_Adult_01";
    RunFixture f(7, true, sw);
    CHECK(f.runner().avatar == "Female_Adult_01");
  }
  SUBCASE("a procedural guard, and no dog") {
    sw.cop_prim = sw.no_dog = true;
    RunFixture f(7, true, sw);
    CHECK(static_cast<ProbeActor*>(f.run->cop_rig)->avatar.empty());
    CHECK(f.run->dog == nullptr);
    f.start();
    f.step(3);  // a run without a dog still runs
    CHECK(f.run->distance > 0.0);
  }
  SUBCASE("a procedural runner merges runner, guard and dog unless told not to") {
    for (int nomerge = 0; nomerge < 2; ++nomerge) {
      auto log = std::make_shared<KitLog>();
      vr::SceneTree tree;
      GameData data;
      data.equipped.set("character", "lina");
      RunKit kit = stand_in_kit(log);
      kit.switches.no_merge = nomerge != 0;
      auto* r = tree.root()->add<RunScene>(std::move(kit), data);
      r->setup();
      CHECK(log->merges == (nomerge ? 0 : 3));
    }
  }
  SUBCASE("camera switches replace the defaults") {
    sw.cam_dist = 12.0;
    sw.cam_fov = 70.0;
    RunFixture f(7, true, sw);
    quiet(*f.run);
    f.start();
    f.step(30);  // past the camera's ease from the gate
    CHECK(f.run->cam->position().z == doctest::Approx(12.0));
    CHECK(f.run->cam->fov == doctest::Approx(70.0 + 0.15 * (f.run->speed - START_SPEED)));
  }
}

TEST_CASE("behind the start gate the runner runs in place until the first command") {
  RunFixture f;
  const double z0 = f.run->obstacles.front().z;
  f.step(30);
  CHECK_FALSE(f.run->started);
  CHECK(f.run->distance == 0.0);
  CHECK(f.huds.empty());
  CHECK(f.runner().state() == "run");
  CHECK(f.runner().last_speed == doctest::Approx(6.0));
  CHECK(f.run->cam->position() == vr::vec3(0.0f, 2.5f, 5.4f));
  CHECK(f.run->cops->position() == vr::vec3(2.3f, 0.0f, 1.35f));
  CHECK(f.log->dog_cycles == 0);
  CHECK(f.run->obstacles.front().z == z0);

  // A move against the edge still opens the gate.
  f.run->lane = 0;
  f.key(vr::Key::Left);
  CHECK(f.run->started);
  CHECK(f.run->lane == 0);
  CHECK(f.run->distance > 0.0);
  CHECK(f.huds.size() == 1);
}

TEST_CASE("the FRAME line comes every 60th updated frame") {
  RunFixture f;
  f.step(120);
  f.run->paused = true;
  f.step(60);  // paused frames are not counted
  std::vector<std::string> frames;
  for (const auto& l : f.run->lines())
    if (l.rfind("FRAME ", 0) == 0) frames.push_back(l);
  REQUIRE(frames.size() == 2);
  CHECK(frames[0] == "FRAME 60 d=0 obs=" + std::to_string(f.run->obstacles.size()) +
                         " pick=" + std::to_string(f.run->pickups.size()) + " lane=1");
  CHECK(frames[1].rfind("FRAME 120 d=0", 0) == 0);
}

TEST_CASE("speed follows the distance up to the cap and the field of view follows the speed") {
  struct Row {
    double distance, speed, fov;
  };
  for (Row row : {Row{0, 13.0, 62.0}, Row{500, 19.0, 62.9}, Row{1500, 31.0, 64.7}, Row{2400, 31.0, 64.7}}) {
    CAPTURE(row.distance);
    RunFixture f;
    quiet(*f.run);
    f.start();
    f.run->distance = row.distance;
    f.step();
    CHECK(f.run->speed == doctest::Approx(row.speed));
    CHECK(f.run->distance == doctest::Approx(row.distance + row.speed * DT));
    CHECK(f.run->cam->fov == doctest::Approx(row.fov));
  }
}

TEST_CASE("keys give commands on presses and auto-repeats") {
  struct Row {
    vr::Key key;
    bool echo;
    int lane;
    bool jumped, rolled;
  };
  const Row rows[] = {
      {vr::Key::Left, false, 0, false, false}, {vr::Key::A, true, 0, false, false},
      {vr::Key::Right, false, 2, false, false}, {vr::Key::D, true, 2, false, false},
      {vr::Key::Up, false, 1, true, false},   {vr::Key::W, true, 1, true, false},
      {vr::Key::Down, false, 1, false, true}, {vr::Key::S, true, 1, false, true},
  };
  for (const Row& row : rows) {
    CAPTURE(static_cast<int>(row.key));
    RunFixture f;
    quiet(*f.run);
    f.key(row.key, row.echo);
    CHECK(f.run->started);
    CHECK(f.run->lane == row.lane);
    CHECK(f.run->jumps == (row.jumped ? 1 : 0));
    CHECK((f.run->vy > 0.0) == row.jumped);
    CHECK((f.run->roll_t > 0.0) == row.rolled);
  }
  RunFixture f;
  f.tree.push_input(vr::InputEvent::key_event(vr::Key::Left, false));  // a release
  f.tree.push_input(vr::InputEvent::key_event(vr::Key::Space, true));  // not a run key
  f.step();
  CHECK_FALSE(f.run->started);
}

TEST_CASE("a swipe longer than 46 pixels gives one command by its direction") {
  struct Row {
    vr::vec2 d;
    int lane;
    int jumps;
    bool rolled;
  };
  const Row rows[] = {
      {{46, 0}, 1, 0, false},   {{47, 0}, 2, 0, false},   {{-47, 0}, 0, 0, false},  {{30, -40}, 1, 1, false},
      {{40, 40}, 1, 0, true},   {{0, -47}, 1, 1, false},  {{-40, 40}, 1, 0, true},  {{33, 33}, 1, 0, true},
  };
  for (const Row& row : rows) {
    CAPTURE(row.d.x);
    CAPTURE(row.d.y);
    RunFixture f;
    quiet(*f.run);
    drag(f, {300, 600}, vr::vec2(300, 600) + row.d);
    CHECK(f.run->lane == row.lane);
    CHECK(f.run->jumps == row.jumps);
    CHECK((f.run->roll_t > 0.0) == row.rolled);
    CHECK(f.run->started == (row.lane != 1 || row.jumps || row.rolled));
  }
}

TEST_CASE("swipes follow one finger and one touch gives one command however long it drags") {
  RunFixture f;
  quiet(*f.run);
  f.tree.push_input(vr::InputEvent::touch(vr::InputType::TouchPress, 0, {100, 600}));
  f.tree.push_input(vr::InputEvent::touch(vr::InputType::TouchDrag, 1, {300, 600}));  // another finger
  f.step();
  CHECK(f.run->lane == 1);
  // One drag to the left in long pieces, then upward: only the first piece counts.
  for (float x : {40.0f, 20.0f, -20.0f, -80.0f}) f.tree.push_input(vr::InputEvent::touch(vr::InputType::TouchDrag, 0, {x, 600}));
  f.tree.push_input(vr::InputEvent::touch(vr::InputType::TouchDrag, 0, {-80, 400}));
  f.step();
  CHECK(f.run->lane == 0);
  CHECK(f.run->jumps == 0);
  // A new touch gives its own command.
  f.tree.push_input(vr::InputEvent::touch(vr::InputType::TouchRelease, 0, {-80, 400}));
  f.tree.push_input(vr::InputEvent::touch(vr::InputType::TouchPress, 0, {300, 600}));
  f.tree.push_input(vr::InputEvent::touch(vr::InputType::TouchDrag, 0, {400, 600}));
  f.tree.push_input(vr::InputEvent::touch(vr::InputType::TouchDrag, 0, {500, 600}));
  f.step();
  CHECK(f.run->lane == 1);
  // A new finger takes over; releasing it ends the swipe.
  f.tree.push_input(vr::InputEvent::touch(vr::InputType::TouchPress, 2, {300, 300}));
  f.tree.push_input(vr::InputEvent::touch(vr::InputType::TouchRelease, 0, {0, 0}));
  f.step();
  CHECK(f.run->swipe_id == 2);
  f.tree.push_input(vr::InputEvent::touch(vr::InputType::TouchRelease, 2, {300, 300}));
  f.tree.push_input(vr::InputEvent::touch(vr::InputType::TouchDrag, 2, {400, 300}));
  f.step();
  CHECK(f.run->swipe_id == -1);
  CHECK(f.run->lane == 1);
}

TEST_CASE("jumps, rolls and their interplay") {
  RunFixture f;
  quiet(*f.run);
  SUBCASE("a jump in the air counts but does not change the motion") {
    f.key(vr::Key::Up);
    f.step(5);
    const double vy = f.run->vy;
    f.run->_jump();
    CHECK(f.run->jumps == 2);
    CHECK(f.run->vy == vy);
  }
  SUBCASE("a jump during a roll ends the roll at once") {
    f.key(vr::Key::Down);
    CHECK(f.runner().state() == "hit");
    f.key(vr::Key::Up);
    CHECK(f.run->roll_t == 0.0);
    CHECK(f.runner().jumps > 0);
  }
  SUBCASE("a roll in the air does nothing") {
    f.key(vr::Key::Up);
    f.key(vr::Key::Down);
    CHECK(f.run->roll_t == 0.0);
  }
  SUBCASE("a roll lasts 0.62 s") {
    f.key(vr::Key::Down);
    f.step(35);  // 36 frames: 0.6 s
    CHECK(f.run->roll_t > 0.0);
    f.step(2);
    CHECK(f.run->roll_t == 0.0);
    CHECK(f.runner().state() == "run");
  }
  SUBCASE("a jump from flat ground takes about a second and is above 2.27 m from 0.33 to 0.67 s") {
    f.key(vr::Key::Up);
    double first = -1, last = -1, t = DT;
    int frames = 1;
    while (!f.run->grounded && frames < 200) {
      if (f.run->py >= 2.27) {
        if (first < 0) first = t;
        last = t;
      }
      f.step();
      t += DT;
      ++frames;
    }
    CHECK(first == doctest::Approx(0.33).epsilon(0.06));
    CHECK(last == doctest::Approx(0.67).epsilon(0.04));
    CHECK(t == doctest::Approx(1.0).epsilon(0.03));
    CHECK(f.run->py == 0.0);
  }
}

TEST_CASE("a jump onto a train roof lands at 2.45 and the runner falls off its end") {
  RunFixture f;
  quiet(*f.run);
  f.start();
  f.run->_spawn_train(1, -13.0, false);
  f.run->_jump();
  bool landed = false;
  for (int i = 0; i < 60 && f.run->alive; ++i) {
    f.step();
    if (f.run->on_roof && f.run->grounded) {
      landed = true;
      break;
    }
  }
  REQUIRE(f.run->alive);
  REQUIRE(landed);
  CHECK(f.run->py == doctest::Approx(ROOF_H));
  CHECK(f.runner().state() == "run");
  // Riding the roof until the train's end passes: then a fall back to the ground.
  while (f.run->on_roof && f.run->alive) f.step();
  CHECK(f.run->alive);
  CHECK(f.run->obstacles.front().z >= 7.6 - 0.5);
  CHECK(f.run->roof_distance > 10.0);
  f.step(60);
  CHECK(f.run->py == 0.0);
  CHECK(f.run->grounded);
}

TEST_CASE("while paused no key or swipe reaches the runner") {
  for (const bool gate_open : {true, false}) {
    CAPTURE(gate_open);
    RunFixture f;
    quiet(*f.run);
    if (gate_open) f.start();
    f.step();
    f.run->paused = true;
    const double d = f.run->distance;
    const size_t huds = f.huds.size();
    const vr::Key keys[] = {vr::Key::Left, vr::Key::Up, vr::Key::Right, vr::Key::Down, vr::Key::W};
    for (int i = 0; i < 20; ++i) {
      f.key(keys[i % 5]);
      const vr::vec2 from(360, 900), to = from + (i % 2 ? vr::vec2(0, -120) : vr::vec2(120, 0));
      f.tree.push_input(vr::InputEvent::touch(vr::InputType::TouchPress, 0, from));
      f.tree.push_input(vr::InputEvent::touch(vr::InputType::TouchDrag, 0, to, to - from));
      f.tree.push_input(vr::InputEvent::touch(vr::InputType::TouchRelease, 0, to));
      f.step();
    }
    CHECK(f.run->jumps == 0);
    CHECK(f.run->lane == 1);
    CHECK(f.run->roll_t == 0.0);
    CHECK(f.run->started == gate_open);
    CHECK(f.run->distance == d);
    CHECK(f.huds.size() == huds);
    // Resumed, the keys work again.
    f.run->paused = false;
    f.key(vr::Key::Left);
    CHECK(f.run->lane == 0);
    CHECK(f.run->started);
  }
}

TEST_CASE("two quick lane changes move the target two lanes while the body still slides") {
  RunFixture f;
  quiet(*f.run);
  f.run->lane = 0;
  f.run->px = -2.6;
  f.tree.push_input(vr::InputEvent::key_event(vr::Key::Right, true));
  f.tree.push_input(vr::InputEvent::key_event(vr::Key::Right, true, true));
  f.step();
  CHECK(f.run->lane == 2);
  CHECK(f.run->px == doctest::Approx(-2.6 + 5.2 * 11.0 / 60.0));
  f.step(3);
  CHECK(f.run->px < 0.5);
}
