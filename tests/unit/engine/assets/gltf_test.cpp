/*
 * Builds a small skinned leg in memory, exports it to GLB, imports the result and compares the
 * two. LegModel is the common source, import_bytes reads bytes back without the disk, and first_of
 * finds nodes in the returned tree. The same exported bytes are the valid input that the later
 * tests cut short or flip bits in. Hand-written JSON covers cases that need a malformed or unusual
 * file: a picture outside the folder, a node cycle and a joint that does not exist.
 */
#include <doctest/doctest.h>

#include <cstring>
#include <filesystem>
#include <random>

#include "engine/assets/clip_player.h"
#include "engine/assets/gltf_export.h"
#include "engine/assets/gltf_import.h"
#include "engine/core/files.h"
#include "engine/render/skeleton.h"
#include "engine/render/visual_instance.h"
#include "tests/support/test_support.h"

using namespace vr;

namespace {

// A two-bone leg with one skinned quad strip and a textured cut-out material, and a
// clip that bends the knee with three kinds of interpolation.
struct LegModel {
  // root owns the tree; skel and mi are plain pointers into it, valid only while root lives. The
  // clip is no node, so it has to be handed to the exporter beside root.
  Node3D root{"Leg"};
  Skeleton3D* skel = nullptr;
  MeshInstance3D* mi = nullptr;
  ClipPtr clip = std::make_shared<Clip>();

  LegModel() {
    skel = root.add<Skeleton3D>("Skeleton3D");
    skel->set_position(vec3(0.5f, 0, 0));
    // Bone poses are relative to the parent: the thigh sits at y = 1 and the calf 0.5 below it,
    // level with the middle row of vertices.
    mat4 hip = glm::translate(mat4(1.0f), vec3(0, 1, 0)) * glm::mat4_cast(glm::angleAxis(0.3f, vec3(0, 1, 0)));
    skel->add_bone("Bip01 Thigh", -1, hip);
    skel->add_bone("Bip01 Calf", 0, glm::translate(mat4(1.0f), vec3(0, -0.5f, 0)));

    SurfaceArrays a;
    for (int i = 0; i < 3; ++i)
      for (int s = 0; s < 2; ++s) {
        float y = 1.0f - 0.5f * static_cast<float>(i);
        a.positions.push_back(vec3(s ? 0.6f : 0.4f, y, 0));
        a.normals.push_back(vec3(0, 0, 1));
        a.uvs.push_back(vec2(static_cast<float>(s), static_cast<float>(i) * 0.5f));
        a.bones.push_back(glm::u16vec4(0, 1, 0, 0));
        // The calf's share grows down the strip, 0, 0.5 and 1 by row, and each pair sums to 1.
        // Vertex 2, the first of the middle row, therefore gets 0.5 and 0.5.
        float w = static_cast<float>(i) * 0.5f;
        a.weights.push_back(vec4(1.0f - w, w, 0, 0));
      }
    a.indices = {0, 1, 3, 0, 3, 2, 2, 3, 5, 2, 5, 4};
    Image img(4, 4, Color(1, 1, 1, 1));
    // A single clear pixel in an opaque picture shows after the round trip whether alpha survived.
    img.set_pixel(0, 0, Color(1, 0, 0, 0));
    auto tex = Texture::from_image(img);
    tex->name = "Leg_OPACITY.png";
    auto mat = std::make_shared<StandardMaterial>();
    mat->name = "LegSkin";
    mat->albedo_texture = tex;
    mat->albedo_color = Color(1, 1, 1, 1);
    mat->roughness = 0.7f;
    mat->transparency = Transparency::AlphaScissor;
    mat->cull_mode = CullMode::Off;
    auto mesh = std::make_shared<Mesh>();
    mesh->add_surface(std::move(a), mat);

    mi = skel->add<MeshInstance3D>("Leg");
    mi->mesh = mesh;
    mi->skeleton = skel;
    mi->skin = std::make_shared<Skin>();
    // The vertices lie around x = 0.5, in root's space and not the skeleton's, so each bind
    // inverts the skeleton's transform together with the bone's rest pose. With the rest pose
    // alone the skin would end up 0.5 off.
    for (int b = 0; b < 2; ++b) mi->skin->add_bind(b, glm::inverse(skel->transform() * skel->bone_global_pose(b)), skel->bone_name(b));

    clip->name = "bend";
    clip->length = 1.0f;
    // The calf's linear track is pushed first, the thigh's stepped one second and the cubic one
    // last; the round-trip test reads them by these indices.
    for (Interpolation interp : {Interpolation::Linear, Interpolation::Step}) {
      Track t;
      t.type = TrackType::Rotation3D;
      t.interpolation = interp;
      t.path = interp == Interpolation::Linear ? "Skeleton3D:Bip01 Calf" : "Skeleton3D:Bip01 Thigh";
      t.times = {0.0f, 0.5f, 1.0f};
      for (float a : {0.0f, -0.8f, 0.0f}) {
        quat q = glm::angleAxis(a, vec3(0, 0, 1));
        t.values.push_back(vec4(q.x, q.y, q.z, q.w));
      }
      clip->tracks.push_back(t);
    }
    Track pos;
    pos.type = TrackType::Position3D;
    pos.interpolation = Interpolation::CubicSpline;
    pos.path = "Skeleton3D:Bip01 Thigh";
    pos.times = {0.0f, 1.0f};
    // A cubic key takes three values: in-tangent, value, out-tangent. Two keys make six, moving
    // the thigh from y = 1 to y = 1.2 with flat tangents.
    pos.values = {vec4(0), vec4(0, 1, 0, 0), vec4(0), vec4(0), vec4(0, 1.2f, 0, 0), vec4(0)};
    clip->tracks.push_back(pos);
  }
};

std::string leg_bytes() {
  LegModel leg;
  return export_glb_bytes(leg.root, {leg.clip});
}

std::unique_ptr<Node3D> import_bytes(const std::string& b) {
  return import_gltf_memory(reinterpret_cast<const uint8_t*>(b.data()), b.size(), "", "leg");
}

template <class T>
T* first_of(Node* n) {
  // The node itself is tried before its children, depth first, so the match nearest the start of
  // the tree wins; null when there is none.
  if (auto* t = dynamic_cast<T*>(n)) return t;
  for (const auto& c : n->children())
    if (T* t = first_of<T>(c.get())) return t;
  return nullptr;
}

}  // namespace

