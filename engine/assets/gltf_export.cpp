/*
 * Writes the tree below a root node, with its clips, as one binary glTF held in memory. Exporter
 * walks the nodes first, appending vertex, index and picture bytes to a single buffer and noting
 * which glTF node each engine node and bone became. Skins and then clips are resolved from those
 * notes, so they must follow the walk. Meshes, materials and textures are remembered by address,
 * so a shared one is written once. export_glb passes the finished bytes to an atomic file write.
 */
#include "engine/assets/gltf_export.h"

#include <stb/stb_image_write.h>
#include <tiny_gltf.h>

#include <algorithm>
#include <map>
#include <sstream>

#include "engine/assets/clip_player.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/render/color_math.h"
#include "engine/render/skeleton.h"
#include "engine/render/visual_instance.h"

namespace vr {

namespace {

// Appends instead of assigning, so the picture comes out whole however many pieces the PNG writer
// delivers.
void png_sink(void* ctx, void* data, int size) {
  auto* out = static_cast<std::vector<unsigned char>*>(ctx);
  auto* p = static_cast<unsigned char*>(data);
  out->insert(out->end(), p, p + size);
}

// Properties equal to the glTF defaults are left out to keep the file small. The quat constructor
// takes w first, while glTF stores x, y, z, w.
void put_trs(tinygltf::Node& n, const mat4& m) {
  vec3 p, s;
  quat q;
  decompose_transform(m, p, q, s);
  if (p != vec3(0.0f)) n.translation = {p.x, p.y, p.z};
  if (q != quat(1, 0, 0, 0)) n.rotation = {q.x, q.y, q.z, q.w};
  if (s != vec3(1.0f)) n.scale = {s.x, s.y, s.z};
}

// Good for one run: the model only grows, so a second run would add everything again. It keeps raw
// pointers into the tree, which must stay alive and unchanged meanwhile.
class Exporter {
 public:
  explicit Exporter(const Node& root) : root_(root) {
    model_.asset.version = "2.0";
    model_.asset.generator = "vesko_run";
    // _data and _add_node index the first buffer and the first scene without a check, so both are
    // made here.
    model_.buffers.emplace_back();
    model_.scenes.emplace_back();
    model_.defaultScene = 0;
  }

  std::string run(const std::vector<ClipPtr>& clips) {
    // The walk starts at the root's children with no parent, so the root itself and its transform
    // are not written.
    for (const auto& c : root_.children()) _node(*c, -1, mat4(1.0f));
    // Skins wait until the walk is over because a mesh may be visited before its skeleton, whose
    // bones have no glTF nodes until then.
    for (auto& [mi, node] : pending_skins_) _skin(*mi, node);
    for (const auto& c : clips)
      if (c) _clip(*c);
    tinygltf::TinyGLTF writer;
    std::ostringstream out;
    // The last two arguments turn pretty printing off and the binary container on.
    writer.WriteGltfSceneToStream(&model_, out, false, true);
    return out.str();
  }

 private:
  std::vector<unsigned char>& _data() { return model_.buffers[0].data; }

  // Copies the bytes to the end of the shared buffer and returns the new view's index. The buffer
  // is padded first, as glTF wants float and 32-bit data on 4-byte boundaries: with 10 bytes
  // present, the view starts at 12. A target of 0 is for data that is neither vertices nor
  // indices.
  int _view(const void* bytes, size_t size, int target) {
    auto& d = _data();
    while (d.size() % 4) d.push_back(0);
    tinygltf::BufferView v;
    v.buffer = 0;
    v.byteOffset = d.size();
    v.byteLength = size;
    v.target = target;
    const auto* p = static_cast<const unsigned char*>(bytes);
    d.insert(d.end(), p, p + size);
    model_.bufferViews.push_back(v);
    return static_cast<int>(model_.bufferViews.size()) - 1;
  }

