#include "engine/assets/gltf_import.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "engine/assets/bone_follower.h"
#include "engine/assets/clip_player.h"
#include "engine/assets/gltf_accessor.h"
#include "engine/assets/gltf_build.h"
#include "engine/assets/gltf_material.h"
#include "engine/assets/gltf_precheck.h"
#include "engine/assets/gltf_primitive.h"
#include "engine/assets/gltf_tangents.h"
#include "engine/assets/morph_weights.h"
#include "engine/assets/skin_palette.h"
#include "engine/core/files.h"
#include "engine/core/image_io.h"
#include "engine/core/log.h"
#include "engine/render/gl_shader_source.h"
#include "engine/render/skeleton.h"
#include "engine/render/visual_instance.h"

namespace vr {

namespace fs = std::filesystem;

namespace {

// --- file access: external files must stay inside the model's folder ---

struct FsGuard {
  std::string base;  // normalised, with a trailing slash; empty refuses every file
  // The external buffer files by the path tinygltf asks for, with their declared bytes:
  // a file of another size is refused before it is read.
  std::map<std::string, size_t> buffer_bytes;
};

bool inside_base(const std::string& path, const FsGuard& g) {
  if (g.base.empty()) return false;
  fs::path p = fs::path(path).lexically_normal();
  std::string s = p.string();
  if (s.compare(0, g.base.size(), g.base) != 0) return false;
  for (const auto& part : fs::path(s.substr(g.base.size())))
    if (part == "..") return false;
  return true;
}

bool fs_file_exists(const std::string& path, void* user) {
  const auto* g = static_cast<const FsGuard*>(user);
  std::error_code ec;
  return inside_base(path, *g) && fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

std::string fs_expand(const std::string& path, void*) { return path; }  // no shell expansion

// Only regular files inside the model's folder, links resolved, and never more than the
// file can use: a buffer its declared size, a picture PICTURE_FILE_BYTES.
bool fs_read(std::vector<unsigned char>* out, std::string* err, const std::string& path, void* user) {
  const auto* g = static_cast<const FsGuard*>(user);
  if (!inside_base(path, *g)) {
    if (err) *err += "refused a file outside the model's folder: " + path + "\n";
    return false;
  }
  auto declared = g->buffer_bytes.find(fs::path(path).lexically_normal().string());
  const size_t limit = declared != g->buffer_bytes.end() ? declared->second : GltfLimits::PICTURE_FILE_BYTES;
  std::string data;
  const ReadStatus st = read_file_limited(path, limit, data, g->base);
  if (st != ReadStatus::Ok) {
    if (!err) return false;
    if (st == ReadStatus::Outside)
      *err += "refused a file outside the model's folder: " + path + "\n";
    else if (st == ReadStatus::TooLarge)
      *err += path + " is larger than " +
              (declared != g->buffer_bytes.end() ? "its declared " + std::to_string(limit) + " bytes"
                                                  : std::to_string(limit >> 20) + " MB") + "\n";
    else
      *err += "cannot read " + path + " (" + read_status_text(st) + ")\n";
    return false;
  }
  out->assign(data.begin(), data.end());
  return true;
}

bool fs_write(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
  if (err) *err += "writing is not allowed while importing\n";
  return false;
}

// Images are decoded by our own reader; one that fails leaves an empty image, so the
// model still loads without that texture. One that would not fit the budget refuses
// the file: its header is read before any pixel.
bool load_image(tinygltf::Image* image, const int, std::string* err, std::string* warn, int, int,
                const unsigned char* bytes, int size, void* user) {
  auto* budget = static_cast<gltf::DecodeBudget*>(user);
  int w = 0, h = 0;
  (void)warn;  // a picture that cannot be decoded is named by the importer
  if (size <= 0 || !image_dimensions(bytes, static_cast<size_t>(size), w, h)) return true;
  if (!budget->take(static_cast<size_t>(w) * static_cast<size_t>(h) * 4)) {
    if (err) *err += std::string(gltf::DecodeBudget::REFUSAL) + "\n";
    return false;
  }
  Rgba8Image img;
  if (!decode_image(bytes, static_cast<size_t>(size), img)) return true;
  image->width = img.width;
  image->height = img.height;
  image->component = 4;
  image->bits = 8;
  image->pixel_type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
  image->image = std::move(img.pixels);
  return true;
}

std::string clean_name(const std::string& n, const std::string& fallback) {
  std::string s = n.empty() ? fallback : n;
  for (char& c : s)
    if (c == '/' || c == ':') c = '_';
  return s;
}

mat4 node_local_matrix(const tinygltf::Node& n) {
  if (n.matrix.size() == 16) {
    mat4 m;
    for (int c = 0; c < 4; ++c)
      for (int r = 0; r < 4; ++r) m[c][r] = static_cast<float>(n.matrix[static_cast<size_t>(c * 4 + r)]);
    return m;
  }
  vec3 t(0.0f), s(1.0f);
  quat q(1, 0, 0, 0);
  if (n.translation.size() == 3) t = vec3(n.translation[0], n.translation[1], n.translation[2]);
  if (n.scale.size() == 3) s = vec3(n.scale[0], n.scale[1], n.scale[2]);
  if (n.rotation.size() == 4) {
    q = quat(static_cast<float>(n.rotation[3]), static_cast<float>(n.rotation[0]), static_cast<float>(n.rotation[1]),
             static_cast<float>(n.rotation[2]));
    float len = glm::length(q);
    q = len > 1e-8f ? q / len : quat(1, 0, 0, 0);
  }
  mat4 m = glm::mat4_cast(q);
  m[0] *= s.x;
  m[1] *= s.y;
  m[2] *= s.z;
  m[3] = vec4(t, 1.0f);
  return m;
}

bool finite_matrix(const mat4& m) {
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r)
      if (!std::isfinite(m[c][r])) return false;
  return true;
}

void set_node_transform(Node3D& node, const mat4& m) {
  vec3 p, s;
  quat q;
  decompose_transform(m, p, q, s);
  node.set_position(p);
  node.set_basis(glm::mat3_cast(q));
  node.set_scale(s);
}

// Names made unique within one set ("a", "a_2", "a_3" ...) in constant time per name,
// however many repeat.
class NameSet {
 public:
  std::string unique(const std::string& base) {
    if (used_.insert(base).second) return base;
    int& i = next_[base];
    if (i < 2) i = 2;
    std::string name;
    do name = base + "_" + std::to_string(i++);
    while (!used_.insert(name).second);
    return name;
  }