TEST_CASE("an exported model imports back with its skeleton, skin, material and clip") {
  LegModel leg;
  auto root = import_bytes(export_glb_bytes(leg.root, {leg.clip}));
  REQUIRE(root);
  auto* skel = first_of<Skeleton3D>(root.get());
  REQUIRE(skel);
  CHECK(skel->name() == "Skeleton3D");
  REQUIRE(skel->bone_count() == 2);
  CHECK(skel->bone_name(0) == "Bip01 Thigh");
  CHECK(skel->bone_parent(1) == 0);
  // The skeleton's own offset folds into the root bone; the world rest pose is the same.
  mat4 before = leg.skel->transform() * leg.skel->bone_global_pose(1);
  // The calf's global pose includes the thigh's, so comparing bone 1 covers the whole chain.
  mat4 after = skel->global_transform() * skel->bone_global_pose(1);
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) CHECK(after[c][r] == doctest::Approx(before[c][r]).epsilon(1e-4));

  auto* mi = first_of<MeshInstance3D>(root.get());
  REQUIRE(mi);
  CHECK(mi->skeleton == skel);
  CHECK(mi->parent() == skel);
  REQUIRE(mi->skin);
  CHECK(mi->skin->binds.size() == 2);
  CHECK(mi->skin->binds[1].bone_name == "Bip01 Calf");
  const SurfaceArrays& a = mi->mesh->surface_arrays(0);
  CHECK(a.vertex_count() == 6);
  CHECK(a.weights[2].y == doctest::Approx(0.5f));
  CHECK(a.bones[2] == glm::u16vec4(0, 1, 0, 0));
  CHECK(a.indices.size() == 12);

  auto mat = std::dynamic_pointer_cast<StandardMaterial>(mi->mesh->surface_material(0));
  REQUIRE(mat);
  CHECK(mat->name == "LegSkin");
  CHECK(mat->transparency == Transparency::AlphaScissor);
  CHECK(mat->cull_mode == CullMode::Off);
  CHECK(mat->roughness == doctest::Approx(0.7f));
  REQUIRE(mat->albedo_texture);
  CHECK(mat->albedo_texture->name == "Leg_OPACITY.png");
  CHECK(mat->albedo_texture->image().get_pixel(0, 0).a == doctest::Approx(0.0f));

  auto* player = root->find_child_as<ClipPlayer>("AnimationPlayer");
  REQUIRE(player);
  REQUIRE(player->clip_list() == std::vector<std::string>{"bend"});
  ClipPtr clip = player->clip("bend");
  CHECK(clip->length == doctest::Approx(1.0f));
  REQUIRE(clip->track_count() == 3);
  CHECK(clip->tracks[0].path == "Skeleton3D:Bip01 Calf");
  CHECK(clip->tracks[0].times == std::vector<float>{0.0f, 0.5f, 1.0f});
  CHECK(clip->tracks[1].interpolation == Interpolation::Step);
  CHECK(clip->tracks[2].interpolation == Interpolation::CubicSpline);
  CHECK(clip->tracks[2].sample(1.0f).y == doctest::Approx(1.2f));

  player->play("bend");
  player->advance(0.5f);
  // Time 0.5 falls on the middle key, -0.8 radians about z. glm::angle gives the size of the turn
  // without its direction, hence +0.8.
  CHECK(glm::angle(skel->bone_pose_rotation(1)) == doctest::Approx(0.8f).epsilon(1e-3));
}

