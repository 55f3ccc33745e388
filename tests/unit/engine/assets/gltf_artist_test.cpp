// What artist-made glTF files rely on, read back as scene data: structure, skins past
// the bone palette, morph weights, material factors; and the importer surviving
// thousands of damaged copies of every hand-made model.

#include <doctest/doctest.h>
#include <fcntl.h>
#include <unistd.h>

#include <random>

#include "engine/assets/bone_follower.h"
#include "engine/assets/clip_player.h"
#include "engine/assets/gltf_export.h"
#include "engine/assets/gltf_import.h"
#include "engine/assets/morph_weights.h"
#include "engine/assets/skin_palette.h"
#include "engine/render/color_math.h"
#include "engine/render/skeleton.h"
#include "engine/render/visual_instance.h"
#include "tests/support/gltf_models.h"

using namespace vr;
using namespace vr_test::gltf;

namespace {

// Imports the text form of a built model. The result is null when the importer refuses it, so
// callers test it before use.
std::unique_ptr<Node3D> load(const Builder& b, GltfSummary* summary = nullptr) {
  const std::string text = b.gltf();
  return import_gltf_memory(reinterpret_cast<const uint8_t*>(text.data()), text.size(), "", "test", summary);
}

// Where the skin puts a vertex of the instance, in the skeleton's space.
vec3 skinned(const MeshInstance3D& mi, const SurfaceArrays& a, size_t v) {
  // The sum of four weighted matrices starts from zero, not from the identity. The result is not
  // divided by the total weight, so a vertex's weights must add up to 1.
  mat4 m(0.0f);
  for (int k = 0; k < 4; ++k) {
    // A vertex's bone number indexes the skin's binds, and the bind then names the skeleton's
    // bone. A part of a split skin renumbers the first without touching the second. The at()
    // throws if a vertex names a bind its skin does not have.
    const Skin::Bind& b = mi.skin->binds.at(a.bones[v][k]);
    m += a.weights[v][k] * (mi.skeleton->bone_global_pose(b.bone) * b.inverse_bind);
  }
  return transform_point(m, a.positions[v]);
}

}  // namespace

TEST_CASE("scene structure: shared meshes, nodes on joints, mirrored nodes") {
  auto pair = load(mirrored_pair());
  REQUIRE(pair);
  auto* plain = pair->find_child_as<MeshInstance3D>("plain");
  auto* mirrored = pair->find_child_as<MeshInstance3D>("mirrored");
  REQUIRE(plain);
  REQUIRE(mirrored);
  CHECK(plain->mesh == mirrored->mesh);
  // A negative determinant means the transform mirrors, so the mirroring lives in the node while
  // both nodes draw the same mesh.
  CHECK(glm::determinant(mat3(mirrored->global_transform())) < 0.0f);

  auto rig = load(node_under_joint());
  REQUIRE(rig);
  auto* prop = rig->find_child_as<MeshInstance3D>("prop");
  REQUIRE(prop);
  // A node placed under a joint gets a BoneFollower as its parent, which carries it along with the
  // bone.
  REQUIRE(dynamic_cast<BoneFollower*>(prop->parent()));
  CHECK(prop->global_position().x == doctest::Approx(-1.5f));
  auto* player = rig->find_child_as<ClipPlayer>("AnimationPlayer");
  REQUIRE(player);
  CHECK(rig->child(0) == player);  // poses before the followers in a frame
  player->play("slide");
  player->seek(1.0f);
  // Seeking poses the skeleton, but the follower takes over the bone's place only when it syncs.
  // No frame runs here, so the test calls it by hand, after the seek.
  dynamic_cast<BoneFollower*>(prop->parent())->sync();
  CHECK(prop->global_position().x == doctest::Approx(1.5f));
}

