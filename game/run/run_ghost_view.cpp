// The ghost in a run: an earlier run's runner drawn translucent beside the player's, a
// step of its rules for every step of the live ones, and the gap between the two.

#include <cmath>

#include "engine/render/material.h"
#include "engine/render/visual_instance.h"
#include "game/run/ghost.h"
#include "game/run/run_scene.h"
#include "game/world/world_kit.h"

namespace game {

namespace {

constexpr vr::Color GHOST_TINT{0.55f, 0.86f, 1.0f, 0.42f};
// Beyond these the ghost is out of the picture: behind the camera, or lost in the haze.
constexpr double GHOST_NEAR_Z = 7.0;
constexpr double GHOST_FAR_Z = -160.0;
constexpr double GHOST_FADE_TIME = 0.6;  // seconds it takes a finished ghost to fade

// Every surface of the figure drawn in one translucent, glowing look, casting nothing.
void make_translucent(vr::Node& n, const vr::MaterialPtr& look) {
  if (auto* gi = dynamic_cast<vr::GeometryInstance3D*>(&n)) {
    gi->material_override = look;
    gi->cast_shadow = vr::ShadowCasting::Off;
  }
  for (const auto& c : n.children()) make_translucent(*c, look);
}

vr::vec3 at(double x, double y, double z) {
  return vr::vec3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
}

}  // namespace

void RunScene::set_ghost(std::unique_ptr<GhostRun> ghost) { ghost_ = std::move(ghost); }

void RunScene::_build_ghost() {
  if (!ghost_) return;
  Record rec = data_.hero_params();
  rec.set("soft_shadow", false);
  std::unique_ptr<ActorBase> actor = kit_.make_actor(rec);
  actor->set_name("ghost");
  actor->set_rotation(vr::vec3(0.0f, vr::PI, 0.0f));
  ghost_look_ = std::make_shared<vr::StandardMaterial>();
  ghost_look_->albedo_color = GHOST_TINT;
  ghost_look_->transparency = vr::Transparency::AlphaBlend;
  ghost_look_->depth_write = false;
  ghost_look_->emission_enabled = true;
  ghost_look_->emission = vr::Color(0.3f, 0.6f, 0.9f);
  ghost_look_->emission_energy = 0.6f;
  ghost_look_->roughness = 0.4f;
  make_translucent(*actor, ghost_look_);
  ghost_actor_ = add_child(std::move(actor));
  ghost_prev_ = Shown{ghost_->state().px, ghost_->state().py, ghost_->state().distance};
}

void RunScene::_step_ghost() {
  if (!ghost_) return;
  const RunState& g = ghost_->state();
  ghost_prev_ = Shown{g.px, g.py, g.distance};
  ghost_->advance_to(sim_.state().steps);
  const int gap = static_cast<int>(std::lround(ghost_->lead(sim_.state())));
  if (gap != ghost_gap_said_) {
    ghost_gap_said_ = gap;
    ghost_gap_changed.emit(gap);
  }
}

void RunScene::_place_ghost(double alpha, float dt) {
  if (!ghost_actor_) return;
  const RunState& g = ghost_->state();
  const double px = ghost_prev_.px + (g.px - ghost_prev_.px) * alpha;
  const double py = ghost_prev_.py + (g.py - ghost_prev_.py) * alpha;
  const double dist = ghost_prev_.distance + (g.distance - ghost_prev_.distance) * alpha;
  // Ahead of the runner means further down the track (-z).
  const double z = drawn_.distance - dist;
  if (ghost_->done()) ghost_fade_ = std::min(1.0, ghost_fade_ + dt / GHOST_FADE_TIME);
  const bool shown = z < GHOST_NEAR_Z && z > GHOST_FAR_Z && ghost_fade_ < 1.0;
  ghost_actor_->set_visible(shown);
  if (!shown) return;
  const double deck = g.board == BoardState::Riding ? WorldKit::BOARD_DECK_TOP : 0.0;
  ghost_actor_->set_position(at(px, py + FOOT_OFFSET + deck, z));
  vr::Color c = GHOST_TINT;
  c.a *= static_cast<float>(1.0 - ghost_fade_);
  ghost_look_->albedo_color = c;
  if (!g.alive) {
    ghost_actor_->play("hit", dt, 0.0f);
  } else if (g.roll_t > 0.0) {
    ghost_actor_->play("hit", dt, 0.0f);
  } else if (!g.grounded) {
    ghost_actor_->jump();
  } else {
    ghost_actor_->play("run", dt, static_cast<float>(g.speed));
  }
}

}  // namespace game
