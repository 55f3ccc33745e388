/*
 * Puts a shell through splash, lobby, run and result by emitting the interface's signals and
 * stepping frames, then reads the outcome from the state, the scene, the profile and the printed
 * lines. Signals are handled inside the emit, so many checks follow one with no frame between,
 * while the camera flight, the pause guard and the crash need steps to pass. Runs are mostly ended
 * by emitting finished with chosen numbers instead of being played out. No shell is shared between
 * cases, but environment variables, user arguments and the file size limit belong to the process,
 * so the case that changes one puts it back.
 */
#include <doctest/doctest.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <cmath>

#include "engine/core/files.h"
#include "engine/core/json.h"
#include "engine/core/switches.h"
#include "engine/render/environment.h"
#include "engine/render/light.h"
#include "engine/render/render_list.h"
#include "engine/ui/button.h"
#include "engine/ui/control.h"
#include "game/run/run_scene.h"
#include "game/sfx/sfx.h"
#include "tests/unit/game/shell/shell_fixture.h"

using namespace shell_test;

TEST_CASE("start-up builds the lobby world in its order and prints its probes") {
  Shell s;
  const LobbyScene& m = s.lobby();
  CHECK(s.state() == GameState::SPLASH);
  CHECK(m.lights.size() == 12);
  // The lamps hang under the world's root, so hiding that one node for a run takes them out of the
  // view as well.
  for (auto* l : m.lights) {
    CHECK(l->parent() == m.root);
    CHECK_FALSE(l->shadow);
  }
  const vr::Environment& env = *m.environment->environment;
  CHECK(env.ambient_source == vr::AmbientSource::Color);
  CHECK(env.ambient_energy == doctest::Approx(1.25f));
  CHECK(env.ambient_sky_contribution == doctest::Approx(0.0f));
  CHECK(env.exposure == doctest::Approx(0.95f));
  CHECK(env.white == doctest::Approx(2.8f));
  // The sun's shadow follows the profile's setting, so the check compares the two instead of
  // expecting a fixed value.
  CHECK(m.sun->shadow == s.data.shadows_enabled());

  CHECK(m.kiosks.size() == 5);
  CHECK(s.main->roam().kiosks().size() == 5);
  CHECK(m.hero->parent() == m.root);
  CHECK(m.hero->position() == vec3(1.2f, 0.636f, 1.2f));
  // The disc lies 0.03 above the hero's own height: 0.636 + 0.03 = 0.666.
  CHECK(m.contact_disc->position().y == doctest::Approx(0.666f));
  CHECK(m.contact_disc->cast_shadow == vr::ShadowCasting::Off);
  CHECK(m.train->position() == vec3(-7.6f, 0.0f, -12.0f));
  CHECK(m.cam->fov == doctest::Approx(46.0f));
  CHECK(m.cam->is_current());

  // Required, not just checked, because the next line indexes the first printed line and would
  // read past the end of an empty list.
  REQUIRE(s.count_lines("ENVPROBE viewport_env=") == 1);
  CHECK(s.main->lines()[0].find(" same=true") != std::string::npos);
  // The printed volume is the product of the sizes, 48 * 0.5 * 96 = 2304.
  CHECK(s.has_line("CASTPROBE largest=Roof size=(48.00, 0.50, 96.00) vol=2304.0 cast_shadow=0 hero_cast=-1"));
  // The events are wired.
  CHECK(s.ui().enter_pressed.connection_count() == 1);
  // The profile's changes reach the layer's own chips and the shell.
  CHECK(s.ui().profile_changed.connection_count() == 2);
}

namespace {
// Counts the node itself and everything below it, so a leaf gives 1. Two worlds with equal counts
// may still differ in kind or place, which is why the case below checks some nodes by themselves
// too.
int count_nodes(const vr::Node& n) {
  int k = 1;
  for (const auto& c : n.children()) k += count_nodes(*c);
  return k;
}
}  // namespace

