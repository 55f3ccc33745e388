// The drawn run's set-up and control: what set-up builds and prints, the gate's pose, the
// camera, and the keys and swipes that become the rules' commands.

#include <doctest/doctest.h>

#include <cmath>
#include <cstdlib>

#include "tests/unit/game/run/run_fixture.h"

using namespace run_test;

namespace {

// Presses and drags within one frame and leaves the finger down. A caller that wants a second
// command from the same finger has to send a release and a new press itself.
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
  // Half a turn makes the figure face -z, where the obstacles come from.
  CHECK(f.run->player->rotation().y == doctest::Approx(vr::PI));
  CHECK(static_cast<ProbeActor*>(f.run->cop_rig)->avatar == "Male_Adult_03");
  CHECK(f.run->cop_rig->rotation().y == doctest::Approx(vr::PI));
  // The chasers wait at their follow spots, not inside the runner.
  CHECK(f.run->cops->position() == vr::vec3(2.3f, 0.0f, 1.35f));
  REQUIRE(f.run->dog != nullptr);
  CHECK(f.run->dog->position() == vr::vec3(-0.55f, 0.05f, 1.6f));
  CHECK(f.run->cam->is_current());
  CHECK(f.run->environment->environment->ambient_energy == doctest::Approx(1.4));
  // Every model the rules place shows, where they place it; the rest waits hidden.
  for (const Obstacle& o : f.state().obstacles) {
    CHECK(f.run->node_of(o)->visible());
    // The rules keep z as a double and the node as a float; the same cast makes an exact
    // comparison possible.
    CHECK(f.run->node_of(o)->position().z == static_cast<float>(o.z));
  }
  // The pool holds the indices of barrier models that no obstacle is using, so these must be
  // hidden.
  for (int8_t m : f.state().pool.barrier) CHECK_FALSE(f.run->models(ObstacleKind::Barrier)[static_cast<size_t>(m)]->visible());
  CHECK(f.run->environment->environment->white == doctest::Approx(2.2));
  CHECK(f.run->fill_light->shadow == false);
  CHECK(f.log->merges == 0);  // an avatar runner: nothing is merged
}

TEST_CASE("switches change the runner, the guard, the dog, merging and the camera") {
  // doctest runs the test body afresh for each subcase, so every one starts from default switches.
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
    CHECK(f.state().distance > 0.0);
  }
  SUBCASE("a procedural runner merges runner, guard and dog unless told not to") {
    // The scene is put together by hand so that the equipped character and the merge switch are in
    // place before setup. With merging on, the runner, the guard and the dog make three merges;
    // with no_merge set there are none.
    for (int nomerge = 0; nomerge < 2; ++nomerge) {
      auto log = std::make_shared<KitLog>();
      vr::SceneTree tree;
      GameData data;
      data.equipped.set("character", "lina");
      RunKit kit = stand_in_kit(log);
      kit.switches.no_merge = nomerge != 0;
      auto* r = tree.root()->add<RunScene>(std::move(kit), data);
      r->set_seed(1);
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
    // The switch replaces only the base angle; the widening by 0.15 for each unit of speed above
    // START_SPEED stays.
    CHECK(f.run->cam->fov == doctest::Approx(70.0 + 0.15 * (f.state().speed - START_SPEED)));
  }
}

TEST_CASE("behind the start gate the runner runs in place, and the first command opens it") {
  RunFixture f;
  f.step(30);
  CHECK_FALSE(f.state().started);
  CHECK(f.huds.empty());
  CHECK(f.runner().state() == "run");
  CHECK(f.runner().last_speed == doctest::Approx(6.0));
  CHECK(f.run->cam->position() == vr::vec3(0.0f, 2.5f, 5.4f));
  CHECK(f.run->cops->position() == vr::vec3(2.3f, 0.0f, 1.35f));
  CHECK(f.log->dog_cycles == 0);
  // The key press also steps a frame, so the run has already moved and sent exactly one HUD update
  // when the checks follow.
  f.key(vr::Key::Left);
  CHECK(f.state().started);
  CHECK(f.state().distance > 0.0);
  CHECK(f.huds.size() == 1);
}