TEST_CASE("a skin with more joints than the bone palette is drawn in parts that fit it") {
  GltfSummary summary;
  auto root = load(many_joints(160), &summary);
  REQUIRE(root);
  // The summary counts the file's joints, not the binds left in each part.
  CHECK(summary.joints == 160);
  for (auto* mi : all_below<MeshInstance3D>(root.get())) {
    REQUIRE(mi->skin);
    CHECK(mi->skin->binds.size() <= 128);
    // The green square sits on the last joint, at x = 2.
    const SurfaceArrays& a = mi->mesh->surface_arrays(0);
    for (size_t v = 0; v < a.vertex_count(); ++v) {
      const float x = skinned(*mi, a, v).x;
      // Both squares reach 1 to either side of x = -2 or x = 2, so the distance of |x| from 2 is
      // at most 1. A vertex renumbered to the wrong bind would land elsewhere.
      CHECK(std::abs(std::abs(x) - 2.0f) <= 1.0f + 1e-4f);
    }
  }

  // Triangles each on their own bone, 300 bones: parts under 128 bones, the same
  // triangles, every vertex where the whole skin put it.
  Skin skin;
  SurfaceArrays a;
  // Each triangle leans 0.75 on its own bone and 0.25 on the next, and the last wraps round to
  // bone 0. Neighbours therefore share a bone, and a part needs binds for both bones of its
  // triangles.
  for (int t = 0; t < 300; ++t) {
    skin.add_bind(t, glm::translate(mat4(1.0f), vec3(0, static_cast<float>(t), 0)));
    for (int c = 0; c < 3; ++c) {
      a.positions.push_back(vec3(static_cast<float>(c), static_cast<float>(t), 0));
      a.bones.push_back(glm::u16vec4(static_cast<uint16_t>(t), static_cast<uint16_t>((t + 1) % 300), 0, 0));
      a.weights.push_back(vec4(0.75f, 0.25f, 0, 0));
    }
  }
  Mesh mesh;
  mesh.add_surface(a);
  auto parts = split_by_palette(mesh, skin, 128);
  // 300 bones at no more than 128 a part need at least three parts, since two hold only 256.
  CHECK(parts.size() >= 3);
  size_t triangles = 0;
  for (const auto& p : parts) {
    CHECK(p.skin->binds.size() <= 128);
    const SurfaceArrays& pa = p.mesh->surface_arrays(0);
    triangles += pa.triangle_count();
    for (size_t v = 0; v < pa.vertex_count(); ++v) {
      vec3 want(0.0f), got(0.0f);
      // No skeleton takes part, so only the inverse binds move the vertex. For triangle 10, at y =
      // 10, bind 10 gives 20 and bind 11 gives 21, so both sums must come to 0.75 * 20 + 0.25 * 21
      // = 20.25.
      for (int k = 0; k < 4; ++k) got += pa.weights[v][k] * transform_point(p.skin->binds.at(pa.bones[v][k]).inverse_bind, pa.positions[v]);
      // The same vertex in the whole surface has the same position: find it.
      const int t = static_cast<int>(pa.positions[v].y);
      // A vertex's y is its triangle's number, which survives the split. The three corners share
      // bones and weights, so the first one, at t * 3, stands for all; only its first two weights
      // are not zero.
      for (int k = 0; k < 2; ++k) want += a.weights[static_cast<size_t>(t) * 3][k] *
                                          transform_point(skin.binds[a.bones[static_cast<size_t>(t) * 3][k]].inverse_bind, pa.positions[v]);
      CHECK(glm::length(got - want) < 1e-4f);
    }
  }
  // A triangle lost in the split or copied into two parts would change this sum.
  CHECK(triangles == 300);
}

