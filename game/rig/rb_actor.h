#pragma once
// RbActor: the actor kind for the cast of rigged avatars. It loads the avatar model,
// maps the nineteen bones it poses, tames the materials, adds a dark contact disc and
// plays the shared clips, retargeted by bone name. Without clips it stands in an idle
// pose and can swing its limbs procedurally.
//
// Clips (assets/rb/anim/rb_<name>.glb), each optional:
//   idle, walk, run, run_fast  loop; "walk" and "run" play them at a rate that makes a
//                              planted foot keep pace with the ground, from the pace
//                              measured on this skeleton when the clip loads
//   roll   states "roll" (the runner's roll) and "hit", once from the start of the state
//   crash  state "crash" (the runner hitting something), once, holding the last pose
//   ride   ride(), looping: on a board, knees bent and arms out
//   jump   jump(), once from take-off; without it jump() holds a fixed airborne pose
//   dance_victory, dance_hiphop, dance_funny, dance_star, dance_legendary
//          dance(index), looping, in the shop's order of dances
// After a jump the ground clip resumes where it was left. Clips keep their bone
// rotations and the skeleton root's height (crouch and bob, scaled to the avatar's
// legs); every other position track is dropped, so the avatar stays on its spot.
//
// Developer switches (RigSwitches): keep the bind pose when there are no clips, which
// idle groups to apply, and printing the bones and clips found.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/clip_player.h"
#include "engine/render/skeleton.h"
#include "engine/render/visual_instance.h"
#include "game/rig/actor_base.h"
#include "game/rig/rig_switches.h"

namespace game {

class RbActor : public ActorBase {
 public:
  // The posed parts; the bone of part P is "Bip01 " + P.
  enum Part {
    PELVIS, SPINE1, SPINE2, NECK, HEAD, L_CLAVICLE, R_CLAVICLE, L_UPPERARM, R_UPPERARM, L_FOREARM, R_FOREARM,
    L_HAND, R_HAND, L_THIGH, R_THIGH, L_CALF, R_CALF, L_FOOT, R_FOOT, PART_COUNT
  };
  static const char* part_name(int part);
  static constexpr const char* DEFAULT_AVATAR = "Male_Adult_01";

  explicit RbActor(RigSwitches switches = {}) : ActorBase("RbActor"), switches_(std::move(switches)) {}

  void build(const Record& record) override;
  void play(const std::string& state, float dt, float speed = 0.0f) override;
  void jump() override;
  void anim(float dt, float speed, bool grounded = true) override;
  // The ride clip, the body tilted into the turn by `lean`.
  void ride(float dt, float lean) override;
  // Plays the dance's generated clip (idles without one).
  void dance(int index, float dt) override;
  vr::Node3D* ch() override { return ch_; }
  // The idle arm and leg pose (build without clips, jump, thumbnails).
  void idle_pose();

  const std::string& avatar() const { return avatar_; }
  vr::Node3D* model() const { return model_; }
  vr::Skeleton3D* skeleton() const { return skeleton_; }
  vr::ClipPlayer* clip_player() const { return player_; }
  const std::vector<std::pair<std::string, vr::ClipPtr>>& clips() const { return clips_; }
  bool has_clip(const std::string& name) const;
  // How fast a loaded walk or run clip's planted foot passes under the body at rate 1
  // (m/s); 0 when the clip is missing or plants no foot.
  float ground_speed(const std::string& clip) const;
  // Bone index of a part, -1 when the model lacks it.
  int bone(int part) const { return bones_[static_cast<size_t>(part)]; }
  vr::quat base_rotation(int part) const { return base_[static_cast<size_t>(part)]; }
  bool started() const { return started_; }
  float phase() const { return phase_; }
  vr::MeshInstance3D* shadow() const { return shadow_; }

  void process(float dt) override;
  // True while the model is still on its way (the browser fetches avatars while the
  // game plays): the actor shows nothing until it lands, then builds itself.
  bool waiting_for_model() const { return pending_.has_value(); }

 protected:
  void on_enter_tree() override { _try_start(); }

 private:
  void _load_clips();
  void _try_start();
  void _switch_to(const std::string& clip, float at);
  float _rate_for(const std::string& clip, float speed, float fallback_pace, float lo, float hi) const;
  void _set(int part, vr::quat q);
  void _set_relative(int part, vr::quat q);

  std::string avatar_ = DEFAULT_AVATAR;
  std::optional<Record> pending_;  // the record to build from once the model is here
  std::string pending_path_;
  vr::Node3D* ch_ = nullptr;
  vr::Node3D* model_ = nullptr;
  vr::Skeleton3D* skeleton_ = nullptr;
  vr::ClipPlayer* player_ = nullptr;
  vr::MeshInstance3D* shadow_ = nullptr;
  std::vector<std::pair<std::string, vr::ClipPtr>> clips_;
  std::vector<std::pair<std::string, float>> ground_speed_;
  std::string resume_clip_;  // the ground clip a jump interrupted
  float resume_at_ = 0.0f;
  bool airborne_ = false;
  std::array<int, PART_COUNT> bones_{};
  std::array<vr::quat, PART_COUNT> base_{};
  RigSwitches switches_;
  bool started_ = false;
  float phase_ = 0.0f;
};

// An unbuilt avatar actor (the actor factory builds it).
std::unique_ptr<ActorBase> make_rb_actor(const RigSwitches& switches = {});

// Avatar names become part of a file path: only letters, digits and underscores pass.
bool is_safe_avatar_name(const std::string& name);

}  // namespace game