TEST_CASE("the FRAME line comes every 60th updated frame") {
  RunFixture f;
  f.step(120);
  f.run->set_paused(true);
  // If paused frames counted, these 60 would bring the total to 180 and print a third line.
  f.step(60);  // paused frames are not counted
  std::vector<std::string> frames;
  for (const auto& l : f.run->lines())
    if (l.rfind("FRAME ", 0) == 0) frames.push_back(l);
  REQUIRE(frames.size() == 2);
  // The gate is still closed, so the distance stays 0 and the obstacle and pickup counts read now
  // are still those of frame 60. Lane 1 is the middle one.
  CHECK(frames[0] == "FRAME 60 d=0 obs=" + std::to_string(f.state().obstacles.size()) +
                         " pick=" + std::to_string(f.state().pickups.size()) + " lane=1");
  CHECK(frames[1].rfind("FRAME 120 d=0", 0) == 0);
}

TEST_CASE("the field of view follows the speed") {
  for (double distance : {0.0, 500.0, 1500.0, 20000.0}) {
    CAPTURE(distance);
    RunFixture f;
    quiet(*f.run);
    f.start();
    // The distance is set directly, so high speeds are reached without playing that far. The angle
    // is 62 at speed 13 and grows by 0.15 for each unit above it: a speed of 23 would give 63.5.
    f.sim().edit().distance = distance;
    f.step();
    CHECK(f.run->cam->fov == doctest::Approx(62.0 + 0.15 * (run_speed(distance) - 13.0)));
  }
}

TEST_CASE("keys give one command a press; a held key's auto-repeats give none") {
  struct Row {
    vr::Key key;
    bool echo;
    int lane;
    bool jumped, rolled;
  };
  // Lanes count from 0 on the left to 2 on the right and the runner starts in 1, so a row that
  // expects 1 expects no lane change.
  const Row rows[] = {
      {vr::Key::Left, false, 0, false, false}, {vr::Key::A, false, 0, false, false},
      {vr::Key::Right, false, 2, false, false}, {vr::Key::D, false, 2, false, false},
      {vr::Key::Up, false, 1, true, false},   {vr::Key::W, false, 1, true, false},
      {vr::Key::Down, false, 1, false, true}, {vr::Key::S, false, 1, false, true},
      {vr::Key::PadA, false, 1, true, false}, {vr::Key::PadB, false, 1, false, true},
  };
  for (const Row& row : rows) {
    CAPTURE(static_cast<int>(row.key));
    RunFixture f;
    quiet(*f.run);
    f.key(row.key, row.echo);
    CHECK(f.state().started);
    CHECK(f.state().lane == row.lane);
    CHECK(f.state().jumps == (row.jumped ? 1 : 0));
    // One frame after the key the jump is still rising, so a positive vy shows that it began.
    CHECK((f.state().vy > 0.0) == row.jumped);
    CHECK((f.state().roll_t > 0.0) == row.rolled);
  }
  RunFixture f;
  // Neither event may open the gate, since any run command would.
  f.tree.push_input(vr::InputEvent::key_event(vr::Key::Left, false));  // a release
  f.tree.push_input(vr::InputEvent::key_event(vr::Key::Space, true));  // not a run key
  f.step();
  CHECK_FALSE(f.state().started);
  // Held: the first press moves, its repeats do not; a jump key held jumps once.
  quiet(*f.run);
  f.key(vr::Key::Left);
  for (int i = 0; i < 5; ++i) f.key(vr::Key::Left, true);
  f.key(vr::Key::Up);
  for (int i = 0; i < 5; ++i) f.key(vr::Key::Up, true);
  CHECK(f.state().lane == 0);
  CHECK(f.state().jumps == 1);
}

TEST_CASE("a swipe longer than 46 pixels gives one command by its direction") {
  struct Row {
    vr::vec2 d;
    int lane;
    int jumps;
    bool rolled;
  };
  // The length of the whole vector counts, and it must exceed 46: (46, 0) gives nothing, (47, 0)
  // moves right. The larger part picks the direction, and y grows downward, so (30, -40), 50 long,
  // is a jump. (33, 33) is about 46.7 long and just counts; equal parts go to the vertical, so it
  // is a roll.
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
    CHECK(f.state().lane == row.lane);
    CHECK(f.state().jumps == row.jumps);
    CHECK((f.state().roll_t > 0.0) == row.rolled);
    // A swipe that is too short gives no command at all, so it must also leave the gate closed.
    CHECK(f.state().started == (row.lane != 1 || row.jumps || row.rolled));
  }
}

