#pragma once
// Small models made by hand, each showing one thing an artist's glTF file relies on.
// The viewer's pixel tests draw them; the importer's mutation test starts from them.

#include <cmath>
#include <string>
#include <vector>

#include "engine/scene/node.h"
#include "tests/support/gltf_builder.h"

namespace vr_test::gltf {

// Every node of type T in the tree under `n` (itself included), depth first.
template <class T>
void all_below(vr::Node* n, std::vector<T*>& out) {
  if (auto* t = dynamic_cast<T*>(n)) out.push_back(t);
  for (const auto& c : n->children()) all_below(c.get(), out);
}

template <class T>
std::vector<T*> all_below(vr::Node* n) {
  std::vector<T*> out;
  all_below(n, out);
  return out;
}

inline Json unlit_material(Json pbr) {
  return {{"pbrMetallicRoughness", std::move(pbr)}, {"extensions", {{"KHR_materials_unlit", Json::object()}}}};
}
inline Json unlit_color(float r, float g, float b) { return unlit_material({{"baseColorFactor", {r, g, b, 1.0}}}); }

// Four quadrants: red top left, green top right, blue bottom left, white bottom right
// (8 x 8 pixels, so filtering blurs only their borders).
inline vr::Rgba8Image quadrants() {
  return picture(8, 8, [](int x, int y) -> uint32_t {
    static const uint32_t c[4] = {0xff0000ff, 0x00ff00ff, 0x0000ffff, 0xffffffff};
    return c[(y / 4) * 2 + x / 4];
  });
}

// An unlit square showing the quadrants picture through `transform` (an empty object
// for none) with nearest filtering and the given wrap modes; `uv_scale` stretches the
// square's own coordinates.
inline Builder textured_square(Json transform, int wrap_s = REPEAT, int wrap_t = REPEAT, float uv_scale = 1.0f) {
  Builder b;
  b.uses("KHR_materials_unlit");
  const int tex = b.texture(b.image(quadrants()), {{"magFilter", NEAREST}, {"minFilter", NEAREST}, {"wrapS", wrap_s}, {"wrapT", wrap_t}});
  Json info = {{"index", tex}};
  if (!transform.empty()) {
    b.uses("KHR_texture_transform");
    info["extensions"] = {{"KHR_texture_transform", transform}};
  }
  const int mat = b.material(unlit_material({{"baseColorTexture", info}}));
  b.node({{"mesh", b.mesh({square_primitive(b, mat, uv_scale)})}});
  b.scene({0});
  return b;
}

// A red square whose positions are normalised shorts, scaled back by its node.
inline Builder quantized_square() {
  Builder b;
  b.uses("KHR_mesh_quantization", true);
  b.uses("KHR_materials_unlit");
  const std::vector<int16_t> pos{-32767, -32767, 0, 32767, -32767, 0, 32767, 32767, 0, -32767, 32767, 0};
  const std::vector<int8_t> nrm{0, 0, 127, 0, 0, 127, 0, 0, 127, 0, 0, 127};
  Json a = {{"bufferView", b.view(pos.data(), pos.size() * 2)}, {"componentType", SHORT}, {"normalized", true},
            {"count", 4}, {"type", "VEC3"}, {"min", {-1, -1, 0}}, {"max", {1, 1, 0}}};
  Json n = {{"bufferView", b.view(nrm.data(), nrm.size())}, {"componentType", BYTE}, {"normalized", true},
            {"count", 4}, {"type", "VEC3"}};
  Json prim = {{"attributes", {{"POSITION", b.push("accessors", a)}, {"NORMAL", b.push("accessors", n)}}},
               {"indices", b.accessor(std::vector<uint8_t>{0, 1, 2, 0, 2, 3}, UBYTE, "SCALAR")},
               {"material", b.material(unlit_color(1, 0, 0))}};
  b.node({{"mesh", b.mesh({prim})}, {"scale", {2, 2, 2}}});
  b.scene({0});
  return b;
}

// A square's positions moved by `offset` and scaled by `size`.
inline std::vector<float> square_at(float x, float y, float z, float size = 1.0f) {
  Square sq;
  std::vector<float> p = sq.positions;
  for (size_t i = 0; i < p.size(); i += 3) {
    p[i] = p[i] * size + x;
    p[i + 1] = p[i + 1] * size + y;
    p[i + 2] = p[i + 2] * size + z;
  }
  return p;
}

// A skinned primitive of one square whose vertices all follow joint `joint`.
inline Json skinned_square(Builder& b, const std::vector<float>& positions, int joint, int material) {
  const std::vector<uint16_t> joints{static_cast<uint16_t>(joint), 0, 0, 0, static_cast<uint16_t>(joint), 0, 0, 0,
                                     static_cast<uint16_t>(joint), 0, 0, 0, static_cast<uint16_t>(joint), 0, 0, 0};
  const std::vector<float> weights{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
  return {{"attributes",
           {{"POSITION", b.floats(positions, "VEC3")},
            {"JOINTS_0", b.accessor(joints, USHORT, "VEC4")},
            {"WEIGHTS_0", b.floats(weights, "VEC4")}}},
          {"indices", b.accessor(std::vector<uint16_t>{0, 1, 2, 0, 2, 3}, USHORT, "SCALAR")},
          {"material", material}};
}

// A grey skinned backdrop on joint 0 and a red square hung under joint 1 (not skinned,
// a plain child node); the clip "slide" moves joint 1 from x = -1.5 to x = 1.5.
inline Builder node_under_joint() {
  Builder b;
  b.uses("KHR_materials_unlit");
  const int grey = b.material(unlit_color(0.3f, 0.3f, 0.3f));
  const int red = b.material(unlit_color(1, 0, 0));
  const int backdrop = b.mesh({skinned_square(b, square_at(0, 0, -0.5f, 3.0f), 0, grey)});
  const int prop = b.mesh({square_primitive(b, red)});
  // 0 root joint, 1 moving joint, 2 the prop under it, 3 the skinned backdrop.
  b.node({{"name", "hips"}, {"children", Json::array({1})}});
  b.node({{"name", "hand"}, {"translation", {-1.5, 0, 0}}, {"children", Json::array({2})}});
  b.node({{"name", "prop"}, {"mesh", prop}, {"scale", {0.5, 0.5, 0.5}}});
  b.node({{"name", "body"}, {"mesh", backdrop}, {"skin", 0}});
  b.push("skins", {{"joints", {0, 1}}});
  b.scene({0, 3});
  const int times = b.floats({0, 1}, "SCALAR");
  const int moves = b.floats({-1.5f, 0, 0, 1.5f, 0, 0}, "VEC3");
  b.push("animations", {{"name", "slide"},
                        {"samplers", Json::array({Json{{"input", times}, {"output", moves}}})},
                        {"channels", Json::array({Json{{"sampler", 0}, {"target", {{"node", 1}, {"path", "translation"}}}}})}});
  return b;
}

// `joint_count` joints side by side under one root; a red square follows joint 0 (at
// x = -2) and a green one the last joint (at x = 2). With `morph`, the red square has a
// morph target lifting it by 1.5 and the clip "lift" takes its weight from 0 to 1.
inline Builder many_joints(int joint_count, bool morph = false) {
  Builder b;
  b.uses("KHR_materials_unlit");
  const int red = b.material(unlit_color(1, 0, 0));
  const int green = b.material(unlit_color(0, 1, 0));
  Json first = skinned_square(b, square_at(0, 0, 0), 0, red), second = skinned_square(b, square_at(0, 0, 0), joint_count - 1, green);
  if (morph) {
    const int lift = b.floats({0, 1.5f, 0, 0, 1.5f, 0, 0, 1.5f, 0, 0, 1.5f, 0}, "VEC3");
    first["targets"] = Json::array({Json{{"POSITION", lift}}});
    second["targets"] = Json::array({Json{{"POSITION", b.floats(std::vector<float>(12, 0.0f), "VEC3")}}});
  }
  const int mesh = b.mesh({first, second});
  Json kids = Json::array(), joints = Json::array();
  b.node({{"name", "rig"}});
  for (int j = 0; j < joint_count; ++j) {
    const float x = j == 0 ? -2.0f : j == joint_count - 1 ? 2.0f : 0.0f;
    kids.push_back(b.node({{"name", std::string("j").append(std::to_string(j))}, {"translation", {x, 0, -1}}}));
    joints.push_back(kids.back());
  }
  b.doc["nodes"][0]["children"] = kids;
  b.node({{"name", "body"}, {"mesh", mesh}, {"skin", 0}});
  b.push("skins", {{"joints", joints}});
  b.scene({0, joint_count + 1});
  if (morph) {
    const int times = b.floats({0, 1}, "SCALAR");
    const int weights = b.floats({0, 1}, "SCALAR");
    b.push("animations", {{"name", "lift"},
                          {"samplers", Json::array({Json{{"input", times}, {"output", weights}}})},
                          {"channels", Json::array({Json{{"sampler", 0}, {"target", {{"node", joint_count + 1}, {"path", "weights"}}}}})}});
  }
  return b;
}

// A blue square with one morph target moving it 2 to the right, and a red square at
// x = -3 that stays; the clip "shift" takes the weight from 0 to 1. `weights` are the
// mesh's default weights.
inline Builder morph_square(float default_weight = 0.0f) {
  Builder b;
  b.uses("KHR_materials_unlit");
  Json prim = square_primitive(b, b.material(unlit_color(0, 0, 1)));
  prim["targets"] = Json::array({Json{{"POSITION", b.floats({2, 0, 0, 2, 0, 0, 2, 0, 0, 2, 0, 0}, "VEC3")}}});
  const int shape = b.push("meshes", {{"primitives", Json::array({prim})}, {"weights", Json::array({default_weight})}});
  const int marker = b.mesh({square_primitive(b, b.material(unlit_color(1, 0, 0)))});
  b.node({{"name", "shape"}, {"mesh", shape}});
  b.node({{"name", "marker"}, {"mesh", marker}, {"translation", {-3, 0, 0}}});
  b.scene({0, 1});
  const int times = b.floats({0, 1}, "SCALAR");
  const int weights = b.floats({0, 1}, "SCALAR");
  b.push("animations", {{"name", "shift"},
                        {"samplers", Json::array({Json{{"input", times}, {"output", weights}}})},
                        {"channels", Json::array({Json{{"sampler", 0}, {"target", {{"node", 0}, {"path", "weights"}}}}})}});
  return b;
}

// One single-sided square drawn by two nodes: as it is on the left, mirrored in x on the
// right. Both must show their front.
inline Builder mirrored_pair() {
  Builder b;
  const int mesh = b.mesh({square_primitive(b, b.material({{"pbrMetallicRoughness", {{"baseColorFactor", {1, 1, 1, 1}}}}}))});
  b.node({{"name", "plain"}, {"mesh", mesh}, {"translation", {-1.5, 0, 0}}});
  b.node({{"name", "mirrored"}, {"mesh", mesh}, {"translation", {1.5, 0, 0}}, {"scale", {-1, 1, 1}}});
  b.scene({0, 1});
  return b;
}

// `b`'s only mesh: a square of one material.
inline Builder& square_of(Builder& b, Json material) {
  b.node({{"mesh", b.mesh({square_primitive(b, b.material(std::move(material)))})}});
  b.scene({0});
  return b;
}

// An 8 x 8 picture, the left half one colour and the right half another.
inline vr::Rgba8Image halves(uint32_t left, uint32_t right) {
  return picture(8, 8, [=](int x, int) { return x < 4 ? left : right; });
}

// A black square lit only by its emission: factor one, colours from a texture with a
// red left half and a green right half.
inline Builder emissive_square() {
  Builder b;
  const int tex = b.texture(b.image(halves(0xff0000ff, 0x00ff00ff)));
  const int mat = b.material({{"pbrMetallicRoughness", {{"baseColorFactor", {0, 0, 0, 1}}}},
                              {"emissiveFactor", {1, 1, 1}},
                              {"emissiveTexture", {{"index", tex}}}});
  b.node({{"mesh", b.mesh({square_primitive(b, mat)})}});
  b.scene({0});
  return b;
}

// A dark grey sphere whose metallic-roughness texture is one colour, `rgb` as 0xRRGGBB.
inline Builder metal_rough_sphere(uint32_t rgb) {
  Builder b;
  std::vector<float> pos, nrm, uv;
  std::vector<uint16_t> idx;
  const int rings = 24, segs = 32;
  for (int r = 0; r <= rings; ++r)
    for (int k = 0; k <= segs; ++k) {
      const float th = static_cast<float>(M_PI) * static_cast<float>(r) / rings;
      const float ph = 2.0f * static_cast<float>(M_PI) * static_cast<float>(k) / segs;
      const float x = std::sin(th) * std::cos(ph), y = std::cos(th), z = std::sin(th) * std::sin(ph);
      pos.insert(pos.end(), {x, y, z});
      nrm.insert(nrm.end(), {x, y, z});
      uv.insert(uv.end(), {static_cast<float>(k) / segs, static_cast<float>(r) / rings});
    }
  for (int r = 0; r < rings; ++r)
    for (int k = 0; k < segs; ++k) {
      const auto a = static_cast<uint16_t>(r * (segs + 1) + k), c = static_cast<uint16_t>(a + segs + 1);
      idx.insert(idx.end(), {a, static_cast<uint16_t>(a + 1), c, static_cast<uint16_t>(a + 1), static_cast<uint16_t>(c + 1), c});
    }
  const int tex = b.texture(b.image(picture(4, 4, [=](int, int) { return rgb << 8 | 0xff; })));
  const int mat = b.material({{"pbrMetallicRoughness",
                               {{"baseColorFactor", {0.2, 0.2, 0.2, 1}}, {"metallicRoughnessTexture", {{"index", tex}}}}}});
  Json prim = {{"attributes",
                {{"POSITION", b.floats(pos, "VEC3")}, {"NORMAL", b.floats(nrm, "VEC3")}, {"TEXCOORD_0", b.floats(uv, "VEC2")}}},
               {"indices", b.accessor(idx, USHORT, "SCALAR")},
               {"material", mat}};
  b.node({{"mesh", b.mesh({prim})}});
  b.scene({0});
  return b;
}

// A white lit square whose occlusion texture is black on the left and white on the
// right.
inline Builder occluded_square(float strength) {
  Builder b;
  const int tex = b.texture(b.image(halves(0x000000ff, 0xffffffff)));
  return square_of(b, {{"pbrMetallicRoughness", {{"baseColorFactor", {1, 1, 1, 1}}}},
                       {"occlusionTexture", {{"index", tex}, {"strength", strength}}}});
}

// A square whose base colour texture fades from transparent (left) to opaque (right),
// drawn with the alpha mode given ("MASK" cuts at 0.5); a `turned` square shows its
// back.
inline Builder alpha_square(const std::string& mode, bool double_sided = false, bool turned = false) {
  Builder b;
  b.uses("KHR_materials_unlit");
  const int tex = b.texture(b.image(picture(8, 1, [](int x, int) { return 0xff000000u | static_cast<uint32_t>(x * 255 / 7); })));
  Json mat = unlit_material({{"baseColorTexture", {{"index", tex}}}});
  mat["alphaMode"] = mode;
  if (mode == "MASK") mat["alphaCutoff"] = 0.5;
  mat["doubleSided"] = double_sided;
  b.node({{"mesh", b.mesh({square_primitive(b, b.material(mat))})}, {"rotation", {0, turned ? 1 : 0, 0, turned ? 0 : 1}}});
  b.scene({0});
  return b;
}

// A picture of one colour, 0xRRGGBBAA.
inline vr::Rgba8Image plain_picture(uint32_t rgba) {
  return picture(4, 4, [=](int, int) { return rgba; });
}

// A normal map whose every texel leans the surface up the picture (tangent space
// (0, 0.6, 0.8)).
inline vr::Rgba8Image leaning_up_normals() { return plain_picture(0x80cce6ff); }

// A grey, rough, lit 2 x 2 square facing +z under a normal map leaning up the picture.
// `mirrored`: its two halves share the picture mirrored (u runs 0 to 1 up to the middle
// column and back to 0), the middle column's vertices shared by both halves, as an
// artist's symmetric model has them, and no tangents: the importer makes them. Else
// plain coordinates with the file's own tangents (along +x, bitangent up).
inline Builder normal_mapped_square(bool mirrored) {
  Builder b;
  const int tex = b.texture(b.image(leaning_up_normals()));
  const int mat = b.material({{"pbrMetallicRoughness", {{"baseColorFactor", {0.2, 0.2, 0.2, 1}}, {"metallicFactor", 0.0}, {"roughnessFactor", 1.0}}},
                              {"normalTexture", {{"index", tex}}}});
  Json prim;
  if (mirrored) {
    // 0 1 2 along the bottom (x = -1, 0, 1), 3 4 5 along the top.
    const std::vector<float> pos{-1, -1, 0, 0, -1, 0, 1, -1, 0, -1, 1, 0, 0, 1, 0, 1, 1, 0};
    const std::vector<float> nrm{0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
    const std::vector<float> uv{0, 1, 1, 1, 0, 1, 0, 0, 1, 0, 0, 0};
    prim = {{"attributes", {{"POSITION", b.floats(pos, "VEC3")}, {"NORMAL", b.floats(nrm, "VEC3")}, {"TEXCOORD_0", b.floats(uv, "VEC2")}}},
            {"indices", b.accessor(std::vector<uint16_t>{0, 1, 4, 0, 4, 3, 1, 2, 5, 1, 5, 4}, USHORT, "SCALAR")},
            {"material", mat}};
  } else {
    prim = square_primitive(b, mat);
    prim["attributes"]["TANGENT"] = b.floats({1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1}, "VEC4");
  }
  b.node({{"mesh", b.mesh({prim})}});
  b.scene({0});
  return b;
}

// A lit white square whose occlusion texture (black left half, white right half, full
// strength) reads TEXCOORD_`set`. TEXCOORD_1 spans the square; TEXCOORD_0 stays on one
// white texel, so a texture reading it is not darkened anywhere.
inline Builder occlusion_on_set(int set) {
  Builder b;
  const int tex = b.texture(b.image(halves(0x000000ff, 0xffffffff)));
  const int mat = b.material({{"pbrMetallicRoughness", {{"baseColorFactor", {1, 1, 1, 1}}}},
                              {"occlusionTexture", {{"index", tex}, {"strength", 1.0}, {"texCoord", set}}}});
  Json prim = square_primitive(b, mat);
  prim["attributes"]["TEXCOORD_1"] = prim["attributes"]["TEXCOORD_0"];
  prim["attributes"]["TEXCOORD_0"] = b.floats({0.9f, 0.5f, 0.9f, 0.5f, 0.9f, 0.5f, 0.9f, 0.5f}, "VEC2");
  b.node({{"mesh", b.mesh({prim})}});
  b.scene({0});
  return b;
}

// Every model above, named, for tests that run over all of them.
struct NamedModel {
  std::string name;
  Builder model;
};
inline std::vector<NamedModel> all_models() {
  return {{"textured", textured_square({{"offset", {0.5, 0}}, {"rotation", 0.3}, {"scale", {2, 1}}}, MIRROR, CLAMP, 2.0f)},
          {"quantized", quantized_square()},
          {"node under joint", node_under_joint()},
          {"160 joints", many_joints(160)},
          {"morph", morph_square(0.5f)},
          {"mirrored", mirrored_pair()},
          {"emissive", emissive_square()},
          {"metal rough", metal_rough_sphere(0x00ff00)},
          {"occlusion", occluded_square(0.5f)},
          {"alpha", alpha_square("MASK", true, true)},
          {"mirrored normal map", normal_mapped_square(true)},
          {"occlusion on TEXCOORD_1", occlusion_on_set(1)},
          {"morph on 160 joints", many_joints(160, true)}};
}

}  // namespace vr_test::gltf