TEST_CASE("morph targets play on a skin drawn in parts") {
  auto root = load(many_joints(160, true));
  REQUIRE(root);
  const auto morphs = all_below<MorphWeights>(root.get());
  // However many parts the mesh is cut into, a single MorphWeights drives them.
  REQUIRE(morphs.size() == 1);
  auto* player = root->find_child_as<ClipPlayer>("AnimationPlayer");
  REQUIRE(player);
  player->play("lift");
  // The red square (joint 0, at x = -2) rises by 1.5 with the weight; the green one
  // (the last joint, its target all zeros) stays.
  for (float w : {0.0f, 1.0f}) {
    CAPTURE(w);
    // Seeking writes the weight and apply then blends the vertices, so the meshes must be read
    // after both.
    player->seek(w);
    morphs[0]->apply();
    CHECK(morphs[0]->weight(0) == doctest::Approx(w));
    int red = 0, green = 0;
    float red_low = 1e9f, green_low = 1e9f;
    for (auto* mi : all_below<MeshInstance3D>(root.get())) {
      const SurfaceArrays& a = mi->mesh->surface_arrays(0);
      for (size_t v = 0; v < a.vertex_count(); ++v) {
        const vec3 p = skinned(*mi, a, v);
        // Red lies between x = -3 and -1 and green between 1 and 3, so the sign of x tells them
        // apart in whichever part they ended up.
        float& low = p.x < 0.0f ? red_low : green_low;
        low = std::min(low, p.y);
        ++(p.x < 0.0f ? red : green);
      }
    }
    // The lowest corner starts at -1, so at full weight it is at 0.5.
    CHECK(red_low == doctest::Approx(-1.0f + 1.5f * w));
    CHECK(green_low == doctest::Approx(-1.0f));
    // Four corners for each square over all parts together: the split neither drops nor repeats a
    // vertex.
    CHECK(red == 4);
    CHECK(green == 4);
  }
}

TEST_CASE("vertices naming joints their skin lacks lose those weights") {
  auto mesh = std::make_shared<Mesh>();
  SurfaceArrays a;
  a.positions = {vec3(0), vec3(1, 0, 0), vec3(0, 1, 0)};
  // With two joints allowed, only 0 and 1 are valid; 5 is out of range beside a good joint, and
  // 900 is the only joint its vertex leans on.
  a.bones = {glm::u16vec4(0, 5, 0, 0), glm::u16vec4(1, 0, 0, 0), glm::u16vec4(900, 0, 0, 0)};
  a.weights = {vec4(0.5f, 0.5f, 0, 0), vec4(1, 0, 0, 0), vec4(1, 0, 0, 0)};
  mesh->add_surface(a);
  auto safe = weights_within(mesh, 2);
  // The input mesh may be shared, so the repaired vertices come in a new mesh.
  REQUIRE(safe != mesh);
  const SurfaceArrays& s = safe->surface_arrays(0);
  // Joint 5 takes its half of the weight with it, and the half left on joint 0 is scaled back up
  // to 1.
  CHECK(s.weights[0] == vec4(1, 0, 0, 0));
  CHECK(s.bones[1] == glm::u16vec4(1, 0, 0, 0));
  // A vertex left with no valid joint has its index set to 0, so it still points inside the skin.
  CHECK(s.bones[2][0] == 0);
  // A mesh with nothing to repair comes back as the same pointer, without a copy.
  CHECK(weights_within(safe, 2) == safe);
}

TEST_CASE("morph weights start at the file's defaults and blend the mesh") {
  auto root = load(morph_square(0.5f));
  REQUIRE(root);
  auto* shape = root->find_child_as<MeshInstance3D>("shape");
  REQUIRE(shape);
  auto* morph = shape->find_child_as<MorphWeights>("MorphWeights");
  REQUIRE(morph);
  CHECK(morph->weight(0) == doctest::Approx(0.5f));
  CHECK(shape->mesh->surface_arrays(0).positions[0].x == doctest::Approx(0.0f));  // -1 + 0.5 * 2
  auto* player = root->find_child_as<ClipPlayer>("AnimationPlayer");
  REQUIRE(player);
  player->play("shift");
  player->seek(1.0f);
  morph->apply();
  // At full weight the corner goes from -1 to -1 + 1 * 2 = 1.
  CHECK(shape->mesh->surface_arrays(0).positions[0].x == doctest::Approx(1.0f));
  // The marker does not share the shaped copy.
  CHECK(root->find_child_as<MeshInstance3D>("marker")->mesh != shape->mesh);
}

