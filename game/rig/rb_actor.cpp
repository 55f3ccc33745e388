/*
 * Builds a rigged avatar from a glTF model, moves clips onto its skeleton by bone name and drives
 * them from the states the game asks for. build() finds the model, skeleton and bones, then loads
 * the clips; if the model data is not here yet it keeps the record, and process() calls it again
 * later. play(), jump(), ride() and dance() steer one clip player and share the state name, the
 * airborne flag and the resume point. Playback starts once clips exist and the actor is in the
 * tree, whichever comes last. Without clips, idle_pose() and anim() write bone rotations directly.
 */
#include "game/rig/rb_actor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/assets/gltf_import.h"
#include "engine/core/data_packages.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "game/rig/clip_stride.h"
#include "game/rig/gait.h"
#include "game/rig/rb_materials.h"
#include "game/rig/rb_outfit.h"

namespace game {

using vr::quat;
using vr::vec3;

namespace {

// The order has to match RbActor::Part, because build() looks bones up by that index: L_THIGH is
// 13 and must find "L Thigh".
constexpr const char* PART_NAMES[RbActor::PART_COUNT] = {
    "Pelvis",     "Spine1",     "Spine2",    "Neck",      "Head",   "L Clavicle", "R Clavicle",
    "L UpperArm", "R UpperArm", "L Forearm", "R Forearm", "L Hand", "R Hand",     "L Thigh",
    "R Thigh",    "L Calf",     "R Calf",    "L Foot",    "R Foot"};
// Load order is also fallback order: when idle is missing, _try_start() begins with the first of
// these that loaded.
constexpr const char* CLIP_NAMES[] = {"idle",         "walk",         "run",         "run_fast",
                                      "roll",         "jump",         "crash",       "ride",
                                      "cheer",        "grab",
                                      "dance_victory", "dance_hiphop", "dance_funny", "dance_star",
                                      "dance_legendary"};
// The dance clips in the shop's order of dances.
constexpr const char* DANCE_CLIPS[] = {"dance_victory", "dance_hiphop", "dance_funny", "dance_star", "dance_legendary"};
// These loop; the others play once and hold their last pose.
bool is_cycle(const std::string& name) {
  return name == "idle" || name == "walk" || name == "run" || name == "run_fast" || name == "ride" ||
         name == "cheer" || name.starts_with("dance_");
}

// The skeleton's first bone without a parent: its height offset is the one position a
// clip may keep.
int root_bone(const vr::Skeleton3D& sk) {
  for (int b = 0; b < sk.bone_count(); ++b)
    if (sk.bone_parent(b) < 0) return b;
  return -1;
}

// Height of the left hip above the skeleton's origin, to scale a clip's crouch and bob
// from the skeleton it was keyed on to this one.
float hip_height(const vr::Skeleton3D& sk) {
  const int b = sk.find_bone("Bip01 L Thigh");
  // A height of 0 tells _load_clips() that no scale can be worked out, and it then uses 1.
  return b >= 0 ? sk.bone_global_rest(b)[3].y : 0.0f;
}

// Angles here are radians, unlike the degrees of gait.h.
quat Z(float a) { return glm::angleAxis(a, vec3(0, 0, 1)); }
quat Y(float a) { return glm::angleAxis(a, vec3(0, 1, 0)); }

// Searches depth first and tests the starting node too. The pointer is borrowed: it lasts as long
// as the tree that owns the node.
template <class T>
T* first_below(vr::Node* n) {
  if (!n) return nullptr;
  if (auto* t = dynamic_cast<T*>(n)) return t;
  for (const auto& c : n->children())
    if (T* t = first_below<T>(c.get())) return t;
  return nullptr;
}

std::string fmt(const char* f, double v) {
  char buf[48];
  std::snprintf(buf, sizeof buf, f, v);
  return buf;
}

// A name for a warning line: no control characters from outside input.
std::string printable(const std::string& s) {
  std::string out;
  for (unsigned char c : s.substr(0, 64)) out += (c >= 32 && c < 127) ? static_cast<char>(c) : '?';
  return out;
}

// The bone a track addresses: its sub-name, or the last element of a plain path.
std::string track_bone(const vr::Track& t) {
  // A plain path such as "Rig/Bip01 Head" gives "Bip01 Head".
  std::string sub = t.sub_name();
  if (!sub.empty()) return sub;
  auto slash = t.path.rfind('/');
  return slash == std::string::npos ? t.path : t.path.substr(slash + 1);
}

}  // namespace

// The part must lie in 0 to PART_COUNT - 1; there is no range check.
const char* RbActor::part_name(int part) { return PART_NAMES[part]; }

bool is_safe_avatar_name(const std::string& name) {
  if (name.empty()) return false;
  // The lambda takes unsigned char because isalnum() is undefined for negative values, which a
  // plain char can hold. With no dot or slash allowed, the name stays a single file name inside
  // assets/rb.
  return std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isalnum(c) || c == '_'; });
}