 private:
  std::unordered_set<std::string> used_;
  std::unordered_map<std::string, int> next_;
};

// Nodes nest no deeper than this (a character's skeleton needs a few dozen levels); a
// deeper file is refused, which keeps every walk below short and the stack safe.
constexpr int MAX_DEPTH = 256;

}  // namespace

namespace gltf {

// Where a surface's vertices come from: the primitive's vertex count, and the vertex
// each surface vertex copies (empty: the same one; tangent generation splits some).
struct VertexSource {
  size_t count = 0;
  std::vector<uint32_t> of;
};

// What the trees made from one file can share: its meshes, materials and textures, and
// its skinned meshes fitted to the bone palette. A morphing mesh is never kept here;
// each tree shapes a copy of its own.
struct SharedParts {
  SharedParts(const tinygltf::Model& model, std::string base_dir)
      : base(std::move(base_dir)), materials(model, base, warnings) {}
  std::string base;  // the model's folder, with a trailing slash ("" for a file in memory)
  // Said by the import that found them, then cleared: a shared file warns once.
  std::vector<std::string> warnings;
  gltf::MaterialReader materials;
  std::map<int, MeshPtr> meshes;
  std::map<int, std::vector<int>> mesh_prims;  // mesh -> the primitive of each surface
  std::map<int, std::vector<VertexSource>> vertex_sources;  // mesh -> one a surface
  std::set<std::string> warned_uv1;
  std::map<std::pair<int, size_t>, MeshPtr> within;  // (mesh, joints) -> weights_within
  std::map<std::pair<int, int>, std::vector<SkinPart>> parts;  // (mesh, skin) -> palette parts
  // Skins, clips and morph targets as read: what a later tree reads again.
  struct Values {
    std::vector<double> values;
    int components = 0;
  };
  std::map<int, Values> accessors;
};

}  // namespace gltf

using gltf::SharedParts;
using gltf::VertexSource;

namespace {

struct Group {
  std::vector<int> bones;  // node indices, parents first
  std::map<int, int> bone_of_node;
  int anchor = -1;  // node under which the skeleton sits, -1 for the scene root
  Skeleton3D* skeleton = nullptr;
};

class Importer {
 public:
  Importer(const tinygltf::Model& m, std::string label, gltf::DecodeBudget& budget, SharedParts& shared)
      : m_(m), label_(std::move(label)), budget_(budget), shared_(shared) {}

  std::unique_ptr<Node3D> run() {
    auto root = std::make_unique<Node3D>(label_);
    root_ = root.get();
    if (!_link_nodes() || !_group_skins()) return _fail();
    created_.assign(m_.nodes.size(), nullptr);
    std::vector<int> scene_roots;
    if (!m_.scenes.empty()) {
      int si = m_.defaultScene >= 0 && m_.defaultScene < static_cast<int>(m_.scenes.size()) ? m_.defaultScene : 0;
      for (int n : m_.scenes[static_cast<size_t>(si)].nodes) {
        if (n < 0 || n >= static_cast<int>(m_.nodes.size()) || parent_[static_cast<size_t>(n)] != -1) {
          error_ = "scene lists a node that is not a root";
          return _fail();
        }
        scene_roots.push_back(n);
      }
    } else {
      for (size_t n = 0; n < m_.nodes.size(); ++n)
        if (parent_[n] == -1) scene_roots.push_back(static_cast<int>(n));
    }
    std::vector<char> in_scene(m_.nodes.size(), 0);
    for (int r : scene_roots) _collect(r, in_scene);
    for (size_t gi = 0; gi < groups_.size(); ++gi) groups_at_[groups_[gi].anchor].push_back(gi);
    // The player comes first among the root's children, so that it poses bones and
    // weights before the nodes that follow them take their places in the same frame.
    if (!m_.animations.empty()) player_ = _add(root_, std::make_unique<ClipPlayer>("AnimationPlayer"));
    _place_skeletons(root_, -1, in_scene);
    for (int r : scene_roots)
      if (!_create(r, root_, mat4(1.0f), in_scene)) return _fail();
    if (!_skinned_meshes() || !_animations()) return _fail();
    return root;
  }

  const std::string& error() const { return error_; }
  const std::vector<std::string>& warnings() const { return warnings_; }

 private:
  std::unique_ptr<Node3D> _fail() {
    if (error_.empty()) error_ = "malformed file";
    return nullptr;
  }

  bool _link_nodes() {
    const size_t n = m_.nodes.size();
    parent_.assign(n, -1);
    for (size_t i = 0; i < n; ++i)
      for (int c : m_.nodes[i].children) {
        if (c < 0 || c >= static_cast<int>(n) || parent_[static_cast<size_t>(c)] != -1 || c == static_cast<int>(i)) {
          error_ = "node hierarchy is not a tree";
          return false;
        }
        parent_[static_cast<size_t>(c)] = static_cast<int>(i);
      }
    // Depths from the roots down, breadth first: a node never reached sits on a cycle.
    std::vector<int> depth(n, -1), queue;
    queue.reserve(n);
    for (size_t i = 0; i < n; ++i)
      if (parent_[i] == -1) {
        depth[i] = 0;
        queue.push_back(static_cast<int>(i));
      }
    for (size_t q = 0; q < queue.size(); ++q) {
      const int v = queue[q];
      for (int c : m_.nodes[static_cast<size_t>(v)].children) {
        depth[static_cast<size_t>(c)] = depth[static_cast<size_t>(v)] + 1;
        if (depth[static_cast<size_t>(c)] > MAX_DEPTH) {
          error_ = "nodes nest deeper than " + std::to_string(MAX_DEPTH) + " levels";
          return false;
        }
        queue.push_back(c);
      }
    }
    if (queue.size() != n) {
      error_ = "node hierarchy has a cycle";
      return false;
    }
    return true;
  }

  // Depth-limited by _link_nodes.
  void _collect(int n, std::vector<char>& out) {
    if (out[static_cast<size_t>(n)]) return;
    out[static_cast<size_t>(n)] = 1;
    for (int c : m_.nodes[static_cast<size_t>(n)].children) _collect(c, out);
  }

