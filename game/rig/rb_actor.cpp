#include "game/rig/rb_actor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/assets/gltf_import.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/switches.h"
#include "game/rig/rb_materials.h"

namespace game {

using vr::quat;
using vr::vec3;

namespace {

constexpr const char* PART_NAMES[RbActor::PART_COUNT] = {
    "Pelvis",     "Spine1",     "Spine2",    "Neck",      "Head",   "L Clavicle", "R Clavicle",
    "L UpperArm", "R UpperArm", "L Forearm", "R Forearm", "L Hand", "R Hand",     "L Thigh",
    "R Thigh",    "L Calf",     "R Calf",    "L Foot",    "R Foot"};
constexpr const char* CLIP_NAMES[] = {"idle", "walk", "run", "run_fast"};

quat Z(float a) { return glm::angleAxis(a, vec3(0, 0, 1)); }
quat Y(float a) { return glm::angleAxis(a, vec3(0, 1, 0)); }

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
  std::string sub = t.sub_name();
  if (!sub.empty()) return sub;
  auto slash = t.path.rfind('/');
  return slash == std::string::npos ? t.path : t.path.substr(slash + 1);
}

}  // namespace

const char* RbActor::part_name(int part) { return PART_NAMES[part]; }

bool is_safe_avatar_name(const std::string& name) {
  if (name.empty()) return false;
  return std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isalnum(c) || c == '_'; });
}

bool RbActor::has_clip(const std::string& name) const {
  return std::any_of(clips_.begin(), clips_.end(), [&](const auto& c) { return c.first == name; });
}