TEST_CASE("the splash-first start shows the splash alone, then builds the same world behind it") {
  // A world built in one go, kept as the measure for the one built in pieces.
  Shell whole;
  Shell s(Options{.splash_first = true});
  Main& m = *s.main;
  const LobbyScene& w = m.lobby();
  LobbyUI& ui = s.ui();
  // Nothing of the world is drawn yet: its group and the camera are hidden, the
  // splash shows its bar in the enter button's place, and enter does nothing.
  CHECK_FALSE(m.world_ready());
  // The scene struct is there from the start, but its pointers stay null until their piece is
  // built; code that runs during the splash must allow for that.
  CHECK(w.hero == nullptr);
  CHECK_FALSE(w.root->visible());
  CHECK_FALSE(w.cam->visible());
  CHECK(ui.showing("splash"));
  CHECK(ui.element("loading_bar")->visible());
  CHECK_FALSE(ui.element("enter")->visible());
  ui.enter_pressed.emit();
  CHECK(s.state() == GameState::SPLASH);

  // The first frame builds nothing; later ones one piece each, the bar filling.
  s.step();
  CHECK(w.hero == nullptr);
  CHECK(w.kiosks.empty());
  // The fill grows leftwards from a fixed right side, so progress shows as a falling left anchor.
  float last = ui.element("loading_fill")->anchor_left;
  // Starts at one for the step already taken above. The limit of 20 ends the loop if the build
  // stalls, and the REQUIRE after it then reports the failure.
  int frames = 1;
  while (!m.world_ready() && frames < 20) {
    s.step();
    ++frames;
    // The frame that completes the world is left out of the comparison, since the bar is hidden by
    // then.
    if (!m.world_ready()) {
      CHECK(ui.element("loading_fill")->anchor_left < last);
      last = ui.element("loading_fill")->anchor_left;
    }
  }
  REQUIRE(m.world_ready());
  // The empty first frame counts here, so the pieces have at most five frames between them.
  CHECK(frames <= 6);
  CHECK(w.root->visible());
  CHECK(w.cam->visible());
  CHECK(w.cam->is_current());
  CHECK_FALSE(ui.element("loading_bar")->visible());
  CHECK(ui.element("enter")->visible());
  // The same world as the start that builds it at once, probes included.
  CHECK(count_nodes(*w.root) == count_nodes(*whole.lobby().root));
  CHECK(w.kiosks.size() == 5);
  CHECK(w.hero->parent() == w.root);
  // Exactly one line of each probe: building in pieces must neither skip the probes nor print them
  // again per piece.
  CHECK(s.count_lines("ENVPROBE viewport_env=") == 1);
  CHECK(s.count_lines("CASTPROBE largest=Roof") == 1);

  ui.enter_pressed.emit();
  CHECK(s.state() == GameState::ENTERING);
  CHECK_FALSE(ui.showing("splash"));
}

// The flight lasts 168 frames at 60 a second, so 84 steps land on its midpoint, where the eased
// fraction is flight_ease(0.5).
TEST_CASE("the camera flight moves the lobby camera from its start to behind the hero") {
  Shell s;
  Main& m = *s.main;
  const vr::Camera3D& cam = *m.lobby().cam;
  s.ui().enter_pressed.emit();
  s.step(84);
  CHECK(s.state() == GameState::ENTERING);
  const float e = GameFlow::flight_ease(0.5f);
  // The flight ends at the roaming camera's own place behind the hero, so handing over to the roam
  // at the end makes no jump.
  const vec3 goal = m.roam().hero_pos() + LobbyRoam::LOBBY_OFFSET;
  // A straight blend from start to goal by the eased fraction. The checks compare x and z and
  // leave the height at the midpoint open.
  const vec3 half = LobbyRoam::CAM_START_POS + (goal - LobbyRoam::CAM_START_POS) * e;
  CHECK(cam.position().x == doctest::Approx(half.x).epsilon(1e-3));
  CHECK(cam.position().z == doctest::Approx(half.z).epsilon(1e-3));
  CHECK(s.hero().state() == "run");
  CHECK(s.hero().last_speed == doctest::Approx(3.2f));
  CHECK(s.hero().position() == m.roam().hero_pos());  // runs in place
  CHECK_FALSE(s.ui().showing("lobby"));  // no overlay during the flight

  s.step(84);  // frame 168 = 2.8 s
  CHECK(s.state() == GameState::LOBBY);
  CHECK(s.ui().showing("lobby"));
  CHECK(cam.position().x == doctest::Approx(1.2f));
  CHECK(cam.position().y == doctest::Approx(0.636f + 2.25f));
  CHECK(cam.position().z == doctest::Approx(1.2f + 5.2f));
  // The camera sits 2.25 above and 5.2 behind the hero and looks at a point 1.35 above it, so the
  // view goes down 0.9 over 5.2 forward, with no sideways part.
  const vec3 want = glm::normalize(vec3(0, 1.35f - 2.25f, -5.2f));
  const vec3 got = view_dir(cam);
  CHECK(got.x == doctest::Approx(want.x).epsilon(1e-4));
  CHECK(got.y == doctest::Approx(want.y).epsilon(1e-4));
  CHECK(got.z == doctest::Approx(want.z).epsilon(1e-4));
}

