/*
 * Plays named clips on the nodes, bones and morph targets found from a root node. Playing, seeking
 * and advancing move the play head and then pose through _apply, which samples each bound track of
 * the current clip. _apply takes its targets from _bound_current, which resolves them again
 * through _refresh and _bind when the entry is missing, out of date or made from another root.
 * Bindings hold raw pointers, so rebind must come between rebuilding target nodes and the next
 * pose.
 */
#include "engine/assets/clip_player.h"

#include <cmath>
#include <cstdlib>

#include "engine/assets/morph_weights.h"
#include "engine/core/log.h"
#include "engine/render/skeleton.h"
#include "engine/scene/node3d.h"

namespace vr {

void ClipLibrary::add_clip(const std::string& name, ClipPtr clip) {
  for (auto& [n, c] : clips_)
    if (n == name) {
      c = std::move(clip);
      return;
    }
  clips_.emplace_back(name, std::move(clip));
}

bool ClipLibrary::remove_clip(const std::string& name) {
  for (auto it = clips_.begin(); it != clips_.end(); ++it)
    if (it->first == name) {
      clips_.erase(it);
      return true;
    }
  return false;
}

ClipPtr ClipLibrary::clip(std::string_view name) const {
  for (const auto& [n, c] : clips_)
    if (n == name) return c;
  return nullptr;
}

void ClipPlayer::add_library(const std::string& name, ClipLibraryPtr lib) {
  if (!lib) return;
  for (auto& [n, l] : libraries_)
    if (n == name) {
      l = std::move(lib);
      return;
    }
  libraries_.emplace_back(name, std::move(lib));
}

ClipLibrary* ClipPlayer::library(std::string_view name) const {
  for (const auto& [n, l] : libraries_)
    if (n == name) return l.get();
  return nullptr;
}

ClipLibrary& ClipPlayer::default_library() {
  if (ClipLibrary* lib = library("")) return *lib;
  add_library("", std::make_shared<ClipLibrary>());
  return *library("");
}

std::vector<std::string> ClipPlayer::clip_list() const {
  std::vector<std::string> out;
  for (const auto& [lib_name, lib] : libraries_)
    for (const auto& entry : lib->clips()) out.push_back(lib_name.empty() ? entry.first : lib_name + "/" + entry.first);
  return out;
}

ClipPtr ClipPlayer::clip(std::string_view name) const {
  // Splits at the first slash only: "combat/hit/low" looks up the clip "hit/low" in the library
  // "combat".
  auto slash = name.find('/');
  if (slash == std::string_view::npos) {
    ClipLibrary* lib = library("");
    return lib ? lib->clip(name) : nullptr;
  }
  ClipLibrary* lib = library(name.substr(0, slash));
  return lib ? lib->clip(name.substr(slash + 1)) : nullptr;
}

void ClipPlayer::set_root(Node* root) {
  root_ = root;
  rebind();
}

void ClipPlayer::rebind() {
  for (BoundClip& entry : bound_) entry.stale = true;
}

void ClipPlayer::play(const std::string& name) {
  // A reference, not a copy: switching clips must not allocate for long names.
  const std::string& wanted = name.empty() ? current_ : name;
  ClipPtr c = clip(wanted);
  if (!c) {
    if (!wanted.empty()) log_warn("ClipPlayer: no clip named " + wanted);
    return;
  }
  // Comparing the pointer as well as the name means a clip replaced in its library under the same
  // name counts as new and starts from 0.
  const bool same = wanted == current_ && c == clip_;
  if (same && playing_) return;
  if (!same) {
    // When the name was empty, wanted refers to current_ itself, which makes this a
    // self-assignment that std::string permits.
    current_ = wanted;
    clip_ = std::move(c);
    position_ = 0.0f;
  } else if (clip_->loop_mode == LoopMode::None && position_ >= clip_->length) {
    position_ = 0.0f;  // a finished clip plays again from the start
  }
  playing_ = true;
  _apply();
}

void ClipPlayer::pause() { playing_ = false; }

// The current clip stays selected, so play("") afterwards starts it from 0.
void ClipPlayer::stop() {
  playing_ = false;
  position_ = 0.0f;
}

float ClipPlayer::_wrapped(float t) const {
  const float len = clip_ ? clip_->length : 0.0f;
  if (len <= 0.0f) return 0.0f;
  if (clip_->loop_mode == LoopMode::Linear) {
    // fmod keeps the sign of t, so a negative remainder is lifted by one length: with length 2, t
    // = -0.5 becomes 1.5. A time of exactly 2 wraps to 0.
    float w = std::fmod(t, len);
    return w < 0.0f ? w + len : w;
  }
  return t < 0.0f ? 0.0f : (t > len ? len : t);
}

void ClipPlayer::seek(float seconds, bool update) {
  if (!clip_) return;
  position_ = _wrapped(std::isfinite(seconds) ? seconds : 0.0f);
  if (update) _apply();
}

void ClipPlayer::advance(float dt) {
  if (!playing_ || !clip_) return;
  float step = dt * speed_scale;
  if (!std::isfinite(step)) step = 0.0f;
  float next = position_ + step;
  if (clip_->loop_mode == LoopMode::None && (next >= clip_->length || next <= 0.0f)) {
    // The head lands exactly on the end it crossed and poses there before playback stops: length
    // 2, position 1.9 and step 0.3 give 2.0, not 2.2.
    position_ = next >= clip_->length ? clip_->length : 0.0f;
    _apply();
    playing_ = false;  // a one-shot clip holds its last pose
    return;
  }
  position_ = _wrapped(next);
  _apply();
}

bool ClipPlayer::BoundClip::fresh() const {
  // tracks is public and can be changed without bumping revision, so the count is compared too,
  // which catches tracks added or removed directly.
  return !stale && revision == clip->revision && track_total == clip->tracks.size();
}

size_t ClipPlayer::_find_bound(const ClipPtr& c) const {
  for (size_t i = 0; i < bound_.size(); ++i)
    if (bound_[i].clip == c) return i;
  return bound_.size();
}

const ClipPlayer::BoundClip& ClipPlayer::_bound_current() {
  // The cached index spares a search on each pose. It is checked against clip_ because a switch of
  // clip leaves it pointing at another entry, and it is looked up again below because _refresh may
  // erase or append entries.
  if (current_bound_ >= bound_.size() || bound_[current_bound_].clip != clip_) current_bound_ = _find_bound(clip_);
  if (current_bound_ == bound_.size() || !bound_[current_bound_].fresh() || bound_root_ != root()) {
    _refresh();
    current_bound_ = _find_bound(clip_);
  }
  return bound_[current_bound_];
}

void ClipPlayer::_refresh() {
  if (bound_root_ != root()) {
    rebind();
    bound_root_ = root();
  }
  // Entries no library or player holds any more go first.
  std::erase_if(bound_, [](const BoundClip& e) { return e.clip.use_count() == 1; });
  auto ensure = [this](const ClipPtr& c) {
    if (!c) return;
    size_t i = _find_bound(c);
    // Working by index matters here, since push_back may move the whole vector. A missing entry
    // has index size(), which is where the new one lands.
    if (i == bound_.size()) bound_.push_back(BoundClip{c});
    if (!bound_[i].fresh()) _bind(bound_[i]);
  };
  // Every clip at once, so that a later switch to any of them finds its targets ready.
  for (const auto& entry : libraries_)
    for (const auto& named : entry.second->clips()) ensure(named.second);
  ensure(clip_);
}

// Resolves each valid track to one target and leaves out those that find none. Without a root the
// entry still counts as fresh with no bindings; a root that appears later differs from
// bound_root_, so _refresh marks it stale again.
void ClipPlayer::_bind(BoundClip& entry) const {
  const Clip& c = *entry.clip;
  entry.bindings.clear();  // keeps its capacity: rebinding the same clip reuses it
  entry.revision = c.revision;
  entry.track_total = c.tracks.size();
  entry.stale = false;
  Node* base = root();
  if (!base) return;
  for (size_t i = 0; i < c.tracks.size(); ++i) {
    const Track& tr = c.tracks[i];
    if (!tr.valid()) continue;
    Binding b;
    b.track = i;
    Node* target = resolve_node_path(base, tr.node_path());
    std::string bone = tr.sub_name();
    if (tr.type == TrackType::MorphWeight) {
      b.morph = dynamic_cast<MorphWeights*>(target);
      char* end = nullptr;
      const long index = std::strtol(bone.c_str(), &end, 10);
      // strtol stops at the first character it can't read, so checking *end rejects a sub-name
      // such as "3x" instead of taking it as 3.
      if (!b.morph || bone.empty() || *end != '\0' || index < 0 || static_cast<size_t>(index) >= b.morph->target_count())
        continue;
      b.bone = static_cast<int>(index);
    } else if (!bone.empty()) {
      b.skeleton = dynamic_cast<Skeleton3D*>(target);
      if (!b.skeleton) continue;
      b.bone = b.skeleton->find_bone(bone);
      if (b.bone < 0) continue;
    } else {
      b.node = dynamic_cast<Node3D*>(target);
      if (!b.node) continue;
    }
    entry.bindings.push_back(b);
  }
}

// Reads the cached entry without resolving anything, so a newly chosen clip counts 0 until it has
// posed.
size_t ClipPlayer::bound_track_count() const {
  if (!clip_ || current_bound_ >= bound_.size() || bound_[current_bound_].clip != clip_) return 0;
  return bound_[current_bound_].bindings.size();
}

void ClipPlayer::_apply() {
  if (!clip_) return;
  const float t = position_;
  // _bound_current has to run before tracks is indexed: a fresh entry has the same track count as
  // the clip, which keeps b.track in range.
  for (const Binding& b : _bound_current().bindings) {
    const Track& tr = clip_->tracks[b.track];
    if (b.morph) {
      b.morph->set_weight(static_cast<size_t>(b.bone), tr.sample(t).x);
    } else if (b.skeleton) {
      switch (tr.type) {
        case TrackType::Position3D:
          b.skeleton->set_bone_pose_position(b.bone, vec3(tr.sample(t)));
          break;
        case TrackType::Rotation3D:
          b.skeleton->set_bone_pose_rotation(b.bone, tr.sample_rotation(t));
          break;
        case TrackType::Scale3D:
          b.skeleton->set_bone_pose_scale(b.bone, vec3(tr.sample(t)));
          break;
        case TrackType::MorphWeight:
          break;
      }
    } else {
      switch (tr.type) {
        case TrackType::Position3D:
          b.node->set_position(vec3(tr.sample(t)));
          break;
        case TrackType::Rotation3D:
          b.node->set_basis(glm::mat3_cast(tr.sample_rotation(t)));
          break;
        case TrackType::Scale3D:
          b.node->set_scale(vec3(tr.sample(t)));
          break;
        case TrackType::MorphWeight:
          break;
      }
    }
  }
}

// Empty parts and "." stay on the same node, so "a//b" equals "a/b" and "" gives the starting
// node. A step that finds nothing ends the walk with nullptr.
Node* resolve_node_path(Node* from, const std::string& path) {
  Node* at = from;
  size_t start = 0;
  while (at && start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (part == "..") {
      at = at->parent();
    } else if (!part.empty() && part != ".") {
      at = at->find_child(part, false);
    }
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return at;
}

std::string node_path_between(const Node* from, const Node* to) {
  std::vector<const Node*> chain;
  // Collects nodes from the bottom up, so the names are joined in reverse: for C under B under the
  // start, the chain is C, B and the path is "B/C".
  for (const Node* n = to; n && n != from; n = n->parent()) chain.push_back(n);
  if (!from || !to || (from != to && !from->is_ancestor_of(to))) return "";
  std::string out;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (!out.empty()) out += '/';
    out += (*it)->name();
  }
  return out;
}

}  // namespace vr