  int _find(std::vector<int>& uf, int x) {
    while (uf[static_cast<size_t>(x)] != x) x = uf[static_cast<size_t>(x)] = uf[static_cast<size_t>(uf[static_cast<size_t>(x)])];
    return x;
  }

  bool _group_skins() {
    const int n = static_cast<int>(m_.nodes.size());
    std::vector<int> uf(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) uf[static_cast<size_t>(i)] = i;
    std::vector<char> is_bone(static_cast<size_t>(n), 0);
    for (const auto& skin : m_.skins) {
      if (skin.joints.empty()) continue;
      for (int j : skin.joints)
        if (j < 0 || j >= n) {
          error_ = "skin names a joint that does not exist";
          return false;
        }
      for (int j : skin.joints) {
        is_bone[static_cast<size_t>(j)] = 1;
        uf[static_cast<size_t>(_find(uf, j))] = _find(uf, skin.joints[0]);
      }
    }
    // Nodes between two joints of a skeleton are bones of it too.
    for (int j = 0; j < n; ++j) {
      if (!is_bone[static_cast<size_t>(j)]) continue;
      std::vector<int> path;
      for (int p = parent_[static_cast<size_t>(j)]; p != -1; p = parent_[static_cast<size_t>(p)]) {
        if (is_bone[static_cast<size_t>(p)]) {
          for (int q : path) is_bone[static_cast<size_t>(q)] = 1;
          for (int q : path) uf[static_cast<size_t>(_find(uf, q))] = _find(uf, p);
          uf[static_cast<size_t>(_find(uf, j))] = _find(uf, p);
          break;
        }
        path.push_back(p);
      }
    }
    std::map<int, int> group_of_set;
    group_of_node_.assign(static_cast<size_t>(n), -1);
    // Parents first: walk each tree from its root.
    std::function<void(int)> visit = [&](int v) {
      if (is_bone[static_cast<size_t>(v)]) {
        int set = _find(uf, v);
        auto it = group_of_set.find(set);
        if (it == group_of_set.end()) {
          it = group_of_set.emplace(set, static_cast<int>(groups_.size())).first;
          groups_.emplace_back();
        }
        Group& g = groups_[static_cast<size_t>(it->second)];
        g.bone_of_node[v] = static_cast<int>(g.bones.size());
        g.bones.push_back(v);
        group_of_node_[static_cast<size_t>(v)] = it->second;
      }
      for (int c : m_.nodes[static_cast<size_t>(v)].children) visit(c);
    };
    for (int i = 0; i < n; ++i)
      if (parent_[static_cast<size_t>(i)] == -1) visit(i);
    // Each skeleton sits at the deepest common ancestor of its root bones.
    for (Group& g : groups_) {
      std::vector<std::vector<int>> chains;
      for (int b : g.bones) {
        int p = parent_[static_cast<size_t>(b)];
        if (p != -1 && group_of_node_[static_cast<size_t>(p)] == group_of_node_[static_cast<size_t>(b)]) continue;
        std::vector<int> chain;
        for (; p != -1; p = parent_[static_cast<size_t>(p)]) chain.push_back(p);
        std::reverse(chain.begin(), chain.end());
        chains.push_back(std::move(chain));
      }
      g.anchor = -1;
      for (size_t d = 0; !chains.empty(); ++d) {
        bool same = true;
        for (const auto& c : chains) same = same && d < c.size() && c[d] == chains[0][d];
        if (!same) break;
        g.anchor = chains[0][d];
      }
    }
    return true;
  }

  // The transform from the anchor down to a root bone, through any plain nodes.
  mat4 _from_anchor(int bone, int anchor) {
    mat4 m = node_local_matrix(m_.nodes[static_cast<size_t>(bone)]);
    for (int p = parent_[static_cast<size_t>(bone)]; p != -1 && p != anchor; p = parent_[static_cast<size_t>(p)])
      m = node_local_matrix(m_.nodes[static_cast<size_t>(p)]) * m;
    return m;
  }

  void _place_skeletons(Node* at, int anchor, const std::vector<char>& in_scene) {
    auto here = groups_at_.find(anchor);
    if (here == groups_at_.end()) return;
    for (size_t gi : here->second) {
      Group& g = groups_[gi];
      if (g.skeleton || !in_scene[static_cast<size_t>(g.bones[0])]) continue;
      g.skeleton = _add(at, std::make_unique<Skeleton3D>("Skeleton3D"));
      NameSet used;
      for (int b : g.bones) {
        std::string name = m_.nodes[static_cast<size_t>(b)].name;
        if (name.empty()) name = "bone_" + std::to_string(b);
        const std::string unique = used.unique(name);
        int p = parent_[static_cast<size_t>(b)];
        auto it = p != -1 ? g.bone_of_node.find(p) : g.bone_of_node.end();
        int parent_bone = it != g.bone_of_node.end() ? it->second : -1;
        mat4 rest = parent_bone >= 0 ? node_local_matrix(m_.nodes[static_cast<size_t>(b)]) : _from_anchor(b, g.anchor);
        if (!finite_matrix(rest)) rest = mat4(1.0f);
        g.skeleton->add_bone(unique, parent_bone, rest);
      }
    }
  }

  // Depth-limited by _link_nodes.
  bool _create(int n, Node* parent, const mat4& extra, const std::vector<char>& in_scene) {
    const auto& gn = m_.nodes[static_cast<size_t>(n)];
    const int group = group_of_node_[static_cast<size_t>(n)];
    if (group >= 0) {
      // A bone: it lives in its skeleton. A mesh on the joint itself and the plain
      // nodes under it hang under a follower of the bone, so they move with it.
      Group& g = groups_[static_cast<size_t>(group)];
      if (!g.skeleton) return true;
      BoneFollower* follower = nullptr;
      auto follow = [&]() {
        if (!follower)
          follower = _add(g.skeleton, std::make_unique<BoneFollower>(clean_name(gn.name, "bone_" + std::to_string(n)) + "_follow",
                                                                     g.skeleton, g.bone_of_node[n]));
        return follower;
      };
      if (gn.mesh >= 0 && gn.skin < 0) {
        auto mi = _mesh_instance(n);
        if (!mi) return false;
        _add(follow(), std::move(mi));
      }
      // Bones below (of this skeleton or another) place their own followers.
      for (int c : gn.children) {
        const bool bone = group_of_node_[static_cast<size_t>(c)] >= 0;
        if (!_create(c, bone ? static_cast<Node*>(g.skeleton) : follow(), mat4(1.0f), in_scene)) return false;
      }
      return true;
    }
    if (gn.mesh >= 0 && gn.skin >= 0) {
      skinned_.push_back(n);
      // A skinned mesh lives under its skeleton; a node stays here only to hold children.
      if (gn.children.empty()) return true;
    }
    std::unique_ptr<Node3D> node;
    if (gn.mesh >= 0 && gn.skin < 0) {
      if (!(node = _mesh_instance(n))) return false;
    } else {
      node = std::make_unique<Node3D>(clean_name(gn.name, "node_" + std::to_string(n)));
    }
    mat4 local = extra * node_local_matrix(gn);
    if (finite_matrix(local)) set_node_transform(*node, local);
    Node3D* made = _add(parent, std::move(node));
    created_[static_cast<size_t>(n)] = made;
    _place_skeletons(made, n, in_scene);
    for (int c : gn.children)
      if (!_create(c, made, mat4(1.0f), in_scene)) return false;
    return true;
  }