TEST_CASE("the splash hero idles facing the camera") {
  Shell s;
  s.step(2);
  CHECK(s.hero().state() == "idle");
  CHECK(s.hero().last_speed == 0.0f);
  // Its front (+z) points toward the camera's place at the hero's height.
  const vec3 front = vr::transform_dir(s.hero().global_transform(), vec3(0, 0, 1));
  // From the hero at (1.2, 1.2) to the camera at (3.5, 4.5) on the ground plane. The height is
  // zeroed because the hero turns about the upright axis and does not tilt. A dot product of 1
  // means the two directions agree.
  const vec3 to_cam = glm::normalize(vec3(3.5f - 1.2f, 0.0f, 4.5f - 1.2f));
  CHECK(glm::dot(glm::normalize(front), to_cam) == doctest::Approx(1.0f).epsilon(1e-4));
}

// The guard counts from the last accepted press. The press 6 frames later is ignored, the one at 6
// + 12 = 18 resumes, the one 14 after that is ignored, and one more frame makes 15, which pauses
// again. So 14 frames are too few and 15 are enough, a quarter of a second. An ignored press does
// not restart the count, or the third would have been refused after 12.
TEST_CASE("pause presses toggle the run through the guard, and say so") {
  Shell s;
  s.step(30);
  s.main->start_run();
  RunScene* run = s.main->run();
  struct Press {
    int frames_before;
    bool paused_after;
  } presses[] = {{0, true}, {6, true}, {12, false}, {14, false}, {1, true}};
  for (const auto& p : presses) {
    CAPTURE(p.frames_before);
    s.step(p.frames_before);
    s.ui().pause_pressed.emit();
    CHECK(run->state().paused == p.paused_after);
    CHECK(s.ui().showing("pause") == p.paused_after);
  }
  // Five presses but three lines: an ignored press prints nothing.
  CHECK(s.count_lines("PAUSE toggled paused=") == 3);
  CHECK(s.main->lines().back() == "PAUSE toggled paused=true");
}

// Focus loss may be reported twice in a row. It has to set the pause, not toggle it, or the second
// report would set the run going behind the player's back.
TEST_CASE("losing focus pauses a live run once") {
  Shell s;
  s.main->on_focus_lost();
  CHECK(s.count_lines("PAUSE") == 0);  // no run
  s.main->start_run();
  s.main->on_focus_lost();
  s.main->on_focus_lost();
  CHECK(s.main->run()->state().paused);
  CHECK(s.ui().showing("pause"));
  CHECK(s.count_lines("PAUSE toggled paused=true") == 1);
}