  // `count` is in elements, not floats, and `comps` must agree with `type`. The source has to be
  // tightly packed, since count * comps floats are copied in one piece.
  int _floats(const float* f, size_t count, int type, int comps, int target, bool minmax) {
    tinygltf::Accessor a;
    a.bufferView = _view(f, count * static_cast<size_t>(comps) * 4, target);
    a.componentType = TINYGLTF_COMPONENT_TYPE_FLOAT;
    a.count = count;
    a.type = type;
    // glTF requires bounds for vertex positions and for animation key times, so the callers ask
    // for them there.
    if (minmax && count > 0) {
      a.minValues.assign(static_cast<size_t>(comps), 1e30);
      a.maxValues.assign(static_cast<size_t>(comps), -1e30);
      for (size_t i = 0; i < count; ++i)
        for (int c = 0; c < comps; ++c) {
          double v = f[i * static_cast<size_t>(comps) + static_cast<size_t>(c)];
          a.minValues[static_cast<size_t>(c)] = std::min(a.minValues[static_cast<size_t>(c)], v);
          a.maxValues[static_cast<size_t>(c)] = std::max(a.maxValues[static_cast<size_t>(c)], v);
        }
    }
    model_.accessors.push_back(a);
    return static_cast<int>(model_.accessors.size()) - 1;
  }

  int _texture(const TexturePtr& tex) {
    // The -1 is tinygltf's mark for no texture, so callers can assign the result directly.
    if (!tex || tex->kind() != TextureKind::Image || tex->image().empty()) return -1;
    auto it = textures_.find(tex.get());
    if (it != textures_.end()) return it->second;
    const Rgba8Image& raw = tex->image().raw();
    std::vector<unsigned char> png;
    stbi_write_png_to_func(&png_sink, &png, raw.width, raw.height, 4, raw.pixels.data(), raw.width * 4);
    tinygltf::Image img;
    img.name = tex->name;
    img.mimeType = "image/png";
    img.bufferView = _view(png.data(), png.size(), 0);
    model_.images.push_back(img);
    tinygltf::Texture t;
    t.source = static_cast<int>(model_.images.size()) - 1;
    auto gl_wrap = [](TextureWrap w) {
      return w == TextureWrap::Clamp    ? TINYGLTF_TEXTURE_WRAP_CLAMP_TO_EDGE
             : w == TextureWrap::Mirror ? TINYGLTF_TEXTURE_WRAP_MIRRORED_REPEAT
                                        : TINYGLTF_TEXTURE_WRAP_REPEAT;
    };
    // A texture that repeats both ways, filters smoothly and has mipmaps needs no sampler, as
    // leaving it out means repeat wrapping. One difference is enough to write a sampler, and it
    // then carries both wraps.
    if (tex->wrap_of_s() != TextureWrap::Repeat || tex->wrap_of_t() != TextureWrap::Repeat || tex->nearest || !tex->mipmaps) {
      tinygltf::Sampler s;
      s.wrapS = gl_wrap(tex->wrap_of_s());
      s.wrapT = gl_wrap(tex->wrap_of_t());
      if (tex->nearest) s.magFilter = TINYGLTF_TEXTURE_FILTER_NEAREST;
      if (!tex->mipmaps) s.minFilter = tex->nearest ? TINYGLTF_TEXTURE_FILTER_NEAREST : TINYGLTF_TEXTURE_FILTER_LINEAR;
      model_.samplers.push_back(s);
      t.sampler = static_cast<int>(model_.samplers.size()) - 1;
    }
    model_.textures.push_back(t);
    return textures_[tex.get()] = static_cast<int>(model_.textures.size()) - 1;
  }