  bool _skinned_meshes() {
    for (int n : skinned_) {
      const auto& gn = m_.nodes[static_cast<size_t>(n)];
      if (gn.skin >= static_cast<int>(m_.skins.size())) {
        error_ = "node names a skin that does not exist";
        return false;
      }
      const auto& skin = m_.skins[static_cast<size_t>(gn.skin)];
      if (skin.joints.empty()) {  // a skin without joints: draw it unskinned where it stood
        auto mi = _mesh_instance(n);
        if (!mi) return false;
        Node* at = created_[static_cast<size_t>(n)] ? created_[static_cast<size_t>(n)] : _parent_node(n);
        if (!created_[static_cast<size_t>(n)]) set_node_transform(*mi, node_local_matrix(gn));
        _add(at, std::move(mi));
        continue;
      }
      Group& g = groups_[static_cast<size_t>(group_of_node_[static_cast<size_t>(skin.joints[0])])];
      if (!g.skeleton) continue;
      std::vector<double> ibm;
      int comps = 0;
      if (skin.inverseBindMatrices >= 0) {
        if (!_read(skin.inverseBindMatrices, ibm, comps)) return false;
        if (comps != 16 || ibm.size() < skin.joints.size() * 16) {
          error_ = "inverse bind matrices do not match the joints";
          return false;
        }
      }
      auto s = std::make_shared<Skin>();
      for (size_t j = 0; j < skin.joints.size(); ++j) {
        mat4 inv(1.0f);
        if (!ibm.empty())
          for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) inv[c][r] = static_cast<float>(ibm[j * 16 + static_cast<size_t>(c * 4 + r)]);
        if (!finite_matrix(inv)) inv = mat4(1.0f);
        int bone = g.bone_of_node[skin.joints[j]];
        s->add_bind(bone, inv, g.skeleton->bone_name(bone));
      }
      s->name = skin.name;
      MeshPtr mesh = _mesh(gn.mesh);
      if (!mesh) return false;
      mesh = _within(gn.mesh, mesh, skin.joints.size());
      if (skin.joints.size() <= static_cast<size_t>(gl::MAX_BONES)) {
        auto mi = _mesh_instance(n, mesh);
        if (!mi) return false;
        mi->skin = std::move(s);
        mi->skeleton = g.skeleton;
        _add(g.skeleton, std::move(mi));
        continue;
      }
      // More joints than the renderer's bone palette: parts that each need fewer. Each
      // part carries the morph targets of its own vertices; one MorphWeights shapes them all.
      const std::string name = clean_name(gn.name, "mesh_" + std::to_string(n));
      const size_t targets = _morph_target_count(gn.mesh);
      std::vector<MorphWeights::Surface> shaped;
      MeshInstance3D* first = nullptr;
      // Parts that morph are shaped in place, so only still ones are shared.
      std::vector<SkinPart> own_parts;
      if (targets > 0) own_parts = split_by_palette(*mesh, *s, static_cast<size_t>(gl::MAX_BONES));
      const std::vector<SkinPart>& parts = targets > 0 ? own_parts : _palette_parts(gn.mesh, gn.skin, *mesh, *s);
      for (const SkinPart& part : parts) {
        if (targets > 0) {
          MorphWeights::Surface ms;
          if (!_morph_surface(gn.mesh, part.surface, part.mesh, 0, &part.vertices, ms)) return false;
          shaped.push_back(std::move(ms));
        }
        auto mi = std::make_unique<MeshInstance3D>(name);
        mi->mesh = part.mesh;
        mi->skin = part.skin;
        mi->skeleton = g.skeleton;
        MeshInstance3D* made = _add(g.skeleton, std::move(mi));
        if (!first) first = made;
      }
      if (first && targets > 0)
        morph_of_node_[n] = _add(first, std::make_unique<MorphWeights>(std::move(shaped), _default_weights(n, targets)));
    }
    return true;
  }

  MeshPtr _within(int index, const MeshPtr& mesh, size_t joints) {
    MeshPtr& fitted = shared_.within[{index, joints}];
    if (!fitted) fitted = weights_within(mesh, joints);
    return fitted;
  }

  const std::vector<SkinPart>& _palette_parts(int mesh_index, int skin_index, const Mesh& mesh, const Skin& skin) {
    auto it = shared_.parts.find({mesh_index, skin_index});
    if (it == shared_.parts.end())
      it = shared_.parts.emplace(std::make_pair(mesh_index, skin_index), split_by_palette(mesh, skin, static_cast<size_t>(gl::MAX_BONES))).first;
    return it->second;
  }

  // The morph weights a node starts with: its own, else its mesh's, else zeros.
  std::vector<float> _default_weights(int n, size_t targets) const {
    const auto& gn = m_.nodes[static_cast<size_t>(n)];
    const auto& gm = m_.meshes[static_cast<size_t>(gn.mesh)];
    std::vector<float> weights(targets, 0.0f);
    const std::vector<double>& given = gn.weights.size() == targets ? gn.weights : gm.weights;
    if (given.size() == targets)
      for (size_t t = 0; t < targets; ++t) weights[t] = std::isfinite(given[t]) ? static_cast<float>(given[t]) : 0.0f;
    return weights;
  }