bool RbActor::has_clip(const std::string& name) const {
  return std::any_of(clips_.begin(), clips_.end(), [&](const auto& c) { return c.first == name; });
}

void RbActor::build(const Record& record) {
  // An empty state makes the next play() of a named state count as newly entered.
  state_.clear();
  bones_.fill(-1);
  // The identity, w first. A part without a bone keeps it as its base rotation.
  base_.fill(quat(1, 0, 0, 0));
  const std::string wanted = record.text("avatar", DEFAULT_AVATAR);
  avatar_ = wanted.empty() ? DEFAULT_AVATAR : wanted;
  if (!is_safe_avatar_name(avatar_)) {
    vr::log_warn("RbActor: missing avatar \"" + printable(avatar_) + "\" (not a valid model name)");
    return;
  }
  // 1-2: the model.
  const std::string path = vr::data_path("assets/rb/" + avatar_ + ".glb");
  pending_.reset();
  // The record is copied because the caller's may be gone when the data arrives. process() watches
  // pending_path_, and waiting_for_model() reports true until then.
  if (!vr::want_data(path)) {
    pending_ = record;
    pending_path_ = path;
    return;
  }
  if (!vr::file_exists(path)) {
    vr::log_warn("RbActor: missing " + path);
    return;
  }
  // Every avatar of this model shares its meshes and pictures; the material work below
  // goes on this avatar's own instances.
  auto instance = vr::import_gltf_shared(path);
  if (!instance) return;  // the importer said why
  model_ = add_child(std::move(instance));
  // 3: the skeleton.
  skeleton_ = first_below<vr::Skeleton3D>(model_);
  if (!skeleton_) {
    vr::log_warn("RbActor: no skeleton in " + path);
    return;
  }
  // 4: bone map and base rotations.
  const bool print_bones = switches_.print_bones;
  for (int p = 0; p < PART_COUNT; ++p) {
    int b = skeleton_->find_bone(std::string("Bip01 ") + PART_NAMES[p]);
    bones_[static_cast<size_t>(p)] = b;
    // Read before any clip or pose turns the bone, so _set_relative() measures its offsets from
    // the model's own pose.
    if (b >= 0) base_[static_cast<size_t>(p)] = skeleton_->bone_pose_rotation(b);
    if (print_bones) {
      quat q = base_[static_cast<size_t>(p)];
      vr::out_line(std::string("RBONE ") + PART_NAMES[p] + " -> " + std::to_string(b) + " pose=(" + fmt("%.3f", q.x) + ", " +
                   fmt("%.3f", q.y) + ", " + fmt("%.3f", q.z) + ", " + fmt("%.3f", q.w) + ") angle=" +
                   fmt("%.1f", vr::rad_to_deg(glm::angle(q))));
    }
  }
  ch_ = this;
  // 5-6: clips, or the idle pose.
  _load_clips();
  if (clips_.empty() && !switches_.bind_pose) idle_pose();
  // 7-9: disc, hair cut-outs, then the exposure over whatever each surface now uses.
  shadow_ = add_child(rb_make_contact_disc());
  // The disc hangs under the actor, not under model_, so these material passes do not reach it and
  // it stays level while ride() tilts the model.
  rb_fix_hair_alpha(model_);
  rb_apply_outfit(model_, outfit_colors(record));
  rb_apply_exposure(model_, static_cast<float>(record.number("albedo_k", 1.0)), record.flag("flat_normals", false));
}