TEST_CASE("material factors are linear; extensions set unlit and emissive strength") {
  Builder b = quantized_square();
  b.uses("KHR_materials_emissive_strength");
  // Linear 0.214041 is 0.5 in sRGB, which is how the engine keeps colours. Alpha is not a colour
  // and stays 0.5 unconverted. Replacing the whole material also drops the square's unlit
  // extension.
  b.doc["materials"][0] = {{"pbrMetallicRoughness", {{"baseColorFactor", {0.214041, 1.0, 0.0, 0.5}}, {"metallicFactor", 0.25}}},
                           {"emissiveFactor", {0.214041, 0, 0}},
                           {"extensions", {{"KHR_materials_emissive_strength", {{"emissiveStrength", 4.0}}}}}};
  auto root = load(b);
  REQUIRE(root);
  auto* mi = all_below<MeshInstance3D>(root.get()).at(0);
  auto mat = std::dynamic_pointer_cast<StandardMaterial>(mi->mesh->surface_material(0));
  REQUIRE(mat);
  CHECK(mat->albedo_color.r == doctest::Approx(0.5f).epsilon(1e-3));
  CHECK(mat->albedo_color.a == doctest::Approx(0.5f));
  CHECK(mat->emission.r == doctest::Approx(0.5f).epsilon(1e-3));
  CHECK(mat->emission_energy == doctest::Approx(4.0f));
  CHECK(mat->metallic == doctest::Approx(0.25f));
  CHECK_FALSE(mat->unshaded);
  auto unlit = load(quantized_square());
  auto um = std::dynamic_pointer_cast<StandardMaterial>(all_below<MeshInstance3D>(unlit.get()).at(0)->mesh->surface_material(0));
  CHECK(um->unshaded);
  // A primitive without a material takes glTF's default: white, metallic and rough.
  Builder bare = quantized_square();
  bare.doc["meshes"][0]["primitives"][0].erase("material");
  auto bare_root = load(bare);
  REQUIRE(bare_root);
  auto dm = std::dynamic_pointer_cast<StandardMaterial>(all_below<MeshInstance3D>(bare_root.get()).at(0)->mesh->surface_material(0));
  REQUIRE(dm);
  CHECK(dm->albedo_color.r == 1.0f);
  CHECK(dm->metallic == 1.0f);
  CHECK(dm->roughness == 1.0f);

  // Written and read back, the engine's sRGB colours come back as they were.
  auto scene = std::make_unique<Node3D>("scene");
  auto* q = scene->add<MeshInstance3D>(make_quad_mesh(vec2(1.0f)), nullptr);
  auto m = std::make_shared<StandardMaterial>();
  m->albedo_color = Color(0.3f, 0.6f, 0.9f, 1.0f);
  m->emission_enabled = true;
  m->emission = Color(0.2f, 0.4f, 0.8f, 1.0f);
  // glTF keeps emissiveFactor within 0 to 1, so an energy of 3 has to travel through the emissive
  // strength extension.
  m->emission_energy = 3.0f;
  q->mesh->set_surface_material(0, m);
  const std::string path = std::filesystem::temp_directory_path() / "vr_gltf_roundtrip.glb";
  REQUIRE(export_glb(*scene, {}, path));
  auto back = import_gltf_file(path);
  // The file goes before the checks, so a failed one does not leave it behind.
  std::filesystem::remove(path);
  REQUIRE(back);
  auto bm = std::dynamic_pointer_cast<StandardMaterial>(all_below<MeshInstance3D>(back.get()).at(0)->mesh->surface_material(0));
  REQUIRE(bm);
  CHECK(bm->albedo_color.g == doctest::Approx(0.6f).epsilon(1e-4));
  CHECK(bm->emission.b == doctest::Approx(0.8f).epsilon(1e-4));
  CHECK(bm->emission_energy == doctest::Approx(3.0f));
}