  // What a MorphWeights needs to shape surface `index` of `shaped`, a copy of surface
  // `si` of glTF mesh `mesh` or a part of it whose vertex i copies the surface's vertex
  // (*vertices)[i]: the rest pose and every target's offsets, one a vertex.
  bool _morph_surface(int mesh, size_t si, const std::shared_ptr<Mesh>& shaped, size_t index,
                      const std::vector<uint32_t>* vertices, MorphWeights::Surface& out) {
    const SurfaceArrays& a = shaped->surface_arrays(index);
    out.mesh = shaped;
    out.index = index;
    out.base_positions = a.positions;
    out.base_normals = a.normals;
    // Shaped vertex -> the primitive's vertex, through the part and the tangent split.
    const VertexSource& src = vertex_sources_[mesh][si];
    std::vector<uint32_t> from(a.vertex_count());
    for (size_t i = 0; i < from.size(); ++i) {
      const uint32_t sv = vertices ? (*vertices)[i] : static_cast<uint32_t>(i);
      from[i] = src.of.empty() ? sv : src.of[sv];
    }
    const auto& prim = m_.meshes[static_cast<size_t>(mesh)].primitives[static_cast<size_t>(mesh_prims_[mesh][si])];
    for (const auto& target : prim.targets) {
      MorphWeights::Target mt;
      if (!_morph_attribute(target, "POSITION", src.count, from, mt.positions) ||
          !_morph_attribute(target, "NORMAL", src.count, from, mt.normals))
        return false;
      out.targets.push_back(std::move(mt));
    }
    return true;
  }

  // A mesh instance for node n (its own mesh unless one is given). A mesh with morph
  // targets gets a copy of its own, shaped by a MorphWeights below the instance.
  std::unique_ptr<MeshInstance3D> _mesh_instance(int n, MeshPtr mesh = nullptr) {
    const auto& gn = m_.nodes[static_cast<size_t>(n)];
    if (!mesh && !(mesh = _mesh(gn.mesh))) return nullptr;
    auto mi = std::make_unique<MeshInstance3D>(clean_name(gn.name, "mesh_" + std::to_string(n)));
    mi->mesh = std::move(mesh);
    const size_t targets = _morph_target_count(gn.mesh);
    if (targets == 0) return mi;
    auto own = std::make_shared<Mesh>();
    own->name = mi->mesh->name;
    std::vector<MorphWeights::Surface> surfaces;
    for (size_t si = 0; si < mi->mesh->surface_count(); ++si) {
      own->add_surface(mi->mesh->surface_arrays(si), mi->mesh->surface_material(si));
      MorphWeights::Surface ms;
      if (!_morph_surface(gn.mesh, si, own, si, nullptr, ms)) return nullptr;
      surfaces.push_back(std::move(ms));
    }
    mi->mesh = own;
    morph_of_node_[n] = _add(mi.get(), std::make_unique<MorphWeights>(std::move(surfaces), _default_weights(n, targets)));
    return mi;
  }

  // A target's offsets for one attribute, `count` in the file, picked for each shaped
  // vertex by `from`.
  bool _morph_attribute(const std::map<std::string, int>& target, const char* name, size_t count,
                        const std::vector<uint32_t>& from, std::vector<vec3>& out) {
    auto it = target.find(name);
    if (it == target.end()) return true;
    std::vector<double> v;
    int comps = 0;
    if (!_read(it->second, v, comps)) return false;
    if (comps != 3 || v.size() != count * 3) {
      error_ = std::string("a morph target's ") + name + " does not match its primitive";
      return false;
    }
    out.resize(from.size());
    for (size_t i = 0; i < from.size(); ++i) {
      const size_t k = from[i];
      out[i] = k < count ? vec3(v[k * 3], v[k * 3 + 1], v[k * 3 + 2]) : vec3(0.0f);
      if (!std::isfinite(out[i].x + out[i].y + out[i].z)) out[i] = vec3(0.0f);
    }
    return true;
  }

  // The most targets any drawn primitive of the mesh has.
  size_t _morph_target_count(int mesh) const {
    if (mesh < 0 || mesh >= static_cast<int>(m_.meshes.size())) return 0;
    auto it = mesh_prims_.find(mesh);
    if (it == mesh_prims_.end()) return 0;
    size_t most = 0;
    for (int p : it->second) most = std::max(most, m_.meshes[static_cast<size_t>(mesh)].primitives[static_cast<size_t>(p)].targets.size());
    return most;
  }

  void _warn(const std::string& line) { warnings_.push_back(line); }

  // The created node a glTF node would hang under (the root for scene roots).
  Node* _parent_node(int n) {
    for (int p = parent_[static_cast<size_t>(n)]; p != -1; p = parent_[static_cast<size_t>(p)])
      if (created_[static_cast<size_t>(p)]) return created_[static_cast<size_t>(p)];
    return root_;
  }

  // --- meshes, materials, textures ---

  MeshPtr _mesh(int index) {
    if (index < 0 || index >= static_cast<int>(m_.meshes.size())) {
      error_ = "node names a mesh that does not exist";
      return nullptr;
    }
    auto it = meshes_.find(index);
    if (it != meshes_.end()) return it->second;
    const auto& gm = m_.meshes[static_cast<size_t>(index)];
    auto mesh = std::make_shared<Mesh>();
    mesh->name = gm.name;
    std::vector<int>& prims = mesh_prims_[index];
    std::vector<VertexSource>& sources = vertex_sources_[index];
    for (size_t pi = 0; pi < gm.primitives.size(); ++pi) {
      const auto& prim = gm.primitives[pi];
      SurfaceArrays a;
      bool has_colors = false;
      int r = gltf::read_primitive(m_, prim, a, has_colors, error_, budget_);
      if (r < 0) return nullptr;
      if (r == 0) continue;  // points and lines are not drawn
      MaterialPtr mat = materials_.material(prim.material, has_colors);
      _fit_coordinates(a, prim.material, gm.name.empty() ? std::to_string(index) : gm.name);
      // A normal map needs tangents; a file that gives none gets MikkTSpace's, which
      // may split vertices: morph targets follow through `source`.
      VertexSource source{a.vertex_count(), {}};
      const auto& sm = static_cast<const StandardMaterial&>(*mat);
      if (sm.normal_texture && a.tangents.size() != a.vertex_count()) {
        a.tangents.clear();
        if (a.normals.size() != a.vertex_count()) compute_normals(a);
        if (!gltf::generate_tangents(a, materials_.uv_sets(prim.material).normal_set, source.of)) source.of.clear();
      }
      sources.push_back(std::move(source));
      mesh->add_surface(std::move(a), std::move(mat));
      prims.push_back(static_cast<int>(pi));
    }
    meshes_[index] = mesh;
    return mesh;
  }