void RbActor::build(const Record& record) {
  state_.clear();
  bones_.fill(-1);
  base_.fill(quat(1, 0, 0, 0));
  pose_groups_ = vr::Switches::env("VZ_POSE").value_or("");
  const std::string wanted = record.text("avatar", DEFAULT_AVATAR);
  avatar_ = wanted.empty() ? DEFAULT_AVATAR : wanted;
  if (!is_safe_avatar_name(avatar_)) {
    vr::log_warn("RbActor: missing avatar \"" + printable(avatar_) + "\" (not a valid model name)");
    return;
  }
  // 1-2: the model.
  const std::string path = vr::data_path("assets/rb/" + avatar_ + ".glb");
  if (!vr::file_exists(path)) {
    vr::log_warn("RbActor: missing " + path);
    return;
  }
  auto instance = vr::import_gltf_file(path);
  if (!instance) return;  // the importer said why
  model_ = add_child(std::move(instance));
  // 3: the skeleton.
  skeleton_ = first_below<vr::Skeleton3D>(model_);
  if (!skeleton_) {
    vr::log_warn("RbActor: no skeleton in " + path);
    return;
  }
  // 4: bone map and base rotations.
  const bool print_bones = vr::Switches::env_flag("VZ_BONES");
  for (int p = 0; p < PART_COUNT; ++p) {
    int b = skeleton_->find_bone(std::string("Bip01 ") + PART_NAMES[p]);
    bones_[static_cast<size_t>(p)] = b;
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
  if (clips_.empty() && !vr::Switches::env_flag("VZ_BIND")) idle_pose();
  // 7-9: disc, hair cut-outs, then the exposure over whatever each surface now uses.
  shadow_ = add_child(rb_make_contact_disc());
  rb_fix_hair_alpha(model_);
  rb_apply_exposure(model_, static_cast<float>(record.number("albedo_k", 1.0)), record.flag("flat_normals", false));
}

void RbActor::_load_clips() {
  player_ = model_->add<vr::ClipPlayer>("RbClips");
  const std::string skeleton_path = vr::node_path_between(model_, skeleton_);
  const bool print_clips = vr::Switches::env_flag("VZ_CLIPS");
  for (const char* name : CLIP_NAMES) {
    const std::string path = vr::data_path(std::string("assets/rb/anim/rb_") + name + ".glb");
    if (!vr::file_exists(path)) continue;
    auto instance = vr::import_gltf_file(path);
    auto* source = first_below<vr::ClipPlayer>(instance.get());
    if (!source) continue;
    auto names = source->clip_list();
    if (names.empty()) continue;
    vr::ClipPtr clip = vr::duplicate_clip(*source->clip(names.front()));
    if (print_clips) {
      vr::out_line(std::string("RBCLIP ") + name + " tracks=" + std::to_string(clip->track_count()));
      for (size_t i = 0; i < clip->tracks.size() && i < 4; ++i) {
        const vr::Track& t = clip->tracks[i];
        vr::out_line("RBCLIP path=" + t.path + " type=" + vr::track_type_name(t.type) + " sub=" + t.sub_name());
      }
    }
    // Only bone rotations play, so the clips stay in place on any avatar.
    clip->filter_tracks([&](vr::Track& t) {
      if (t.type != vr::TrackType::Rotation3D) return false;
      const std::string bone = track_bone(t);
      if (skeleton_->find_bone(bone) < 0) return false;
      t.path = skeleton_path + ":" + bone;
      return true;
    });
    clip->name = name;
    clip->loop_mode = vr::LoopMode::Linear;
    player_->default_library().add_clip(name, clip);
    clips_.emplace_back(name, clip);
  }
  std::string list;
  for (const auto& [name, clip] : clips_) {
    vr::out_line("RBCLIPKEPT " + name + " tracks=" + std::to_string(clip->track_count()) + " len=" +
                 fmt("%.2f", clip->length) + " first=" + (clip->tracks.empty() ? std::string("-") : clip->tracks[0].path));
    list += (list.empty() ? "" : ", ") + name;
  }
  vr::out_line("RBCLIPS " + avatar_ + " [" + list + "] sk=" + skeleton_->name());
  _try_start();
}

void RbActor::_try_start() {
  if (started_ || !player_ || clips_.empty() || !is_inside_tree()) return;
  const std::string first = has_clip("idle") ? std::string("idle") : clips_.front().first;
  player_->play(first);
  player_->seek(static_cast<float>(vr::randf()) * player_->current_length());
  started_ = true;
  vr::out_line("RBSTART " + avatar_ + " " + first + " playing=" + (player_->is_playing() ? "true" : "false") +
               " pos=" + fmt("%.2f", player_->position()));
}

void RbActor::process(float) {
  if (!started_) _try_start();
}

void RbActor::play(const std::string& state, float, float speed) {
  state_ = state;
  if (!player_ || clips_.empty()) return;
  _try_start();
  std::string wanted = "idle";
  float rate = 1.0f;
  if (state == "run") {
    wanted = speed > 5.2f && has_clip("run_fast") ? "run_fast" : "run";
    rate = std::clamp(speed / 3.6f, 0.65f, 1.9f);
  } else if (state == "walk") {
    wanted = "walk";
    rate = std::clamp(speed / 1.4f, 0.6f, 1.6f);
  }
  if (!has_clip(wanted)) {
    if (!has_clip("idle")) return;
    wanted = "idle";
  }
  if (!(player_->is_playing() && player_->current_clip() == wanted)) player_->play(wanted);
  player_->speed_scale = rate;
}

void RbActor::_set(int part, quat q) {
  const int b = bones_[static_cast<size_t>(part)];
  if (b >= 0) skeleton_->set_bone_pose_rotation(b, q);
}

void RbActor::_set_relative(int part, quat q) {
  const int b = bones_[static_cast<size_t>(part)];
  if (b >= 0) skeleton_->set_bone_pose_rotation(b, base_[static_cast<size_t>(part)] * q);
}

void RbActor::idle_pose() {
  if (!skeleton_) return;
  auto wants = [&](const char* tag) {
    if (pose_groups_.empty()) return true;
    size_t start = 0;
    while (start <= pose_groups_.size()) {
      size_t comma = pose_groups_.find(',', start);
      size_t end = comma == std::string::npos ? pose_groups_.size() : comma;
      if (pose_groups_.compare(start, end - start, tag) == 0) return true;
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
    return false;
  };
  if (wants("ua")) {
    _set(L_UPPERARM, Y(1.22f));
    _set(R_UPPERARM, Y(-1.22f));
  }
  if (wants("fa")) {
    _set(L_FOREARM, Z(-0.16f));
    _set(R_FOREARM, Z(-0.16f));
  }
  if (wants("th")) {
    _set_relative(L_THIGH, Z(0.0f));
    _set_relative(R_THIGH, Z(0.0f));
  }
  if (wants("ca")) {
    _set_relative(L_CALF, Z(-0.02f));
    _set_relative(R_CALF, Z(-0.02f));
  }
}

void RbActor::jump() {
  if (!skeleton_) return;
  if (player_) player_->pause();
  idle_pose();
  _set_relative(L_THIGH, Z(0.75f));
  _set_relative(R_THIGH, Z(0.45f));
  _set_relative(L_CALF, Z(-1.15f));
  _set_relative(R_CALF, Z(-0.85f));
  _set(L_UPPERARM, Y(1.05f) * Z(-0.55f));
  _set(R_UPPERARM, Y(-1.05f) * Z(-0.55f));
  _set(L_FOREARM, Z(-0.55f));
  _set(R_FOREARM, Z(-0.55f));
}

void RbActor::anim(float dt, float speed, bool grounded) {
  if (!skeleton_ || !clips_.empty() || !grounded) return;
  const float cadence = std::clamp(5.2f + 0.55f * speed, 5.2f, 11.0f);
  phase_ += dt * cadence;
  const float s = std::sin(phase_);
  const float sw = std::clamp(0.35f + 0.09f * speed, 0.35f, 0.78f);
  const float aw = std::clamp(0.3f + 0.06f * speed, 0.3f, 0.62f);
  _set_relative(L_THIGH, Z(sw * s));
  _set_relative(R_THIGH, Z(-sw * s));
  _set_relative(L_CALF, Z(-0.2f - 0.85f * std::max(0.0f, -s)));
  _set_relative(R_CALF, Z(-0.2f - 0.85f * std::max(0.0f, s)));
  _set(L_UPPERARM, Y(1.22f) * Z(-aw * s));
  _set(R_UPPERARM, Y(-1.22f) * Z(aw * s));
  _set(L_FOREARM, Z(-0.55f - 0.35f * std::max(0.0f, -s)));
  _set(R_FOREARM, Z(-0.55f - 0.35f * std::max(0.0f, s)));
  _set(SPINE1, Z(0.1f + 0.03f * speed));
  _set(SPINE2, Z(0.04f) * Y(0.1f * s));
  _set(NECK, Z(-0.1f));
}

std::unique_ptr<ActorBase> make_rb_actor() { return std::make_unique<RbActor>(); }

}  // namespace game