  int _material(const MaterialPtr& m) {
    // A null material or one of another class gives -1, and the primitive then has no material of
    // its own.
    auto* sm = dynamic_cast<const StandardMaterial*>(m.get());
    if (!sm) return -1;
    auto it = materials_.find(sm);
    if (it != materials_.end()) return it->second;
    tinygltf::Material g;
    g.name = sm->name;
    // glTF factors are linear; the engine's colours are sRGB-encoded.
    const Color c = sm->albedo_color;
    // Alpha is coverage, not an encoded colour, so it passes through unconverted.
    g.pbrMetallicRoughness.baseColorFactor = {srgb_to_linear(c.r), srgb_to_linear(c.g), srgb_to_linear(c.b), c.a};
    g.pbrMetallicRoughness.metallicFactor = sm->metallic;
    g.pbrMetallicRoughness.roughnessFactor = sm->roughness;
    g.pbrMetallicRoughness.baseColorTexture.index = _texture(sm->albedo_texture);
    if (sm->metallic_roughness_texture)
      g.pbrMetallicRoughness.metallicRoughnessTexture.index = _texture(sm->metallic_roughness_texture);
    if (sm->occlusion_texture) {
      g.occlusionTexture.index = _texture(sm->occlusion_texture);
      g.occlusionTexture.strength = sm->occlusion_strength;
    }
    // glTF has no switch for emission, so when it is disabled neither texture nor factor is
    // written and the default black factor applies.
    if (sm->emission_enabled && sm->emission_texture) g.emissiveTexture.index = _texture(sm->emission_texture);
    if (sm->normal_texture) {
      g.normalTexture.index = _texture(sm->normal_texture);
      g.normalTexture.scale = sm->normal_scale;
    }
    if (sm->emission_enabled) {
      const Color e = sm->emission;
      g.emissiveFactor = {srgb_to_linear(e.r), srgb_to_linear(e.g), srgb_to_linear(e.b)};
      // glTF limits each emissive factor to 1, so the energy travels in this extension, which must
      // also be listed in extensionsUsed. An energy of 1 is the extension's default and needs no
      // entry.
      if (sm->emission_energy != 1.0f) {
        tinygltf::Value::Object strength{{"emissiveStrength", tinygltf::Value(static_cast<double>(sm->emission_energy))}};
        g.extensions["KHR_materials_emissive_strength"] = tinygltf::Value(strength);
        _uses("KHR_materials_emissive_strength");
      }
    }
    // Any other transparency keeps glTF's default, opaque.
    if (sm->transparency == Transparency::AlphaBlend) g.alphaMode = "BLEND";
    if (sm->transparency == Transparency::AlphaScissor) {
      g.alphaMode = "MASK";
      g.alphaCutoff = sm->alpha_scissor_threshold;
    }
    g.doubleSided = sm->cull_mode == CullMode::Off;
    // Each bit of uv1_textures moves one texture to the second coordinate set: with only
    // UV1_NORMAL set, the normal map gets texCoord 1 and the rest get 0.
    auto set_of = [&](uint8_t bit) { return (sm->uv1_textures & bit) ? 1 : 0; };
    g.pbrMetallicRoughness.baseColorTexture.texCoord = set_of(UV1_ALBEDO);
    g.pbrMetallicRoughness.metallicRoughnessTexture.texCoord = set_of(UV1_METAL_ROUGH);
    g.normalTexture.texCoord = set_of(UV1_NORMAL);
    g.occlusionTexture.texCoord = set_of(UV1_OCCLUSION);
    g.emissiveTexture.texCoord = set_of(UV1_EMISSION);
    model_.materials.push_back(g);
    return materials_[sm] = static_cast<int>(model_.materials.size()) - 1;
  }