  // Keeps the coordinate sets the material reads, each through its texture transform.
  // A material asking for TEXCOORD_1 on a primitive without it reads TEXCOORD_0 there.
  void _fit_coordinates(SurfaceArrays& a, int material, const std::string& mesh_name) {
    const gltf::MaterialReader::UvSets& sets = materials_.uv_sets(material);
    if (!sets.uses_set1) {
      a.uvs1 = {};
    } else if (a.uvs1.size() != a.vertex_count()) {
      if (warned_uv1_.insert(mesh_name).second)
        _warn("mesh " + mesh_name + " has no TEXCOORD_1 for its material's textures; they read TEXCOORD_0");
      a.uvs1 = a.uvs;
    }
    for (int set = 0; set < 2; ++set) {
      if (!sets.transformed[set]) continue;
      const mat3& tr = sets.transform[set];
      for (vec2& uv : set == 0 ? a.uvs : a.uvs1) uv = vec2(tr * vec3(uv, 1.0f));
    }
  }

  // Accessors are read once per file: later trees of a shared file find the values here,
  // after the file's buffers have gone.
  bool _read(int accessor, std::vector<double>& out, int& comps) {
    auto it = shared_.accessors.find(accessor);
    if (it == shared_.accessors.end()) {
      SharedParts::Values read;
      if (!gltf::read_accessor(m_, accessor, read.values, read.components, error_, budget_)) return false;
      it = shared_.accessors.emplace(accessor, std::move(read)).first;
    } else if (!budget_.take(it->second.values.size() * sizeof(double))) {
      // Every read costs what it holds, however often a file names the same data.
      error_ = gltf::DecodeBudget::REFUSAL;
      return false;
    }
    out = it->second.values;
    comps = it->second.components;
    return true;
  }


  // --- animations ---

  bool _animations() {
    if (!player_) return true;
    ClipLibrary& lib = player_->default_library();
    NameSet clip_names;
    for (size_t ai = 0; ai < m_.animations.size(); ++ai) {
      const auto& ga = m_.animations[ai];
      auto clip = std::make_shared<Clip>();
      const std::string unique = clip_names.unique(clean_name(ga.name, "anim_" + std::to_string(ai)));
      clip->name = unique;
      for (const auto& ch : ga.channels) {
        if (ch.target_path == "weights") {
          if (!_weight_tracks(ga, ch, *clip)) return false;
          continue;
        }
        Track tr;
        if (ch.target_path == "translation") tr.type = TrackType::Position3D;
        else if (ch.target_path == "rotation") tr.type = TrackType::Rotation3D;
        else if (ch.target_path == "scale") tr.type = TrackType::Scale3D;
        else continue;  // a path this engine does not animate
        if (ch.sampler < 0 || ch.sampler >= static_cast<int>(ga.samplers.size()) || ch.target_node < 0 ||
            ch.target_node >= static_cast<int>(m_.nodes.size())) {
          error_ = "animation channel names a missing sampler or node";
          return false;
        }
        tr.path = _target_path(ch.target_node);
        if (tr.path.empty()) continue;  // the node is not in the scene
        const auto& smp = ga.samplers[static_cast<size_t>(ch.sampler)];
        tr.interpolation = smp.interpolation == "STEP" ? Interpolation::Step
                           : smp.interpolation == "CUBICSPLINE" ? Interpolation::CubicSpline
                                                                : Interpolation::Linear;
        std::vector<double> in, out;
        int ic = 0, oc = 0;
        if (!_read(smp.input, in, ic) || !_read(smp.output, out, oc)) return false;
        const int want = tr.type == TrackType::Rotation3D ? 4 : 3;
        const size_t per_key = tr.interpolation == Interpolation::CubicSpline ? 3 : 1;
        if (ic != 1 || oc != want || out.size() / static_cast<size_t>(want) != in.size() * per_key) {
          error_ = "animation sampler input and output do not match";
          return false;
        }
        tr.times.resize(in.size());
        for (size_t k = 0; k < in.size(); ++k) tr.times[k] = std::isfinite(in[k]) ? static_cast<float>(in[k]) : 0.0f;
        tr.values.resize(out.size() / static_cast<size_t>(want));
        for (size_t k = 0; k < tr.values.size(); ++k) {
          const size_t o = k * static_cast<size_t>(want);
          tr.values[k] = vec4(out[o], out[o + 1], out[o + 2], want == 4 ? out[o + 3] : 0.0);
        }
        if (!tr.valid()) continue;  // unsorted keys: drop the track, keep the file
        clip->length = std::max(clip->length, tr.times.back());
        clip->tracks.push_back(std::move(tr));
      }
      lib.add_clip(unique, std::move(clip));
    }
    return true;
  }

  // A `weights` channel: one track for each morph target of the node.
  bool _weight_tracks(const tinygltf::Animation& ga, const tinygltf::AnimationChannel& ch, Clip& clip) {
    if (ch.sampler < 0 || ch.sampler >= static_cast<int>(ga.samplers.size()) || ch.target_node < 0 ||
        ch.target_node >= static_cast<int>(m_.nodes.size())) {
      error_ = "animation channel names a missing sampler or node";
      return false;
    }
    auto it = morph_of_node_.find(ch.target_node);
    if (it == morph_of_node_.end()) return true;  // no morph targets drawn there
    const MorphWeights* morph = it->second;
    const size_t targets = morph->target_count();
    const auto& smp = ga.samplers[static_cast<size_t>(ch.sampler)];
    const Interpolation interp = smp.interpolation == "STEP" ? Interpolation::Step
                                 : smp.interpolation == "CUBICSPLINE" ? Interpolation::CubicSpline
                                                                      : Interpolation::Linear;
    std::vector<double> in, out;
    int ic = 0, oc = 0;
    if (!_read(smp.input, in, ic) || !_read(smp.output, out, oc)) return false;
    const size_t per_key = interp == Interpolation::CubicSpline ? 3 : 1;
    if (ic != 1 || oc != 1 || out.size() != in.size() * per_key * targets) {
      error_ = "animation sampler input and output do not match";
      return false;
    }
    const std::string path = node_path_between(root_, morph);
    for (size_t t = 0; t < targets; ++t) {
      Track tr;
      tr.type = TrackType::MorphWeight;
      tr.interpolation = interp;
      tr.path = path + ":" + std::to_string(t);
      tr.times.resize(in.size());
      for (size_t k = 0; k < in.size(); ++k) tr.times[k] = std::isfinite(in[k]) ? static_cast<float>(in[k]) : 0.0f;
      tr.values.resize(in.size() * per_key);
      for (size_t v = 0; v < tr.values.size(); ++v) {
        const double w = out[v * targets + t];
        tr.values[v] = vec4(std::isfinite(w) ? static_cast<float>(w) : 0.0f, 0.0f, 0.0f, 0.0f);
      }
      if (!tr.valid()) continue;
      clip.length = std::max(clip.length, tr.times.back());
      clip.tracks.push_back(std::move(tr));
    }
    return true;
  }