// Takes each named clip whose file exists, rewrites its tracks for this skeleton and adds it to
// the player. A missing file, or one without a player or clip, just leaves that name out, and
// has_clip() then reports it to play(), jump() and dance().
void RbActor::_load_clips() {
  player_ = model_->add<vr::ClipPlayer>("RbClips");
  const std::string skeleton_path = vr::node_path_between(model_, skeleton_);
  const bool print_clips = switches_.print_clips;
  for (const char* name : CLIP_NAMES) {
    const std::string path = vr::data_path(std::string("assets/rb/anim/rb_") + name + ".glb");
    if (!vr::file_exists(path)) continue;
    auto instance = vr::import_gltf_shared(path);
    auto* source = first_below<vr::ClipPlayer>(instance.get());
    if (!source) continue;
    auto names = source->clip_list();
    if (names.empty()) continue;
    // The filter below edits tracks in place, so it works on a duplicate and the shared import
    // stays as loaded.
    vr::ClipPtr clip = vr::duplicate_clip(*source->clip(names.front()));
    if (print_clips) {
      vr::out_line(std::string("RBCLIP ") + name + " tracks=" + std::to_string(clip->track_count()));
      for (size_t i = 0; i < clip->tracks.size() && i < 4; ++i) {
        const vr::Track& t = clip->tracks[i];
        vr::out_line("RBCLIP path=" + t.path + " type=" + vr::track_type_name(t.type) + " sub=" + t.sub_name());
      }
    }
    // Bone rotations play, and of positions only the skeleton root's height (a crouch,
    // a bob), scaled to this avatar's legs: the clips stay in place on any avatar.
    const vr::Skeleton3D* keyed_on = first_below<vr::Skeleton3D>(instance.get());
    const float keyed_hip = keyed_on ? hip_height(*keyed_on) : 0.0f;
    // A clip keyed on a hip 0.8 high gets 1.25 on an avatar whose hip is 1.0 high. If either
    // skeleton lacks the thigh bone the factor is 1.
    const float height_k = keyed_hip > 0.0f && hip_height(*skeleton_) > 0.0f ? hip_height(*skeleton_) / keyed_hip : 1.0f;
    const int root = root_bone(*skeleton_);
    clip->filter_tracks([&](vr::Track& t) {
      const std::string bone = track_bone(t);
      const int b = skeleton_->find_bone(bone);
      if (b < 0) return false;
      if (t.type == vr::TrackType::Position3D) {
        // Cubic spline keys come with tangents, which the value-by-value rewrite below does not
        // handle, so such a track is dropped.
        if (b != root || t.interpolation == vr::Interpolation::CubicSpline || !t.valid()) return false;
        const vr::vec3 rest(skeleton_->bone_rest(b)[3]);
        for (vr::vec4& v : t.values) v = vr::vec4(rest.x, rest.y + (v.y - rest.y) * height_k, rest.z, 0.0f);
      } else if (t.type != vr::TrackType::Rotation3D) {
        return false;
      }
      // The track may have named a node of the rig it was keyed on; from here it names this
      // avatar's skeleton and the same bone.
      t.path = skeleton_path + ":" + bone;
      return true;
    });
    clip->name = name;
    clip->loop_mode = is_cycle(name) ? vr::LoopMode::Linear : vr::LoopMode::None;
    player_->default_library().add_clip(name, clip);
    clips_.emplace_back(name, clip);
    // Measured after the filter, on the tracks this skeleton will play. Idle is left out, so
    // ground_speed("idle") gives 0.
    if (is_cycle(name) && std::string(name) != "idle")
      ground_speed_.emplace_back(name, clip_ground_speed(*skeleton_, *clip, bone(L_FOOT), bone(R_FOOT)));
  }
  std::string list;
  for (const auto& [name, clip] : clips_) {
    vr::out_line("RBCLIPKEPT " + name + " tracks=" + std::to_string(clip->track_count()) + " len=" +
                 fmt("%.2f", clip->length) + " first=" + (clip->tracks.empty() ? std::string("-") : clip->tracks[0].path) +
                 (is_cycle(name) && name != "idle" ? " pace=" + fmt("%.2f", ground_speed(name)) : std::string()));
    list += (list.empty() ? "" : ", ") + name;
  }
  vr::out_line("RBCLIPS " + avatar_ + " [" + list + "] sk=" + skeleton_->name());
  // If the actor entered the tree before its clips loaded, on_enter_tree() has already passed
  // without a start, so it is tried here.
  _try_start();
}