// The tiers are tried from legendary down, and the press takes a single chest: with 0, 2 and 5 in
// hand, rare goes from 2 to 1. With none left the press changes no gold and makes no sound.
TEST_CASE("one chest press opens the best tier there is") {
  struct Case {
    int64_t legendary, rare, normal;
    const char* opened;  // "" for the empty outcome
  } cases[] = {
      {1, 2, 5, "legendary"},
      {0, 2, 5, "rare"},
      {0, 0, 5, "normal"},
      {0, 0, 0, ""},
  };
  for (const auto& c : cases) {
    CAPTURE(c.opened);
    Shell s;
    s.data.chests.set("legendary", c.legendary);
    s.data.chests.set("rare", c.rare);
    s.data.chests.set("normal", c.normal);
    const int64_t gold = s.data.gold;
    // The index moves on when a sound is played, so comparing it before and after tells whether
    // there was one without listening to any output.
    const uint64_t sounds = game::Sfx::next_index();
    s.ui().element_as<vr::Button>("chest_open")->tap();
    s.step(150);  // the opening plays out, its sounds with it
    // An empty string starts with its terminating zero, so this is false for the row where nothing
    // can be opened.
    if (*c.opened) {
      const int64_t before = std::string(c.opened) == "legendary" ? c.legendary
                             : std::string(c.opened) == "rare"    ? c.rare
                                                                  : c.normal;
      CHECK(s.data.chest_count(c.opened) == before - 1);
      CHECK(s.data.gold > gold);
      CHECK(game::Sfx::next_index() > sounds);
    } else {
      CHECK(s.data.gold == gold);
      CHECK(game::Sfx::next_index() == sounds);  // no sound for nothing
    }
  }
}

// The emitted numbers are score, coins, distance and chests. They add to what the profile holds:
// 100 + 56 = 156 gold and 2 + 3 = 5 normal chests.
TEST_CASE("a finished run is booked: coins, chests as normal, runs, best, saved") {
  Shell s;
  s.data.load_game();  // a new profile, its missions rolled
  s.enter_lobby();
  s.data.gold = 100;
  s.data.chests.set("normal", 2);
  s.ui().play_pressed.emit();
  REQUIRE(s.main->run());
  CHECK(s.state() == GameState::RUN);
  CHECK_FALSE(s.lobby().root->visible());
  // Jumps are not among the values finished carries; booking takes them from the run's simulation,
  // so they are staged there before the emit.
  s.main->run()->stage_sim().edit().jumps = 4;
  s.main->run()->finished.emit(1234, 56, 321.5, 3);
  CHECK(s.data.gold == 156);
  CHECK(s.data.chest_count("normal") == 5);
  CHECK(s.data.runs == 1);
  CHECK(s.data.best_score == 1234);
  CHECK(s.data.missions.get("jump20").progress == 4);  // the run's jumps
  CHECK(s.state() == GameState::RESULT);
  CHECK(s.main->run());  // frozen behind the result
  CHECK(s.ui().showing("result"));
  // Read back from disk with no frame stepped since the emit: booking itself saves, so a game
  // closed on the result screen loses nothing.
  auto text = vr::read_file(s.data.save_path());
  REQUIRE(text);
  auto saved_opt = vr::parse_json(*text);
  REQUIRE(saved_opt);
  vr::Json& saved = *saved_opt;
  CHECK(saved["gold"] == 156);
  CHECK(saved["runs"] == 1);
}

TEST_CASE("pausing in the crash window leaves neither the overlay nor the flag to the next run") {
  Shell s;
  s.enter_lobby();
  s.ui().play_pressed.emit();
  s.main->run()->start();
  s.step(2);
  // A barrier at distance 0 in the runner's own lane makes the very next step a crash. The run is
  // then dead but not yet finished, which is the window under test.
  s.main->run()->stage_sim().spawn_barrier(s.main->run()->state().lane, 0.0);
  s.step();
  REQUIRE_FALSE(s.main->run()->state().alive);
  s.ui().pause_pressed.emit();  // II tapped while the guard closes in
  // A dead run refuses the pause. Were it accepted, the overlay would cover the ending and the
  // paused flag could hold up the clock that leads to the result.
  CHECK_FALSE(s.ui().showing("pause"));
  s.step(60);  // the run ends on its own clock
  REQUIRE(s.ui().showing("result"));
  s.ui().retry_pressed.emit();
  CHECK_FALSE(s.ui().showing("pause"));
  CHECK_FALSE(s.main->run()->state().paused);

  // A run whose overlay was left up some other way starts its successor uncovered too.
  s.ui().show_pause(true);
  // Ends the run with the overlay still up, so it is the retry that must clear it.
  s.main->run()->finished.emit(1, 0, 1.0, 0);
  s.ui().retry_pressed.emit();
  CHECK_FALSE(s.ui().showing("pause"));
  CHECK_FALSE(s.main->run()->state().paused);
}