TEST_CASE("swipes follow one finger and one touch gives one command however long it drags") {
  RunFixture f;
  quiet(*f.run);
  // Finger 0 is the one followed. Finger 1 then drags without a press of its own, and although it
  // ends 200 pixels to the right, the lane must not change.
  f.tree.push_input(vr::InputEvent::touch(vr::InputType::TouchPress, 0, {100, 600}));
  f.tree.push_input(vr::InputEvent::touch(vr::InputType::TouchDrag, 1, {300, 600}));  // another finger
  f.step();
  CHECK(f.state().lane == 1);
  // One drag to the left in long pieces, then upward: only the first piece counts.
  for (float x : {40.0f, 20.0f, -20.0f, -80.0f}) f.tree.push_input(vr::InputEvent::touch(vr::InputType::TouchDrag, 0, {x, 600}));
  // Measured from the press at (100, 600) this is 180 left and 200 up, which would be a jump if
  // the touch had not already spent its command on the first piece, 60 pixels to the left.
  f.tree.push_input(vr::InputEvent::touch(vr::InputType::TouchDrag, 0, {-80, 400}));
  f.step();
  CHECK(f.state().lane == 0);
  CHECK(f.state().jumps == 0);
  // A new touch gives its own command.
  f.tree.push_input(vr::InputEvent::touch(vr::InputType::TouchRelease, 0, {-80, 400}));
  f.tree.push_input(vr::InputEvent::touch(vr::InputType::TouchPress, 0, {300, 600}));
  f.tree.push_input(vr::InputEvent::touch(vr::InputType::TouchDrag, 0, {400, 600}));
  // The first drag, 100 pixels right, takes the runner from lane 0 to 1. If this second one
  // counted too, the runner would end in lane 2.
  f.tree.push_input(vr::InputEvent::touch(vr::InputType::TouchDrag, 0, {500, 600}));
  f.step();
  CHECK(f.state().lane == 1);
  // A new finger takes over; once it lets go, its drags give nothing.
  f.tree.push_input(vr::InputEvent::touch(vr::InputType::TouchPress, 2, {300, 300}));
  // Finger 2 is now the one followed, so this release of finger 0 changes nothing. After finger 2
  // lifts, its drag of 100 pixels right has no touch to belong to, and the lane stays 1.
  f.tree.push_input(vr::InputEvent::touch(vr::InputType::TouchRelease, 0, {0, 0}));
  f.tree.push_input(vr::InputEvent::touch(vr::InputType::TouchRelease, 2, {300, 300}));
  f.tree.push_input(vr::InputEvent::touch(vr::InputType::TouchDrag, 2, {400, 300}));
  f.step();
  CHECK(f.state().lane == 1);
}

TEST_CASE("while paused no key or swipe reaches the runner") {
  // Both gate states are tried, because a command given behind the gate would also start the run.
  for (const bool gate_open : {true, false}) {
    CAPTURE(gate_open);
    RunFixture f;
    quiet(*f.run);
    if (gate_open) f.start();
    f.step();
    f.run->set_paused(true);
    const double d = f.state().distance;
    const size_t huds = f.huds.size();
    const vr::Key keys[] = {vr::Key::Left, vr::Key::Up, vr::Key::Right, vr::Key::Down, vr::Key::W};
    for (int i = 0; i < 20; ++i) {
      f.key(keys[i % 5]);
      // Odd rounds swipe up and even rounds swipe right. At 120 pixels each is well over the swipe
      // length, so only the pause can hold it back.
      const vr::vec2 from(360, 900), to = from + (i % 2 ? vr::vec2(0, -120) : vr::vec2(120, 0));
      f.tree.push_input(vr::InputEvent::touch(vr::InputType::TouchPress, 0, from));
      f.tree.push_input(vr::InputEvent::touch(vr::InputType::TouchDrag, 0, to, to - from));
      f.tree.push_input(vr::InputEvent::touch(vr::InputType::TouchRelease, 0, to));
      f.step();
    }
    CHECK(f.state().jumps == 0);
    CHECK(f.state().lane == 1);
    CHECK(f.state().roll_t == 0.0);
    CHECK(f.state().started == gate_open);
    // Exact equality is right here: no step of the rules may run while paused, so not even a tiny
    // advance is allowed.
    CHECK(f.state().distance == d);
    CHECK(f.huds.size() == huds);
    // Resumed, the keys work again.
    f.run->set_paused(false);
    // The one press must move the runner from lane 1 to 0. Commands saved up during the pause and
    // played now could leave it in another lane.
    f.key(vr::Key::Left);
    CHECK(f.state().lane == 0);
    CHECK(f.state().started);
  }
}