// Several paths call this, and it does nothing until the player, the clips and the tree are all
// there. After one success started_ blocks it, so a later call cannot throw the current clip back
// to idle.
void RbActor::_try_start() {
  if (started_ || !player_ || clips_.empty() || !is_inside_tree()) return;
  const std::string first = has_clip("idle") ? std::string("idle") : clips_.front().first;
  player_->play(first);
  // A random point in the clip keeps avatars that start together from moving in step.
  player_->seek(static_cast<float>(vr::randf()) * player_->current_length());
  started_ = true;
  vr::out_line("RBSTART " + avatar_ + " " + first + " playing=" + (player_->is_playing() ? "true" : "false") +
               " pos=" + fmt("%.2f", player_->position()));
}

void RbActor::process(float) {
  if (pending_ && vr::data_ready(pending_path_)) {
    // The record moves to a local first, because build() resets pending_ and would otherwise
    // destroy the record it is reading.
    const Record record = std::move(*pending_);
    build(record);
  }
  if (!started_) _try_start();
}

float RbActor::ground_speed(const std::string& clip) const {
  for (const auto& [name, pace] : ground_speed_)
    if (name == clip) return pace;
  return 0.0f;
}

// Divides the wanted speed by the clip's measured pace. A pace of 0.05 or less would give a huge
// rate, so the fallback stands in: speed 4.5 over 3.6 gives 1.25. Standing still gives 0, which
// the clamp lifts to lo.
float RbActor::_rate_for(const std::string& clip, float speed, float fallback_pace, float lo, float hi) const {
  const float pace = ground_speed(clip);
  return std::clamp(speed / (pace > 0.05f ? pace : fallback_pace), lo, hi);
}

// Can be called repeatedly with the same state: a clip already playing keeps its position and just
// takes the new rate. A state without its own clip falls back to idle.
void RbActor::play(const std::string& state, float, float speed) {
  // Worked out before the two members are overwritten. Landing counts as an entry even under the
  // same name, so a roll asked for after a jump starts afresh.
  const bool entered = state != state_ || airborne_;
  state_ = state;
  airborne_ = false;
  // Takes back the tilt that ride() left on the model.
  if (model_ && state != "ride") model_->set_rotation(vec3(0.0f));
  if (!player_ || clips_.empty()) return;
  _try_start();
  std::string wanted = "idle";
  float rate = 1.0f;
  if (state == "run") {
    wanted = speed > 5.2f && has_clip("run_fast") ? "run_fast" : "run";
    rate = _rate_for(wanted, speed, 3.6f, 0.65f, 4.5f);
  } else if (state == "walk") {
    wanted = "walk";
    rate = _rate_for(wanted, speed, 1.4f, 0.5f, 2.5f);
  } else if ((state == "roll" || state == "hit") && has_clip("roll")) {
    wanted = "roll";
  } else if (state == "crash" && has_clip("crash")) {
    wanted = "crash";
  } else if ((state == "ride" || state == "cheer" || state == "grab") && has_clip(state)) {
    wanted = state;
  }
  if (!has_clip(wanted)) {
    // With no idle either, the player is left as it is.
    if (!has_clip("idle")) return;
    wanted = "idle";
  }
  const bool current = player_->current_clip() == wanted;
  if (!is_cycle(wanted)) {
    // A move starts when its state begins and then runs out and holds.
    if (entered || !current) _switch_to(wanted, 0.0f);
  } else if (!(player_->is_playing() && current)) {
    // Landing in the clip the jump interrupted picks up its old position: a run left at 0.4 s goes
    // on at 0.4 s. Landing in a different clip begins that one at its start.
    if (wanted == resume_clip_ && !current) _switch_to(wanted, resume_at_);
    else if (current) player_->play(wanted);  // resumes where it was paused
    else _switch_to(wanted, 0.0f);
  }
  // The resume point serves a single landing. Kept longer, it would make a later switch to that
  // clip start in the middle.
  resume_clip_.clear();
  player_->speed_scale = rate;
}