// Damaged copies of every hand-made model: bytes of the binary file overwritten, and
// numbers and members of the JSON changed. None may crash or read out of bounds (the
// sanitizer tree runs this too); each either loads or is refused.
TEST_CASE("thousands of damaged copies of each model load or are refused") {
  constexpr int COPIES = 1000;  // of each kind, for each model
  // A fixed seed gives the same damage on every run, so a failure can be repeated.
  std::mt19937 rng(21);
  // Keeps a second handle on stderr so that it can be put back once the loops are done.
  const int saved = dup(2);
  const int null = open("/dev/null", O_WRONLY);
  dup2(null, 2);  // thousands of refusals, one line each
  size_t loaded = 0, total = 0;
  auto import = [&](const std::string& bytes) {
    auto root = import_gltf_memory(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), "", "mutant");
    loaded += root != nullptr;
    ++total;
  };
  // Small indices, values at the edges of 8 and 16 bits, and the largest signed 32-bit number: the
  // places where counts, offsets and indices tend to go wrong.
  const int64_t interesting[] = {-1, 0, 1, 2, 3, 4, 5, 7, 127, 128, 255, 4096, 65535, 1 << 24, 2147483647};
  for (const auto& [name, model] : all_models()) {
    const std::string glb = model.glb(), gltf = model.gltf();
    for (const std::string* whole : {&glb, &gltf}) {
      CAPTURE(name);
      // The undamaged model must load in both forms; otherwise refusing its copies would prove
      // nothing.
      CHECK(import_gltf_memory(reinterpret_cast<const uint8_t*>(whole->data()), whole->size(), "", name));
    }
    for (int i = 0; i < COPIES; ++i) {
      std::string copy = glb;
      const int edits = 1 + static_cast<int>(rng() % 4);
      for (int e = 0; e < edits; ++e) copy[rng() % copy.size()] = static_cast<char>(rng());
      // About one copy in eight is also cut short, possibly to no bytes at all.
      if (rng() % 8 == 0) copy.resize(rng() % copy.size());
      import(copy);
    }
    // JSON edits: a number replaced, a member dropped or an array emptied.
    std::vector<Json*> numbers, containers;
    Json doc = model.doc;
    // Gathers pointers into the document it walks, parents before children. They hold only as long
    // as that document keeps its shape.
    std::function<void(Json&)> walk = [&](Json& j) {
      if (j.is_number()) numbers.push_back(&j);
      if (j.is_structured()) {
        containers.push_back(&j);
        for (auto& c : j) walk(c);
      }
    };
    walk(doc);
    for (int i = 0; i < COPIES; ++i) {
      Builder mutant = model;
      // Each mutant is a fresh copy of the model, so pointers gathered from an earlier one must be
      // dropped first.
      numbers.clear();
      containers.clear();
      walk(mutant.doc);
      // One to three edits for each copy.
      for (int e = 0; e < 1 + static_cast<int>(rng() % 3); ++e) {
        // About two edits in three replace a number; the rest, or all once no numbers are left,
        // remove something from a container.
        if (!numbers.empty() && rng() % 3 != 0) {
          Json& n = *numbers[rng() % numbers.size()];
          const int64_t v = interesting[rng() % std::size(interesting)];
          // A 3, for example, is written as 3, -3.5 or 3e30: a plain integer, a negative fraction,
          // or a size no integer type holds.
          n = rng() % 2 ? Json(v) : Json(rng() % 2 ? -static_cast<double>(v) - 0.5 : static_cast<double>(v) * 1e30);
        } else if (!containers.empty()) {
          Json& c = *containers[rng() % containers.size()];
          if (c.is_object() && !c.empty()) c.erase(std::next(c.begin(), static_cast<long>(rng() % c.size())).key());
          else if (c.is_array() && !c.empty()) c.erase(c.begin() + static_cast<long>(rng() % c.size()));
          // Erasing frees the removed values and may shift those after them, so the pointers are
          // gathered again before the next edit.
          numbers.clear();
          containers.clear();
          walk(mutant.doc);
        }
      }
      import(i % 2 ? mutant.glb() : mutant.gltf());
    }
  }
  // stderr comes back before the report and the last checks.
  dup2(saved, 2);
  close(saved);
  close(null);
  MESSAGE(total << " damaged copies, " << loaded << " loaded");
  // Each model gives COPIES byte edits and COPIES JSON edits; the undamaged loads do not go
  // through the counting lambda.
  CHECK(total == all_models().size() * COPIES * 2);
  // Some copies must still load, or the damage would only ever test the first refusal.
  CHECK(loaded > 0);
}
