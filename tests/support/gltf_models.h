#pragma once
// Small models made by hand, each showing one thing an artist's glTF file relies on.
// The viewer's pixel tests draw them; the importer's mutation test starts from them.

#include <cmath>
#include <string>
#include <vector>

#include "tests/support/gltf_builder.h"

namespace vr_test::gltf {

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
// x = -2) and a green one the last joint (at x = 2).
inline Builder many_joints(int joint_count) {
  Builder b;
  b.uses("KHR_materials_unlit");
  const int red = b.material(unlit_color(1, 0, 0));
  const int green = b.material(unlit_color(0, 1, 0));
  const int mesh = b.mesh({skinned_square(b, square_at(0, 0, 0), 0, red), skinned_square(b, square_at(0, 0, 0), joint_count - 1, green)});
  Json kids = Json::array(), joints = Json::array();
  b.node({{"name", "rig"}});
  for (int j = 0; j < joint_count; ++j) {
    const float x = j == 0 ? -2.0f : j == joint_count - 1 ? 2.0f : 0.0f;
    kids.push_back(b.node({{"name", "j" + std::to_string(j)}, {"translation", {x, 0, -1}}}));
    joints.push_back(kids.back());
  }
  b.doc["nodes"][0]["children"] = kids;
  b.node({{"name", "body"}, {"mesh", mesh}, {"skin", 0}});
  b.push("skins", {{"joints", joints}});
  b.scene({0, joint_count + 1});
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
          {"mirrored", mirrored_pair()}};
}

}  // namespace vr_test::gltf