void RbActor::_switch_to(const std::string& clip, float at) {
  // A clip that keys no root height must not inherit the last one's crouch.
  const int root = skeleton_ ? root_bone(*skeleton_) : -1;
  if (root >= 0) skeleton_->set_bone_pose_position(root, vec3(skeleton_->bone_rest(root)[3]));
  player_->play(clip);
  // A one-shot is rewound even to 0, because play() on the current clip carries on from where it
  // stood, which for a finished move is its end.
  if (at > 0.0f || !is_cycle(clip)) player_->seek(at);
}

// Replaces the bone's rotation outright, while _set_relative() turns it from its base. Both skip a
// part the model lacks.
void RbActor::_set(int part, quat q) {
  const int b = bones_[static_cast<size_t>(part)];
  if (b >= 0) skeleton_->set_bone_pose_rotation(b, q);
}

void RbActor::_set_relative(int part, quat q) {
  const int b = bones_[static_cast<size_t>(part)];
  // Base first, then q, so q turns about the bone's own axes; the other order would turn about the
  // parent's.
  if (b >= 0) skeleton_->set_bone_pose_rotation(b, base_[static_cast<size_t>(part)] * q);
}

void RbActor::idle_pose() {
  if (!skeleton_) return;
  // True when the tag is a whole entry of the comma-separated list, or the list is empty: "ua,th"
  // poses upper arms and thighs and leaves the rest.
  auto wants = [&](const char* tag) {
    if (switches_.pose_groups.empty()) return true;
    size_t start = 0;
    // After a trailing comma start equals the size. compare() accepts that position and sees an
    // empty entry, which matches no tag.
    while (start <= switches_.pose_groups.size()) {
      size_t comma = switches_.pose_groups.find(',', start);
      size_t end = comma == std::string::npos ? switches_.pose_groups.size() : comma;
      if (switches_.pose_groups.compare(start, end - start, tag) == 0) return true;
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
    return false;
  };
  // Arms hanging relaxed by the sides, as in the idle clip.
  if (wants("ua")) {
    // The Y turn is 1.42 radians, about 81 degrees, with opposite signs to mirror left and right.
    _set(L_UPPERARM, Y(1.42f) * Z(-0.04f));
    _set(R_UPPERARM, Y(-1.42f) * Z(-0.04f));
  }
  if (wants("fa")) {
    _set(L_FOREARM, Z(-0.22f));
    _set(R_FOREARM, Z(-0.22f));
  }
  if (wants("th")) {
    // A zero turn still matters: it brings the thighs back to base after jump() or anim() has
    // moved them.
    _set_relative(L_THIGH, Z(0.0f));
    _set_relative(R_THIGH, Z(0.0f));
  }
  if (wants("ca")) {
    _set_relative(L_CALF, Z(-0.02f));
    _set_relative(R_CALF, Z(-0.02f));
  }
}

// A lean outside -1 to 1 is clamped; 0.5 turns the model by -0.085 radians, about 5 degrees.
void RbActor::ride(float dt, float lean) {
  play("ride", dt, 0.0f);
  // Leaning into a turn: the whole body tilts about its feet on the deck.
  if (model_) model_->set_rotation(vec3(0.0f, 0.0f, -RIDE_LEAN * std::clamp(lean, -1.0f, 1.0f)));
}

void RbActor::jump() {
  if (!skeleton_) return;
  if (model_) model_->set_rotation(vec3(0.0f));
  // Read before the flag is set, so repeated calls in one flight do not restart the clip or
  // overwrite the resume point.
  const bool took_off = !airborne_;
  airborne_ = true;
  if (player_ && has_clip("jump")) {
    if (took_off && player_->current_clip() != "jump") {
      // The ground clip carries on from here after landing.
      resume_clip_ = player_->current_clip();
      resume_at_ = player_->position();
    }
    if (took_off) {
      _switch_to("jump", 0.0f);
      // The ground clip's rate would otherwise carry over and hurry or slow the jump.
      player_->speed_scale = 1.0f;
    }
    return;
  }
  // A running clip would write over the fixed pose below. On landing play() finds the player
  // stopped and starts it again.
  if (player_) player_->pause();
  idle_pose();
  // The paused clip's crouch does not carry into the air.
  if (const int root = root_bone(*skeleton_); root >= 0)
    skeleton_->set_bone_pose_position(root, vec3(skeleton_->bone_rest(root)[3]));
  _set_relative(L_THIGH, Z(0.75f));
  _set_relative(R_THIGH, Z(0.45f));
  _set_relative(L_CALF, Z(-1.15f));
  _set_relative(R_CALF, Z(-0.85f));
  _set(L_UPPERARM, Y(1.05f) * Z(-0.55f));
  _set(R_UPPERARM, Y(-1.05f) * Z(-0.55f));
  _set(L_FOREARM, Z(-0.55f));
  _set(R_FOREARM, Z(-0.55f));
}

// Procedural stride for a model without clips. One sine drives legs, arms and spine, so they stay
// in step; in the air it leaves jump()'s pose alone.
void RbActor::anim(float dt, float speed, bool grounded) {
  if (!skeleton_ || !clips_.empty() || !grounded) return;
  // Radians per second: speed 4 gives 7.4, a full cycle in about 0.85 s.
  const float cadence = std::clamp(5.2f + 0.55f * speed, 5.2f, 11.0f);
  // Adding up the phase, rather than multiplying time by cadence, keeps the limbs from jumping
  // when the speed changes.
  phase_ += dt * cadence;
  const float s = std::sin(phase_);
  const float sw = std::clamp(0.35f + 0.09f * speed, 0.35f, 0.78f);
  const float aw = std::clamp(0.3f + 0.06f * speed, 0.3f, 0.62f);
  _set_relative(L_THIGH, Z(sw * s));
  _set_relative(R_THIGH, Z(-sw * s));
  // The calf keeps a bend of 0.2 and adds more during half of the cycle: at s = -1 the left one
  // reaches -1.05 while the right stays at -0.2.
  _set_relative(L_CALF, Z(-0.2f - 0.85f * std::max(0.0f, -s)));
  _set_relative(R_CALF, Z(-0.2f - 0.85f * std::max(0.0f, s)));
  // Each arm takes the opposite sign to the thigh on its own side.
  _set(L_UPPERARM, Y(1.22f) * Z(-aw * s));
  _set(R_UPPERARM, Y(-1.22f) * Z(aw * s));
  _set(L_FOREARM, Z(-0.55f - 0.35f * std::max(0.0f, -s)));
  _set(R_FOREARM, Z(-0.55f - 0.35f * std::max(0.0f, s)));
  _set(SPINE1, Z(0.1f + 0.03f * speed));
  _set(SPINE2, Z(0.04f) * Y(0.1f * s));
  _set(NECK, Z(-0.1f));
}

void RbActor::dance(int index, float dt) {
  // Wraps an index of either sign into 0 to 4: 7 gives 2 and -1 gives 4. The 5 must match the
  // length of DANCE_CLIPS.
  const char* clip = DANCE_CLIPS[((index % 5) + 5) % 5];
  if (!player_ || !has_clip(clip)) {
    play("idle", dt, 0.0f);  // a model without its dance clips idles
    return;
  }
  // Restarts on entry, after a jump or for another dance; repeated calls let the loop run on.
  if (state_ != "dance" || airborne_ || player_->current_clip() != clip) {
    state_ = "dance";
    airborne_ = false;
    // Inside the tree this settles the one-time start now, so process() does not lay idle over the
    // dance afterwards.
    _try_start();
    _switch_to(clip, 0.0f);
    player_->speed_scale = 1.0f;
  }
}

std::unique_ptr<ActorBase> make_rb_actor(const RigSwitches& switches) { return std::make_unique<RbActor>(switches); }

}  // namespace game
