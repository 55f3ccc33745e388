// Set-up of a run: atmosphere, the fixed stage, the runner, the camera, the chasers,
// the pooled models and the rules with their first patterns, in that order, with the
// progress lines.

#include <chrono>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/render/visual_instance.h"
#include "game/run/ghost.h"
#include "game/run/replay.h"
#include "game/run/run_scene.h"

namespace game {

namespace {

using Clock = std::chrono::steady_clock;

vr::vec3 at(double x, double y, double z) {
  return vr::vec3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
}

// Keeps fractions of a millisecond, and reads the steady clock so that a change of the system time
// during set-up cannot distort the figure.
double ms_since(Clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// Walks the whole subtree and adds to the caller's counters without resetting them, so the caller
// must start them at zero. Visibility is not looked at, so hidden pool models count too; an
// instance without a mesh counts as a mesh but adds no surfaces.
void count_meshes(const vr::Node* n, int64_t& meshes, int64_t& surfaces) {
  if (auto* mi = dynamic_cast<const vr::MeshInstance3D*>(n)) {
    ++meshes;
    if (mi->mesh) surfaces += static_cast<int64_t>(mi->mesh->surface_count());
  }
  for (const auto& c : n->children()) count_meshes(c.get(), meshes, surfaces);
}

int64_t mesh_count(const vr::Node* n) {
  int64_t meshes = 0, surfaces = 0;
  if (n) count_meshes(n, meshes, surfaces);
  return meshes;
}

// The guard as a procedural figure (developer switch).
Record procedural_guard_record() {
  return Record{{"gender", 0}, {"face", 1}, {"hair", 0}, {"outfit", 2}, {"build", 2},
                {"height", 1}, {"skin", 2}, {"color", 5}, {"eyes", 0},  {"walk", 0}};
}

}  // namespace

// The kit is taken over, but the game data is only referred to, so it must outlive the scene.
RunScene::RunScene(RunKit kit, const GameData& data) : vr::Node3D("RunScene"), kit_(std::move(kit)), data_(data) {
  line_.reserve(160);
}

RunScene::~RunScene() {
  // A run left before its end (home from the pause, a retry) is kept as it stood.
  if (recorder_) recorder_->finish(sim_);
}

void RunScene::_say(const std::string& line) {
  vr::out_line(line);
  if (keep_lines_) lines_.push_back(line);
}

// The order matters: the strips are added under world and the pooled models under props, so each
// parent has to exist first. The first placing needs both the pools and the new sim, and the
// figures are merged last, after the mesh counts were printed.
void RunScene::setup() {
  auto t0 = Clock::now();
  _apply_camera_switches();
  world = add<vr::Node3D>("world");
  _build_atmosphere();
  _build_stage();
  setup_times_.scenery = ms_since(t0);

  props = add<vr::Node3D>("props");
  t0 = Clock::now();
  _build_runner();
  _build_board();
  cam = add<vr::Camera3D>("cam");
  cam->fov = 62.0f;
  // Framed for a 9:16 screen; taller phones keep the chasers at the sides in view.
  cam->min_aspect = 9.0f / 16.0f;
  cam->tall_below = static_cast<float>(CAM_TALL_BELOW);
  cam->set_position(vr::vec3(0.0f, 2.78f, 5.6f));
  cam->make_current();
  _build_chasers();
  _build_ghost();
  _build_hint();
  _build_signals();
  setup_times_.actors = ms_since(t0);

  t0 = Clock::now();
  _build_pools();
  // Set here and added to further down, so that the time spent printing the counts stays out of
  // the pools' figure.
  setup_times_.pools = ms_since(t0);
  _print_counts();
  t0 = Clock::now();
  _say("R8 fill");
  // The rules draw from their own generator from here on; the program's gives its seed.
  if (!has_seed_) seed_ = vr::rand_bits();
  // Replaces the placeholder sim. It has to come before the recorder, which reads its seed from
  // the sim's own set-up.
  sim_ = RunSim(RunSetup{seed_, has_board_});
  // Every run keeps its commands; only the developer switch writes them out as it goes.
  record_into(kit_.switches.record_dir);
  // No step has been made yet, so everything is drawn exactly where the rules put it, with nothing
  // to take back.
  _place_models(0.0);
  _say("R9 done");
  setup_times_.pools += ms_since(t0);

  t0 = Clock::now();
  _merge_figures();
  setup_times_.actors += ms_since(t0);
}

// Starts a new recorder and drops the one before it along with what that had kept, so a call in
// the middle of a run loses the commands given so far. A call before set-up is replaced by
// set-up's own.
void RunScene::record_into(const std::string& dir) {
  Replay header;
  header.seed = sim_.setup().seed;
  header.map = data_.map_id();
  header.board = has_board_ ? data_.equipped_id("boards") : "none";
  recorder_ = std::make_unique<ReplayRecorder>(dir, std::move(header));
}

const Replay& RunScene::replay() const {
  // Stands in while there is no recorder, before set-up, so the returned reference stays valid.
  static const Replay NONE;
  return recorder_ ? recorder_->replay() : NONE;
}

void RunScene::_apply_camera_switches() {
  const RunSwitches& sw = kit_.switches;
  // Each switch that is not given leaves the member as it is, be it the default or a value the
  // owner put there before set-up.
  cam_dist = sw.cam_dist.value_or(cam_dist);
  cam_height = sw.cam_height.value_or(cam_height);
  cam_look_y = sw.cam_look_y.value_or(cam_look_y);
  cam_look_z = sw.cam_look_z.value_or(cam_look_z);
  cam_fov = sw.cam_fov.value_or(cam_fov);
}

void RunScene::_build_atmosphere() {
  std::unique_ptr<vr::WorldEnvironment> we = kit_.make_environment();
  if (we && we->environment) {
    we->environment->ambient_energy = 1.4f;
    we->environment->exposure = 1.0f;
    we->environment->white = 2.2f;
  }
  std::unique_ptr<vr::DirectionalLight3D> s = kit_.make_sun();
  s->set_rotation_degrees(vr::vec3(-74.0f, 18.0f, 0.0f));
  s->energy = 1.15f;
  s->shadow = data_.settings.shadows;  // the player may switch shadows off on a slow device
  environment = add_child(std::move(we));
  sun = add_child(std::move(s));
  // Applied after the base values above, so whatever the theme sets wins over them.
  if (environment) kit_.apply_theme(*environment, *sun, data_.map_params());
  _say("MAP " + data_.map_id() + " - " + data_.map_params().text("name"));

  fill_light = add<vr::DirectionalLight3D>("fill");
  fill_light->set_rotation_degrees(vr::vec3(-14.0f, 0.0f, 0.0f));
  fill_light->energy = 0.45f;
  fill_light->color = vr::Color(0.88f, 0.92f, 1.0f);
  fill_light->shadow = false;
}

void RunScene::_build_stage() {
  // Each strip reaches one period further ahead than the track's view, so however far
  // it is moved (less than a period) it still covers z -220 to 40 (the platform -120).
  auto strip = [this](const char* name, double period, double covered) {
    auto* group = world->add<vr::Node3D>(name);
    // The period is kept beside the group because each frame's offset is the run's distance modulo
    // this strip's own period.
    stage_.push_back(StageStrip{group, period});
    // Rounded up to whole periods. With a period of 30 and 260 to cover, 290 / 30 gives 10
    // periods, a length of 300 from z -260 to 40; moved by almost 30 it still begins near -230,
    // beyond the -220 needed.
    const double len = period * std::ceil((covered + period) / period);
    return std::pair<vr::Node3D*, float>(group, static_cast<float>(STAGE_END - len));
  };
  _say("R1 tracks");
  auto [tracks, tracks_from] = strip("tracks", TRACK_PERIOD, STAGE_END - STAGE_FAR);
  kit_.build_tracks(*tracks, tracks_from, STAGE_END);
  _say("R2 walls");
  auto [walls, walls_from] = strip("walls", WALL_PERIOD, STAGE_END - STAGE_FAR);
  kit_.build_walls(*walls, walls_from, STAGE_END);
  _say("R3 poles");
  auto [poles, poles_from] = strip("poles", POLE_PERIOD, STAGE_END - STAGE_FAR);
  kit_.build_poles(*poles, poles_from, STAGE_END);
  _say("R5 platform");
  auto [platform, platform_from] = strip("platform", PLATFORM_PERIOD, STAGE_END - PLATFORM_FAR);
  kit_.build_platform(*platform, -1, platform_from, STAGE_END);
  // Batched strip by strip, once all pieces are in. Strips of different periods move by different
  // amounts, so their meshes must not be merged with each other.
  for (const StageStrip& s : stage_) kit_.batch(*s.node);
  _say("R6 player");
}

void RunScene::_build_hint() {
  auto label = std::make_unique<vr::Label3D>();
  label->set_font_size(HINT_FONT_PX);
  label->set_pixel_size(HINT_PIXEL_SIZE);
  label->set_color(HINT_COLOR);
  label->set_outline(HINT_OUTLINE_PX, HINT_OUTLINE);
  label->set_text(HINT_TEXT);
  label->set_name("start_hint");
  label->set_position(at(0.0, HINT_Y, HINT_Z));
  start_hint = add_child(std::move(label));
}

void RunScene::_build_runner() {
  // A copy, so the changes below stay with this run and never reach the player's stored figure.
  Record rec = data_.hero_params();
  rec.set("soft_shadow", data_.soft_shadow_enabled());
  if (!kit_.switches.avatar.empty()) rec.set("avatar", kit_.switches.avatar);
  // Asked only after the switch may have put an avatar in, since the answer later decides whether
  // the figures are merged.
  is_procedural_runner_ = !is_avatar_record(rec);
  std::unique_ptr<ActorBase> actor = kit_.make_actor(rec);
  actor->set_name("player");
  actor->set_position(vr::vec3(0.0f, static_cast<float>(FOOT_OFFSET), 0.0f));
  actor->set_rotation(vr::vec3(0.0f, vr::PI, 0.0f));
  player = add_child(std::move(actor));
}

std::unique_ptr<vr::Node3D> RunScene::_make_chaser() {
  auto group = std::make_unique<vr::Node3D>("cops");
  std::unique_ptr<ActorBase> actor;
  if (kit_.switches.cop_prim) {
    Record guard = procedural_guard_record();
    guard.set("soft_shadow", data_.soft_shadow_enabled());
    actor = kit_.make_procedural_actor(guard);
  } else {
    actor = kit_.make_actor(Record{{"avatar", "Male_Adult_03"}, {"albedo_k", 1.0}});
  }
  actor->set_name("rig");
  actor->set_rotation(vr::vec3(0.0f, vr::PI, 0.0f));
  // The group goes to the caller, but cop_rig is set here as a side effect. It stays valid because
  // handing over the group moves only its owner, not the nodes.
  cop_rig = group->add_child(std::move(actor));
  return group;
}

void RunScene::_build_chasers() {
  _say("R7 cops");
  cops = add_child(_make_chaser());
  // The chasers stand at their follow spots from the start instead of inside the runner.
  cops->set_position(vr::vec3(static_cast<float>(COP_SIDE), 0.0f, static_cast<float>(COP_Z)));
  _say("R7b dog");
  // Without the dog the pointer stays null, so code that uses it has to check first.
  if (!kit_.switches.no_dog) {
    std::unique_ptr<vr::Node3D> d = kit_.make_dog();
    d->set_name("dog");
    d->set_position(vr::vec3(static_cast<float>(DOG_SIDE), static_cast<float>(DOG_Y), static_cast<float>(DOG_BACK)));
    dog = add_child(std::move(d));
  }
}

void RunScene::_print_counts() {
  const std::pair<const char*, vr::Node*> parts[] = {
      {"world", world}, {"props", props}, {"player", player}, {"cops", cops}};
  for (const auto& [name, node] : parts) _say(std::string("COUNT ") + name + " meshes=" + std::to_string(mesh_count(node)));
  int64_t meshes = 0, surfaces = 0;
  // Counts from the scene's root, so this total also takes in what the parts above leave out, such
  // as the dog, and can be larger than their sum.
  count_meshes(this, meshes, surfaces);
  _say("SURFCOUNT meshes=" + std::to_string(meshes) + " surfaces=" + std::to_string(surfaces));
}

void RunScene::_merge_figures() {
  // The runner alone decides for all three: with an avatar runner the guard and the dog stay
  // unmerged as well, even when the guard is the procedural one.
  if (!is_procedural_runner_ || kit_.switches.no_merge) return;
  kit_.merge_body(*player);
  kit_.merge_body(*cops);
  if (dog) kit_.merge_body(*dog);
}

}  // namespace game