  // Each surface with vertices becomes one triangle primitive. The result is remembered, so
  // instances of the same mesh share one glTF mesh.
  int _mesh(const Mesh& mesh) {
    auto it = meshes_.find(&mesh);
    if (it != meshes_.end()) return it->second;
    tinygltf::Mesh gm;
    gm.name = mesh.name;
    for (size_t s = 0; s < mesh.surface_count(); ++s) {
      const SurfaceArrays& a = mesh.surface_arrays(s);
      const size_t n = a.vertex_count();
      // An empty surface must be skipped before the code below takes the address of its first
      // position.
      if (n == 0) continue;
      tinygltf::Primitive p;
      p.mode = TINYGLTF_MODE_TRIANGLES;
      p.attributes["POSITION"] = _floats(&a.positions[0].x, n, TINYGLTF_TYPE_VEC3, 3, TINYGLTF_TARGET_ARRAY_BUFFER, true);
      // Optional attributes are written only when they have one entry per vertex, because glTF
      // requires all accessors of a primitive to have the same count.
      if (a.normals.size() == n)
        p.attributes["NORMAL"] = _floats(&a.normals[0].x, n, TINYGLTF_TYPE_VEC3, 3, TINYGLTF_TARGET_ARRAY_BUFFER, false);
      if (a.tangents.size() == n)
        p.attributes["TANGENT"] = _floats(&a.tangents[0].x, n, TINYGLTF_TYPE_VEC4, 4, TINYGLTF_TARGET_ARRAY_BUFFER, false);
      if (a.uvs.size() == n)
        p.attributes["TEXCOORD_0"] = _floats(&a.uvs[0].x, n, TINYGLTF_TYPE_VEC2, 2, TINYGLTF_TARGET_ARRAY_BUFFER, false);
      if (a.uvs1.size() == n)
        p.attributes["TEXCOORD_1"] = _floats(&a.uvs1[0].x, n, TINYGLTF_TYPE_VEC2, 2, TINYGLTF_TARGET_ARRAY_BUFFER, false);
      if (a.colors.size() == n) {
        std::vector<float> col;
        for (const Color& c : a.colors) col.insert(col.end(), {c.r, c.g, c.b, c.a});
        p.attributes["COLOR_0"] = _floats(col.data(), n, TINYGLTF_TYPE_VEC4, 4, TINYGLTF_TARGET_ARRAY_BUFFER, false);
      }
      // Joints and weights are useful only together, so both must match. Each vertex has four
      // 16-bit joints, 8 bytes in all. glTF reads them as positions in the skin's joint list,
      // which _skin fills in bind order.
      if (a.bones.size() == n && a.weights.size() == n) {
        tinygltf::Accessor j;
        j.bufferView = _view(a.bones.data(), n * 8, TINYGLTF_TARGET_ARRAY_BUFFER);
        j.componentType = TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT;
        j.count = n;
        j.type = TINYGLTF_TYPE_VEC4;
        model_.accessors.push_back(j);
        p.attributes["JOINTS_0"] = static_cast<int>(model_.accessors.size()) - 1;
        p.attributes["WEIGHTS_0"] = _floats(&a.weights[0].x, n, TINYGLTF_TYPE_VEC4, 4, TINYGLTF_TARGET_ARRAY_BUFFER, false);
      }
      // Indices are written as 32-bit values, one for each corner, so every primitive has the same
      // index format whatever its vertex count.
      std::vector<uint32_t> idx(a.index_count());
      for (size_t i = 0; i < idx.size(); ++i) idx[i] = a.corner(i);
      tinygltf::Accessor ia;
      ia.bufferView = _view(idx.data(), idx.size() * 4, TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
      ia.componentType = TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT;
      ia.count = idx.size();
      ia.type = TINYGLTF_TYPE_SCALAR;
      model_.accessors.push_back(ia);
      p.indices = static_cast<int>(model_.accessors.size()) - 1;
      p.material = _material(mesh.surface_material(s));
      gm.primitives.push_back(p);
    }
    model_.meshes.push_back(gm);
    return meshes_[&mesh] = static_cast<int>(model_.meshes.size()) - 1;
  }

  // The parent must have been added already. Adding a node may move the whole array, so callers
  // hold indices rather than references.
  int _add_node(tinygltf::Node n, int parent) {
    model_.nodes.push_back(std::move(n));
    int index = static_cast<int>(model_.nodes.size()) - 1;
    if (parent < 0) model_.scenes[0].nodes.push_back(index);
    else model_.nodes[static_cast<size_t>(parent)].children.push_back(index);
    return index;
  }

  // `fold` is a transform to put in front of the node's own (a skeleton folded away).
  void _node(const Node& node, int parent, const mat4& fold) {
    // The return also leaves out everything below such a node.
    if (!node.is_node3d()) return;  // players and other plain nodes carry no scene data
    const auto& n3 = static_cast<const Node3D&>(node);
    if (auto* sk = dynamic_cast<const Skeleton3D*>(&node)) {
      // The skeleton gets no glTF node, so its transform, with any folded in from above, is passed
      // on to its root bones and its children.
      const mat4 base = fold * sk->transform();
      std::vector<int>& bones = bone_nodes_[sk];
      bones.assign(static_cast<size_t>(sk->bone_count()), -1);
      for (int b = 0; b < sk->bone_count(); ++b) {
        tinygltf::Node gn;
        gn.name = sk->bone_name(b);
        int p = sk->bone_parent(b);
        // Only root bones take the skeleton's transform; the others inherit it. With the skeleton
        // at x = 2 and a root bone resting at x = 1, the root bone's node is at x = 3 and its
        // child keeps its own rest.
        put_trs(gn, p < 0 ? base * sk->bone_rest(b) : sk->bone_rest(b));
        // Relies on each parent bone having a lower number than its children, so that its node
        // index is already filled in.
        int under = p < 0 ? parent : bones[static_cast<size_t>(p)];
        bones[static_cast<size_t>(b)] = _add_node(std::move(gn), under);
      }
      // The children move up to the skeleton's parent, and `base` keeps them where they stood.
      for (const auto& c : node.children()) _node(*c, parent, base);
      return;
    }
    tinygltf::Node gn;
    gn.name = node.name();
    put_trs(gn, fold * n3.transform());
    auto* mi = dynamic_cast<const MeshInstance3D*>(&node);
    if (mi && mi->mesh) gn.mesh = _mesh(*mi->mesh);
    int index = _add_node(std::move(gn), parent);
    node_index_[&node] = index;
    if (mi && mi->mesh && mi->skin && mi->skeleton) pending_skins_.emplace_back(mi, index);
    // This node carries its own transform, so its children start with nothing to fold.
    for (const auto& c : node.children()) _node(*c, index, mat4(1.0f));
  }

  void _skin(const MeshInstance3D& mi, int node) {
    auto it = bone_nodes_.find(mi.skeleton);
    if (it == bone_nodes_.end()) return;  // skeleton outside the exported tree
    tinygltf::Skin skin;
    skin.name = mi.skin->name;
    std::vector<float> ibm;
    for (const auto& bind : mi.skin->binds) {
      // A bind naming no valid bone falls back to bone 0 instead of being skipped, since dropping
      // it would shift the later joints away from the numbers stored in the vertices.
      int b = bind.bone >= 0 && bind.bone < static_cast<int>(it->second.size()) ? bind.bone : 0;
      skin.joints.push_back(it->second[static_cast<size_t>(b)]);
      // The matrix is read as 16 floats in a row, column by column, which is the order glTF uses.
      const float* m = &bind.inverse_bind[0][0];
      ibm.insert(ibm.end(), m, m + 16);
    }
    // glTF does not allow a skin without joints, so the mesh node stays unskinned.
    if (skin.joints.empty()) return;
    skin.inverseBindMatrices = _floats(ibm.data(), mi.skin->binds.size(), TINYGLTF_TYPE_MAT4, 16, 0, false);
    model_.skins.push_back(skin);
    model_.nodes[static_cast<size_t>(node)].skin = static_cast<int>(model_.skins.size()) - 1;
  }

  // Finds the glTF node a track drives: the node its path names, or a bone of it when the path has
  // a sub-name. Returns -1 when nothing written matches, including a path to a skeleton itself,
  // which has no node. The cast is only for the lookup; nothing is modified.
  int _target(const Track& tr) {
    Node* at = resolve_node_path(const_cast<Node*>(&root_), tr.node_path());
    if (!at) return -1;
    const std::string bone = tr.sub_name();
    if (bone.empty()) {
      auto it = node_index_.find(at);
      return it == node_index_.end() ? -1 : it->second;
    }
    auto* sk = dynamic_cast<Skeleton3D*>(at);
    auto it = sk ? bone_nodes_.find(sk) : bone_nodes_.end();
    int b = sk ? sk->find_bone(bone) : -1;
    return it == bone_nodes_.end() || b < 0 ? -1 : it->second[static_cast<size_t>(b)];
  }

  // Every track that is kept adds one sampler and one channel, with the same index.
  void _clip(const Clip& clip) {
    tinygltf::Animation anim;
    anim.name = clip.name;
    for (const Track& tr : clip.tracks) {
      if (tr.type == TrackType::MorphWeight) continue;  // morph targets are not written
      int node = _target(tr);
      if (node < 0 || !tr.valid()) continue;
      tinygltf::AnimationSampler s;
      s.input = _floats(tr.times.data(), tr.times.size(), TINYGLTF_TYPE_SCALAR, 1, 0, true);
      const bool rot = tr.type == TrackType::Rotation3D;
      std::vector<float> out;
      // Values are stored as vec4, but only rotations use w; their x, y, z, w order is already
      // glTF's.
      for (const vec4& v : tr.values) {
        out.insert(out.end(), {v.x, v.y, v.z});
        if (rot) out.push_back(v.w);
      }
      // The count is that of the values, not the times: a cubic spline has three values per key
      // (in-tangent, value, out-tangent), so 2 keys give 6.
      s.output = _floats(out.data(), tr.values.size(), rot ? TINYGLTF_TYPE_VEC4 : TINYGLTF_TYPE_VEC3, rot ? 4 : 3, 0, false);
      s.interpolation = tr.interpolation == Interpolation::Step          ? "STEP"
                        : tr.interpolation == Interpolation::CubicSpline ? "CUBICSPLINE"
                                                                         : "LINEAR";
      anim.samplers.push_back(s);
      tinygltf::AnimationChannel ch;
      ch.sampler = static_cast<int>(anim.samplers.size()) - 1;
      ch.target_node = node;
      ch.target_path = tr.type == TrackType::Position3D ? "translation" : rot ? "rotation" : "scale";
      anim.channels.push_back(ch);
    }
    model_.animations.push_back(anim);
  }

  const Node& root_;
  // Lists an extension once, however many materials use it.
  void _uses(const std::string& extension) {
    auto& used = model_.extensionsUsed;
    if (std::find(used.begin(), used.end(), extension) == used.end()) used.push_back(extension);
  }

  tinygltf::Model model_;
  // Nodes that became glTF nodes of their own; skeletons are absent and are found in bone_nodes_,
  // which maps bone numbers to glTF nodes.
  std::map<const Node*, int> node_index_;
  std::map<const Skeleton3D*, std::vector<int>> bone_nodes_;
  std::vector<std::pair<const MeshInstance3D*, int>> pending_skins_;
  // In these three maps the address identifies the object, which holds because the tree keeps its
  // resources alive during the export.
  std::map<const Mesh*, int> meshes_;
  std::map<const StandardMaterial*, int> materials_;
  std::map<const Texture*, int> textures_;
};

}  // namespace

std::string export_glb_bytes(const Node& root, const std::vector<ClipPtr>& clips) { return Exporter(root).run(clips); }

// Builds the whole file in memory before touching the disk, so a failed build leaves an existing
// file at `path` as it was.
bool export_glb(const Node& root, const std::vector<ClipPtr>& clips, const std::string& path) {
  std::string bytes = export_glb_bytes(root, clips);
  if (bytes.empty()) {
    log_warn("glTF: nothing written for " + path);
    return false;
  }
  return write_file_atomic(path, bytes);
}

}  // namespace vr