TEST_CASE("retry replaces the run without the lobby; home brings the lobby back") {
  Shell s;
  s.enter_lobby();
  // A place other than the starting one, so that the check after home shows the hero's position
  // was kept and not reset.
  s.place(vec3(5.0f, 0.636f, -3.0f));
  s.ui().play_pressed.emit();
  RunScene* first = s.main->run();
  first->finished.emit(10, 1, 20.0, 0);
  s.ui().retry_pressed.emit();
  RunScene* second = s.main->run();
  CHECK(second != first);
  // The old scene is queued for deletion, not deleted at once, so the pointer can still be used
  // until the next step. The late emit below depends on that and must come before the step.
  CHECK(first->is_queued_for_deletion());
  CHECK(s.state() == GameState::RUN);
  CHECK_FALSE(s.lobby().root->visible());
  // The old run's late events no longer book anything.
  first->finished.emit(10, 1, 20.0, 0);
  s.step(1);
  // Still one, though finished was emitted twice: a replaced run is cut off from booking.
  CHECK(s.data.runs == 1);

  second->finished.emit(5, 0, 10.0, 0);
  s.ui().home_pressed.emit();
  CHECK(s.main->run() == nullptr);
  CHECK(s.state() == GameState::LOBBY);
  CHECK(s.lobby().root->visible());
  CHECK(s.main->roam().hero_pos() == vec3(5.0f, 0.636f, -3.0f));
  s.step(1);
  CHECK(s.lobby().cam->is_current());
}

// Here retry and home drop the run unbooked, even when its finished arrives late. The pause menu's
// restart_pressed and hall_pressed, tested at the end, do book it.
TEST_CASE("over a paused run, retry restarts and home leaves for the hall, booking nothing") {
  for (const bool home : {false, true}) {
    CAPTURE(home);
    Shell s;
    s.enter_lobby();
    s.ui().play_pressed.emit();
    RunScene* first = s.main->run();
    s.ui().pause_pressed.emit();
    REQUIRE(first->state().paused);
    if (home)
      s.ui().home_pressed.emit();
    else
      s.ui().retry_pressed.emit();
    CHECK(first->is_queued_for_deletion());
    CHECK(s.state() == (home ? GameState::LOBBY : GameState::RUN));
    CHECK_FALSE(s.ui().showing("pause"));
    // Asked on a retry alone, since going home leaves no run to look at.
    if (!home) CHECK_FALSE(s.main->run()->state().paused);
    first->finished.emit(10, 1, 20.0, 0);
    CHECK(s.data.runs == 0);
  }
}

TEST_CASE("a run is lit by its own sun and environment; back home the lobby's count again") {
  Shell s;
  s.enter_lobby();
  vr::StandardMaterial fallback;
  vr::CollectOptions opt;
  opt.default_material = &fallback;
  vr::ViewList list;
  const LobbyScene& lobby = s.lobby();
  // Switched on by hand so that there is a shadow light to find whatever the profile's setting;
  // the run's sun gets the same below.
  lobby.sun->shadow = true;
  vr::collect_view(s.tree.root(), opt, list);
  CHECK(list.environment == lobby.environment->environment.get());
  CHECK(list.shadow_light == lobby.sun);
  // At least as many, not equal, as other things in the hall may bring lights of their own.
  CHECK(list.omnis.size() >= lobby.lights.size());

  s.ui().play_pressed.emit();
  RunScene* run = s.main->run();
  REQUIRE(run);
  run->sun->shadow = true;
  s.step(1);
  vr::collect_view(s.tree.root(), opt, list);
  CHECK(list.camera == run->cam);
  CHECK(list.environment == run->environment->environment.get());
  CHECK(list.shadow_light == run->sun);
  // The lobby stays in the tree during a run, so its sun has to drop out by being hidden. Left in,
  // it would light the track as a second sun.
  CHECK(std::find(list.directionals.begin(), list.directionals.end(), lobby.sun) == list.directionals.end());
  // The list held the lobby's lamps a moment ago, so this also shows that collecting starts afresh
  // and does not add to the last view.
  CHECK(list.omnis.empty());

  run->finished.emit(5, 0, 10.0, 0);
  s.ui().home_pressed.emit();
  s.step(1);
  vr::collect_view(s.tree.root(), opt, list);
  CHECK(list.environment == lobby.environment->environment.get());
  CHECK(list.shadow_light == lobby.sun);
  CHECK(list.omnis.size() >= lobby.lights.size());
}