TEST_CASE("files on disk load with their textures; external files may not leave the folder") {
  std::string dir = vr_test::make_temp_dir("gltf");
  LegModel leg;
  REQUIRE(export_glb(leg.root, {leg.clip}, dir + "/leg.glb"));
  auto root = import_gltf_file(dir + "/leg.glb");
  REQUIRE(root);
  // The exported root is called "Leg"; the lower-case name comes from the file name.
  CHECK(root->name() == "leg");

  // A JSON glTF naming a picture outside its folder loads without it.
  REQUIRE(Image(2, 2, Color(1, 0, 0, 1)).save_png(dir + "/secret.png"));
  std::string sub = dir + "/models";
  make_dirs(sub);
  std::string json =
      R"({"asset":{"version":"2.0"},"images":[{"uri":"../secret.png"}],"textures":[{"source":0}],)"
      R"("materials":[{"pbrMetallicRoughness":{"baseColorTexture":{"index":0}}}],"scenes":[{"nodes":[0]}],)"
      R"("nodes":[{"name":"quad","mesh":0}],"buffers":[{"byteLength":36,)"
      R"("uri":"data:application/octet-stream;base64,AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAgD8AAAAA"}],)"
      R"("bufferViews":[{"buffer":0,"byteLength":36}],"accessors":[{"bufferView":0,"componentType":5126,)"
      R"("count":3,"type":"VEC3","min":[0,0,0],"max":[1,1,0]}],"meshes":[{"primitives":[{"attributes":)"
      R"({"POSITION":0},"material":0}]}]})";
  write_file_atomic(sub + "/escape.gltf", json);
  auto escaped = import_gltf_file(sub + "/escape.gltf");
  // Refusing the whole file would be accepted too; what must not happen is a load that carries the
  // outside picture.
  if (escaped) {
    auto* quad = escaped->find_child_as<MeshInstance3D>("quad");
    REQUIRE(quad);
    auto mat = std::dynamic_pointer_cast<StandardMaterial>(quad->mesh->surface_material(0));
    REQUIRE(mat);
    // The path leads to a real PNG one folder up, so an absent texture means it was refused, not
    // that nothing was found.
    CHECK_FALSE(mat->albedo_texture);
  }
  std::filesystem::remove_all(dir);
}

TEST_CASE("broken files are refused without crashing") {
  const std::string good = leg_bytes();
  // The undamaged bytes have to load first, or the refusals below would say nothing about the
  // damage.
  REQUIRE(import_bytes(good));
  CHECK_FALSE(import_bytes(""));
  CHECK_FALSE(import_bytes("glTF"));
  // A GLB opens with a 12-byte header and an 8-byte chunk header, so the first two cuts end right
  // after each. The last one loses a single byte.
  for (size_t cut : {size_t{12}, size_t{20}, good.size() / 2, good.size() - 1}) CHECK_FALSE(import_bytes(good.substr(0, cut)));

  // A node that is its own grandparent, and a skin naming a joint that does not exist.
  const std::string cycle = R"({"asset":{"version":"2.0"},"nodes":[{"children":[1]},{"children":[0]}]})";
  CHECK_FALSE(import_bytes(cycle));
  const std::string bad_joint = R"({"asset":{"version":"2.0"},"nodes":[{}],"skins":[{"joints":[7]}]})";
  CHECK_FALSE(import_bytes(bad_joint));
}

TEST_CASE("bit flips and truncations of a valid file never crash the importer") {
  // Bounded fuzzing: deterministic mutations of a real file; run under the sanitizers
  // this also proves no out-of-bounds read.
  const std::string good = leg_bytes();
  // The seed is fixed and the standard defines this generator's output, so the same exported bytes
  // give the same mutations on every run.
  std::mt19937 rng(1234);
  int loaded = 0;
  for (int i = 0; i < 400; ++i) {
    std::string b = good;
    int flips = 1 + static_cast<int>(rng() % 8);
    for (int k = 0; k < flips; ++k) b[rng() % b.size()] ^= static_cast<char>(1u << (rng() % 8));
    // About one file in four is also cut to between 0 and size - 1 bytes, so empty input can
    // occur.
    if (rng() % 4 == 0) b.resize(rng() % b.size());
    // Loading and refusing are both fine here, as a flipped bit may leave a valid file; only a
    // crash fails the test.
    if (import_bytes(b)) ++loaded;
  }
  MESSAGE("mutated files still loading: " << loaded);
}