  std::string _target_path(int node) {
    const int group = group_of_node_[static_cast<size_t>(node)];
    if (group >= 0) {
      const Group& g = groups_[static_cast<size_t>(group)];
      if (!g.skeleton) return "";
      return node_path_between(root_, g.skeleton) + ":" + g.skeleton->bone_name(g.bone_of_node.at(node));
    }
    if (!created_[static_cast<size_t>(node)]) return "";
    return node_path_between(root_, created_[static_cast<size_t>(node)]);
  }

  // Adds a child with a name unique among its siblings (all of them made here).
  template <class T>
  T* _add(Node* parent, std::unique_ptr<T> child) {
    child->set_name(names_[parent].unique(child->name()));
    return parent->add_child(std::move(child));
  }

  const tinygltf::Model& m_;
  std::string label_;
  gltf::DecodeBudget& budget_;
  SharedParts& shared_;
  std::unordered_map<const Node*, NameSet> names_;
  std::unordered_map<int, std::vector<size_t>> groups_at_;  // anchor node -> groups placed there
  std::string error_;
  Node3D* root_ = nullptr;
  std::vector<int> parent_;
  std::vector<int> group_of_node_;
  std::vector<Group> groups_;
  std::vector<Node3D*> created_;
  std::vector<int> skinned_;  // nodes with a skinned mesh, in creation order
  std::map<int, MeshPtr>& meshes_ = shared_.meshes;
  std::map<int, std::vector<int>>& mesh_prims_ = shared_.mesh_prims;
  std::map<int, std::vector<VertexSource>>& vertex_sources_ = shared_.vertex_sources;
  std::set<std::string>& warned_uv1_ = shared_.warned_uv1;
  std::map<int, MorphWeights*> morph_of_node_;
  ClipPlayer* player_ = nullptr;
  std::vector<std::string>& warnings_ = shared_.warnings;
  gltf::MaterialReader& materials_ = shared_.materials;
};

std::string stem_of(const std::string& path) { return fs::path(path).stem().string(); }

// tinygltf's own warnings, one line each. Missing pictures are reported by the
// importer with their file names instead of tinygltf's image numbers.
void add_tinygltf_warnings(const std::string& warn, std::vector<std::string>& out) {
  std::set<std::string> seen;
  size_t start = 0;
  while (start < warn.size()) {
    size_t end = warn.find('\n', start);
    if (end == std::string::npos) end = warn.size();
    std::string line = warn.substr(start, end - start);
    start = end + 1;
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
    if (line.empty() || line.rfind("Failed to load external 'uri' for image", 0) == 0 ||
        line.rfind("File not found", 0) == 0 || line.rfind("File read error", 0) == 0)
      continue;
    if (seen.insert(line).second) out.push_back(line);
  }
}

// The triangles one primitive draws, as its accessors count them.
size_t primitive_triangles(const tinygltf::Model& m, const tinygltf::Primitive& p, size_t buffer_bytes) {
  // An accessor its data cannot back draws nothing: building refuses it.
  auto count_of = [&](int accessor) { return gltf::backed_count(m, accessor, buffer_bytes); };
  auto position = p.attributes.find("POSITION");
  const size_t n = p.indices >= 0 ? count_of(p.indices) : position != p.attributes.end() ? count_of(position->second) : 0;
  const int mode = p.mode < 0 ? TINYGLTF_MODE_TRIANGLES : p.mode;
  if (mode == TINYGLTF_MODE_TRIANGLES) return n / 3;
  if (mode == TINYGLTF_MODE_TRIANGLE_STRIP || mode == TINYGLTF_MODE_TRIANGLE_FAN) return n > 2 ? n - 2 : 0;
  return 0;
}

// What a frame of the file's scene would draw, counted over every node with a mesh
// before anything is built: "" when it is within the limits.
std::string draw_work_refusal(const tinygltf::Model& m, size_t buffer_bytes) {
  size_t surfaces = 0, triangles = 0;
  for (const tinygltf::Node& n : m.nodes) {
    if (n.mesh < 0 || n.mesh >= static_cast<int>(m.meshes.size())) continue;
    for (const tinygltf::Primitive& p : m.meshes[static_cast<size_t>(n.mesh)].primitives) {
      ++surfaces;
      triangles += primitive_triangles(m, p, buffer_bytes);
    }
    if (surfaces > GltfLimits::DRAWN_SURFACES)
      return "the scene draws more than " + std::to_string(GltfLimits::DRAWN_SURFACES) + " surfaces";
    if (triangles > GltfLimits::DRAWN_TRIANGLES)
      return "the scene draws more than " + std::to_string(GltfLimits::DRAWN_TRIANGLES >> 20) + " M triangles";
  }
  return "";
}

void summarise(const tinygltf::Model& m, GltfSummary& sum) {
  sum.nodes = static_cast<int>(m.nodes.size());
  sum.meshes = static_cast<int>(m.meshes.size());
  sum.skins = static_cast<int>(m.skins.size());
  for (const auto& s : m.skins) sum.joints += static_cast<int>(s.joints.size());
  sum.clips = static_cast<int>(m.animations.size());
  for (const auto& mesh : m.meshes) {
    size_t most = 0;
    for (const auto& p : mesh.primitives) most = std::max(most, p.targets.size());
    sum.morph_targets += static_cast<int>(most);
  }
}

}  // namespace