TEST_CASE("gear changes: trains and heroes are rebuilt, dances and boards only refresh the plate") {
  Shell s;
  s.enter_lobby();
  const LobbyScene& m = s.lobby();
  LobbyUI& ui = s.ui();
  ActorBase* hero = m.hero;
  vr::Node3D* train = m.train;

  // The same pointers afterwards mean that nothing was rebuilt, which would have cost a reload and
  // broken the hero's animation for a change that does not show on it.
  for (ProfileChange what : {ProfileChange::DANCES, ProfileChange::BOARDS, ProfileChange::MISSIONS}) {
    ui.profile_changed.emit(what);
    CHECK(m.hero == hero);
    CHECK(m.train == train);
  }

  s.place(vec3(4.0f, 0.636f, -2.0f));
  ui.profile_changed.emit(ProfileChange::OUTFITS);
  CHECK(m.hero != hero);
  CHECK(hero->is_queued_for_deletion());
  // The new hero takes over the old one's place but not its turn, so a change of outfit in
  // mid-walk does not send the player back to the start.
  CHECK(m.hero->position() == vec3(4.0f, 0.636f, -2.0f));
  CHECK(m.hero->rotation().y == 0.0f);  // starts unturned
  CHECK(s.has_line("GEAR hero rebuilt as " + s.data.equipped_id("characters")));

  s.data.equip("trains", "red");
  ui.profile_changed.emit(ProfileChange::TRAINS);
  CHECK(m.train != train);
  CHECK(train->is_queued_for_deletion());
  CHECK(m.train->position() == vec3(-7.6f, 0.0f, -12.0f));
  CHECK(s.has_line("GEAR train rebuilt as red"));
  CHECK(s.kit_log->models.empty());  // the lobby train is the station's own, not a run's

  // Written past equip, as a damaged or outdated save might hold it. An unknown id falls back to
  // blue instead of leaving the station without a train.
  s.data.equipped.set("train", "no_such_train");
  ui.profile_changed.emit(ProfileChange::TRAINS);
  CHECK(s.has_line("GEAR train rebuilt as blue"));
}

// Doctest runs the case from the top for each subcase, so the materials below are new each time
// and one subcase's grading cannot reach the next.
TEST_CASE("skin grading darkens each skin material once, never an avatar") {
  auto skin = std::make_shared<vr::StandardMaterial>();
  skin->albedo_color = vr::Color(0.5f, 0.35f, 0.25f, 1.0f);
  auto cloth = std::make_shared<vr::StandardMaterial>();
  cloth->albedo_color = vr::Color(0.2f, 0.3f, 0.6f, 1.0f);
  // Red and green equal the skin's; blue alone is raised, above green, and that is enough to rule
  // it out.
  auto near_miss = std::make_shared<vr::StandardMaterial>();
  near_miss->albedo_color = vr::Color(0.5f, 0.35f, 0.4f, 1.0f);  // too blue

  SUBCASE("shared materials are graded once") {
    vr::Node3D figure;
    for (auto mat : {skin, skin, cloth, near_miss, skin}) {
      auto* mi = figure.add<vr::MeshInstance3D>();
      mi->material_override = mat;
    }
    // Three meshes share the skin material, yet it counts once and is scaled once: 0.5 * 0.7 =
    // 0.35. Grading per mesh would give 0.5 * 0.343, about 0.17, and a far too dark figure.
    CHECK(grade_skin(figure, 0.7f) == 1);
    CHECK(skin->albedo_color.r == doctest::Approx(0.35f));
    CHECK(skin->albedo_color.g == doctest::Approx(0.245f));
    CHECK(skin->albedo_color.b == doctest::Approx(0.175f));
    CHECK(cloth->albedo_color.b == doctest::Approx(0.6f));
    CHECK(near_miss->albedo_color.r == doctest::Approx(0.5f));
  }
  SUBCASE("a procedural hero is graded at start-up and on rebuilds") {
    Options o;
    o.character = "lina";
    o.real_hero = true;
    Shell s(o);
    CHECK(s.count_lines("GRADE skin materials=") == 1);
    CHECK(s.main->lines().size() >= 1);
    s.ui().profile_changed.emit(ProfileChange::CHARACTERS);
    CHECK(s.count_lines("GRADE skin materials=") == 2);
    // The line is printed even for a count of zero, so its presence alone would not prove that any
    // skin was found.
    for (const auto& l : s.main->lines())
      if (l.rfind("GRADE", 0) == 0) CHECK(l != "GRADE skin materials=0");
  }
  SUBCASE("an avatar hero is never graded") {
    Options o;
    // The figure wears the very colour that grading looks for, so it is the kind of hero, not a
    // lack of matching materials, that keeps it unchanged.
    o.maker = [skin](const Record&) -> std::unique_ptr<ActorBase> {
      auto a = std::make_unique<ProbeActor>(Record{});
      a->add<vr::MeshInstance3D>()->material_override = skin;
      return a;
    };
    Shell s(o);
    s.ui().profile_changed.emit(ProfileChange::CHARACTERS);
    CHECK(s.count_lines("GRADE") == 0);
    CHECK(skin->albedo_color.r == doctest::Approx(0.5f));
  }
}

TEST_CASE("the lobby avatar hero gets the lobby's albedo and flat normals") {
  // Declared before the shell because the maker writes into it whenever a hero is built; after a
  // rebuild it holds the newest record.
  Record seen;
  Options o;
  o.maker = [&seen](const Record& r) -> std::unique_ptr<ActorBase> {
    seen = r;
    return std::make_unique<ProbeActor>(r);
  };
  Shell s(o);  // a new profile wears the first cast member
  REQUIRE(seen.has("avatar"));
  CHECK(seen.number("albedo_k") == doctest::Approx(0.62));
  CHECK(seen.flag("flat_normals"));

  s.data.equip("characters", "lina");
  s.ui().profile_changed.emit(ProfileChange::CHARACTERS);
  // The albedo factor belongs to avatar heroes. The procedural one must come through without it,
  // or it would carry over from the hero worn before.
  CHECK_FALSE(seen.has("albedo_k"));
  CHECK_FALSE(seen.has("avatar"));
}

TEST_CASE("a run hides the interface's meshes and the lobby; the result shows the meshes again") {
  Shell s;
  s.enter_lobby();
  // A 3D mesh under the interface belongs to the same scene as the track, so left visible it could
  // turn up in the run's view.
  auto* portrait = s.ui().add<vr::MeshInstance3D>("portrait_figure");
  s.main->start_run();
  CHECK_FALSE(portrait->visible());
  CHECK_FALSE(s.lobby().root->visible());
  s.main->run()->finished.emit(1, 0, 1.0, 0);
  CHECK(portrait->visible());
}

TEST_CASE("--autorun starts a run with its gate open, skipping splash and lobby") {
  vr::Switches::set_user_args({"--autorun"});
  Options opt;
  opt.switches = DevSwitches::read();
  // The arguments are process-wide. They are cleared once read, so that later cases do not start
  // with a run.
  vr::Switches::set_user_args({});
  Shell s(opt);
  REQUIRE(s.main->run());
  CHECK(s.state() == GameState::RUN);
  CHECK(s.main->run()->state().started);
  CHECK_FALSE(s.lobby().root->visible());
  CHECK_FALSE(s.ui().showing("splash"));
}