namespace gltf {

std::unique_ptr<ParsedFile> parse_gltf(const uint8_t* data, size_t size, const std::string& base_dir,
                                       const std::string& label, GltfSummary& sum) {
  sum = GltfSummary();
  auto refuse = [&](const std::string& how, const std::string& why) -> std::unique_ptr<ParsedFile> {
    sum.error = why;
    log_warn("glTF: " + label + ": " + how + " (" + why + ")");
    return nullptr;
  };
  if (!data || size < 4) return refuse("refused", "empty");
  if (size > GltfLimits::FILE_BYTES) return refuse("refused", "larger than " + std::to_string(GltfLimits::FILE_BYTES >> 20) + " MB");
  FsGuard guard;
  if (!base_dir.empty()) {
    std::error_code ec;
    fs::path abs = fs::absolute(base_dir, ec).lexically_normal();
    guard.base = abs.string();
    if (!guard.base.empty() && guard.base.back() != '/') guard.base += '/';
  }
  const gltf::Precheck pre = gltf::precheck(data, size);
  sum.extensions = pre.extensions_used;
  if (!pre.refusal.empty()) return refuse("refused", pre.refusal);
  if (!guard.base.empty())
    for (const auto& [uri, bytes] : pre.buffer_files)
      guard.buffer_bytes[fs::path(guard.base + gltf::uri_path(uri)).lexically_normal().string()] = bytes;
  auto parsed = std::make_unique<ParsedFile>();
  parsed->warnings = pre.warnings;
  gltf::DecodeBudget budget;
  budget.buffer_bytes = pre.buffer_bytes;
  tinygltf::TinyGLTF loader;
  tinygltf::FsCallbacks cbs{&fs_file_exists, &fs_expand, &fs_read, &fs_write, &guard};
  loader.SetFsCallbacks(cbs);
  loader.SetImageLoader(&load_image, &budget);
  tinygltf::Model& model = parsed->model;
  std::string err, warn;
  bool ok = false;
  const bool binary = std::memcmp(data, "glTF", 4) == 0;
  const std::string base = guard.base.empty() ? std::string() : guard.base;
  try {
    ok = binary ? loader.LoadBinaryFromMemory(&model, &err, &warn, data, static_cast<unsigned int>(size), base)
                : loader.LoadASCIIFromString(&model, &err, &warn, reinterpret_cast<const char*>(data),
                                             static_cast<unsigned int>(size), base);
  } catch (const std::exception& e) {
    ok = false;
    err = e.what();
  }
  if (!ok) {
    std::string first = err.substr(0, err.find('\n'));
    return refuse("cannot read", first.empty() ? "malformed file" : first);
  }
  if (std::string too_much = draw_work_refusal(model, pre.buffer_bytes); !too_much.empty()) return refuse("refused", too_much);
  add_tinygltf_warnings(warn, parsed->warnings);
  summarise(model, sum);
  parsed->base = guard.base;
  parsed->budget_left = budget.left;
  parsed->buffer_bytes = pre.buffer_bytes;
  parsed->summary = sum;
  return parsed;
}

std::shared_ptr<SharedParts> new_shared_parts(const ParsedFile& file) {
  auto parts = std::make_shared<SharedParts>(file.model, file.base);
  parts->warnings = file.warnings;  // said with the first tree's own, once it is built
  return parts;
}

std::unique_ptr<Node3D> build_gltf_scene(const ParsedFile& file, SharedParts& shared, const std::string& label,
                                         GltfSummary& sum) {
  sum = file.summary;
  // What decoding the pictures left of the budget holds for the first tree; a later one
  // reads only skins and clips again, and gets the same share.
  gltf::DecodeBudget budget;
  budget.left = file.budget_left;
  budget.buffer_bytes = file.buffer_bytes;
  Importer imp(file.model, clean_name(label, "model"), budget, shared);
  std::unique_ptr<Node3D> root;
  std::string failure;
  try {
    root = imp.run();
  } catch (const std::exception& e) {
    failure = e.what();
  }
  // A refused file says one line: why. A file that loads names what it leaves out.
  if (!failure.empty() || !root) {
    shared.warnings.clear();
    sum.error = failure.empty() ? imp.error() : failure;
    log_warn("glTF: " + label + ": " + (failure.empty() ? "refused" : "cannot build the scene") + " (" + sum.error + ")");
    return nullptr;
  }
  for (const std::string& w : shared.warnings) log_warn("glTF: " + label + ": " + w);
  shared.warnings.clear();
  return root;
}

void drop_file_data(ParsedFile& file) {
  for (tinygltf::Image& image : file.model.images) std::vector<unsigned char>().swap(image.image);
  for (tinygltf::Buffer& buffer : file.model.buffers) std::vector<unsigned char>().swap(buffer.data);
}

}  // namespace gltf

std::unique_ptr<Node3D> import_gltf_memory(const uint8_t* data, size_t size, const std::string& base_dir,
                                           const std::string& label, GltfSummary* summary) {
  GltfSummary local;
  GltfSummary& sum = summary ? *summary : local;
  std::unique_ptr<gltf::ParsedFile> file = gltf::parse_gltf(data, size, base_dir, label, sum);
  if (!file) return nullptr;
  std::shared_ptr<SharedParts> parts = gltf::new_shared_parts(*file);
  return gltf::build_gltf_scene(*file, *parts, label, sum);
}

std::unique_ptr<Node3D> import_gltf_file(const std::string& path, GltfSummary* summary) {
  std::string data;
  if (!gltf::read_model_file(path, data, summary)) return nullptr;
  std::string dir = fs::path(path).parent_path().string();
  if (dir.empty()) dir = ".";
  return import_gltf_memory(reinterpret_cast<const uint8_t*>(data.data()), data.size(), dir, stem_of(path), summary);
}

namespace gltf {

bool read_model_file(const std::string& path, std::string& data, GltfSummary* summary) {
  const ReadStatus st = read_file_limited(path, GltfLimits::FILE_BYTES, data);
  if (st == ReadStatus::Ok) return true;
  const std::string why = st == ReadStatus::TooLarge ? "larger than " + std::to_string(GltfLimits::FILE_BYTES >> 20) + " MB"
                                                     : std::string(read_status_text(st));
  if (summary) *summary = GltfSummary{.error = "cannot read " + path + " (" + why + ")"};
  log_warn("glTF: cannot read " + path + " (" + why + ")");
  return false;
}

}  // namespace gltf

}  // namespace vr