TEST_CASE("the switches Main reads at start-up") {
  struct Case {
    // The second shadow row is set but empty. Being set is enough to force the shadow off and
    // print the notice, while the SHADOWPROBE line needs a value with at least one character.
    const char* var;
    const char* value;
  } cases[] = {{"VZ_CHAR", "lina"}, {"VZ_AMBLIFT", "2.5"}, {"VZ_NOSHADOW", "1"}, {"VZ_NOSHADOW", ""}, {"VZ_HIDE", "1"}, {"VZ_MAP", "night"}};
  for (const auto& c : cases) {
    CAPTURE(c.var);
    CAPTURE(c.value);
    setenv(c.var, c.value, 1);
    Options opt;
    opt.switches = DevSwitches::read();
    // Unset before the shell is built: start-up has to work from the switches already read, and
    // the variable cannot leak into the next row.
    unsetenv(c.var);
    Shell s(opt);
    const std::string var = c.var;
    if (var == "VZ_CHAR") {
      CHECK(s.data.equipped_id("characters") == "lina");
      CHECK_FALSE(s.hero().avatar.size());  // the procedural kind
    } else if (var == "VZ_AMBLIFT") {
      CHECK(s.lobby().environment->environment->ambient_energy == doctest::Approx(2.5f));
      CHECK(s.has_line("AMBLIFT energy=2.5"));
    } else if (var == "VZ_NOSHADOW") {
      CHECK_FALSE(s.lobby().sun->shadow);
      CHECK(s.has_line("NOSHADOW: sun.shadow_enabled forced false for the separating test"));
      CHECK(s.has_line("SHADOWPROBE sun.shadow_enabled=false") == (*c.value != 0));
    } else if (var == "VZ_MAP") {
      // The profile asks for another map, so getting night back shows that the switch wins over
      // what is equipped.
      s.data.equipped.set("map", "desert");
      CHECK(s.data.map_id() == "night");
    } else {
      CHECK_FALSE(s.lobby().hero->visible());
    }
  }
}

TEST_CASE("a save that fails is told once with a toast; the next change saves again") {
  Shell s;
  s.enter_lobby();
  auto toasts = [&] {
    int n = 0;
    // A toast on its way out is still a child until the frame's end, so those queued for deletion
    // are not counted.
    for (const auto& c : s.ui().root()->children()) n += c->name() == "Toast" && !c->is_queued_for_deletion();
    return n;
  };
  REQUIRE(toasts() == 0);
  {
    // No file may grow past 8 bytes: every save fails, as on a full disk.
    signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit tiny = old;
    // Lowers the soft limit and leaves the hard one, so the process may raise it again without
    // special rights. With the signal ignored, a write past 8 bytes returns an error instead of
    // ending the test program.
    tiny.rlim_cur = 8;
    setrlimit(RLIMIT_FSIZE, &tiny);
    s.data.equip("trains", "red");
    s.step();
    // A second failing save while the trouble lasts: it must not add another toast, hence the
    // count of one below.
    s.data.equip("trains", "blue");
    s.step();
    // Restored before any check, because the limit holds for every file the process writes, a
    // redirected test report included.
    setrlimit(RLIMIT_FSIZE, &old);
  }
  CHECK(toasts() == 1);
  s.data.equip("trains", "red");
  s.step();
  CHECK(toasts() == 1);
  CHECK(vr::file_exists(s.data.save_path()));
}

TEST_CASE("the pause menu's restart books the run once and starts a new one; its hall books once and goes home") {
  for (bool restart : {true, false}) {
    CAPTURE(restart);
    Shell s;
    s.enter_lobby();
    s.ui().play_pressed.emit();
    REQUIRE(s.state() == GameState::RUN);
    s.main->run()->start();  // the gate opens, as the first swipe would
    s.step(30);
    s.ui().pause_pressed.emit();
    REQUIRE(s.ui().showing("pause"));
    RunScene* first = s.main->run();
    // Compared as a difference, so the case rests on this run being booked once and not on the
    // count the profile starts with.
    const int64_t runs = s.data.runs;
    if (restart)
      s.ui().restart_pressed.emit();
    else
      s.ui().hall_pressed.emit();
    CHECK(s.data.runs == runs + 1);
    // A second tap that slipped through the curtain does nothing more.
    if (restart)
      s.ui().restart_pressed.emit();
    else
      s.ui().hall_pressed.emit();
    // The frames let anything left over from the second tap take effect before the count is
    // checked again.
    s.step(2);
    CHECK(s.data.runs == runs + 1);
    if (restart) {
      CHECK(s.state() == GameState::RUN);
      CHECK(s.main->run() != first);
      CHECK_FALSE(s.ui().showing("pause"));
    } else {
      CHECK(s.state() == GameState::LOBBY);
      CHECK(s.main->run() == nullptr);
      CHECK(s.ui().showing("lobby"));
    }
  }
}
