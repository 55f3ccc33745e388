// Writes the fuzzers' starting corpora: real saves, models and replays as the game makes
// them, plus the hostile files the importer must refuse.
//   make_seeds <save corpus folder> <glTF corpus folder> <replay corpus folder>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/gltf_export.h"
#include "engine/render/skeleton.h"
#include "engine/render/visual_instance.h"
#include "game/data/game_data.h"
#include "game/run/replay.h"
#include "game/run/share_code.h"
#include "tests/support/gltf_fixtures.h"
#include "tests/support/gltf_models.h"

namespace fs = std::filesystem;
namespace fx = vr_test::gltf;

namespace {

// Binary mode keeps the bytes exactly as given, with no newline translation, and truncation lets a
// rerun replace older seeds. The temporary stream flushes and closes at the end of the statement.
void put(const fs::path& dir, const std::string& name, const std::string& bytes) {
  std::ofstream(dir / name, std::ios::binary | std::ios::trunc) << bytes;
}

// Two profiles go through the game's own save code, one at its defaults and one with every kind of
// entry filled in. The other two are written by hand, since a real profile would not produce them.
void save_seeds(const fs::path& dir) {
  game::GameData fresh;
  put(dir, "fresh.json", vr::dump_json(fresh.save_object()));
  game::GameData busy;
  busy.gold = 123456;
  busy.diamonds = 42;
  busy.runs = 77;
  busy.best_score = 9001;
  busy.owned["trains:red"] = true;
  busy.owned["characters:lina"] = true;
  busy.chests.set("rare", 3);
  busy.equipped.set("train", "red");
  busy.missions.set("run500", game::MissionState{730, true, true});
  busy.missions.set("jump20", game::MissionState{12, false, false});
  put(dir, "busy.json", vr::dump_json(busy.save_object()));
  // Numbers that do not fit a signed 64-bit whole number: 1e300 is far too large,
  // 18446744073709551615 is 2^64 - 1, and -0.5 and 2.5 have fractions.
  put(dir, "odd_numbers.json", R"({"gold":1e300,"diamonds":-0.5,"runs":18446744073709551615,"missions":{"a":{"progress":2.5}}})");
  // Keys repeat at two levels, "x" inside one object and "missions" at the top, so the save
  // fuzzer's two readers must settle duplicates the same way.
  put(dir, "repeated_keys.json", R"({"missions":{"x":{"done":true},"x":{"progress":3}},"missions":{"y":{}}})");
}

// Replays as a run writes them: one left at the gate, one played a while and left (also
// as a shared run's code), one with a board and a pause.
void replay_seeds(const fs::path& dir) {
  game::Replay r;
  r.seed = 12345;
  r.map = "station_dusk";
  // Encoded before any command or step is set, so this seed is a replay with an empty command
  // list.
  put(dir, "gate.vrp", game::encode_replay(r));
  // Commands stay in step order and none lies past the step count set below (181 against 240),
  // which the replay fuzzer demands of whatever decodes.
  r.commands = {{0, game::Command::Start}, {40, game::Command::Left}, {95, game::Command::Jump},
                {180, game::Command::Roll}, {181, game::Command::Right}};
  r.steps = 240;
  put(dir, "played.vrp", game::encode_replay(r));
  put(dir, "played.share", game::encode_share(r, 240));
  // The same object is reused: seed and map carry over, while commands and steps are replaced.
  r.board = "wood";
  // Pause and Resume share step 60; equal steps are allowed, only going backwards is not.
  r.commands = {{0, game::Command::Board}, {60, game::Command::Pause}, {60, game::Command::Resume},
                {120, game::Command::Jump}};
  r.steps = 200;
  put(dir, "board.vrp", game::encode_replay(r));
}

// A small skinned, textured model as the game's exporter writes it.
std::string exported_model() {
  vr::Node3D root("Model");
  auto* skel = root.add<vr::Skeleton3D>("Skeleton3D");
  // The hip has no parent (-1) and must be added first, because the knee names it by index 0.
  skel->add_bone("hip", -1, glm::translate(vr::mat4(1.0f), vr::vec3(0, 1, 0)));
  skel->add_bone("knee", 0, glm::translate(vr::mat4(1.0f), vr::vec3(0, -0.5f, 0)));
  vr::SurfaceArrays a;
  // The index gives the corner: i % 2 is x and i / 2 is y, so i = 3 lands on (1, 1). Each vertex
  // is shared half and half by bones 0 and 1, with weights that sum to 1.
  for (int i = 0; i < 4; ++i) {
    a.positions.push_back(vr::vec3(static_cast<float>(i % 2), static_cast<float>(i / 2), 0));
    a.normals.push_back(vr::vec3(0, 0, 1));
    a.uvs.push_back(vr::vec2(static_cast<float>(i % 2), static_cast<float>(i / 2)));
    a.bones.push_back(glm::u16vec4(0, 1, 0, 0));
    a.weights.push_back(vr::vec4(0.5f, 0.5f, 0, 0));
  }
  // Both triangles run counter-clockwise seen from +Z, matching the normals.
  a.indices = {0, 1, 3, 0, 3, 2};
  auto mat = std::make_shared<vr::StandardMaterial>();
  mat->albedo_texture = vr::Texture::from_image(vr::Image(2, 2, vr::Color(1, 0, 0, 1)));
  auto mesh = std::make_shared<vr::Mesh>();
  mesh->add_surface(std::move(a), mat);
  auto* mi = skel->add<vr::MeshInstance3D>("Body");
  mi->mesh = mesh;
  mi->skeleton = skel;
  mi->skin = std::make_shared<vr::Skin>();
  // Each bind is the inverse of the bone's rest pose, so the skin leaves the mesh undeformed until
  // a bone moves. Both bones must exist by now.
  for (int b = 0; b < 2; ++b) mi->skin->add_bind(b, glm::inverse(skel->bone_global_pose(b)), skel->bone_name(b));
  auto clip = std::make_shared<vr::Clip>();
  clip->name = "wave";
  clip->length = 1.0f;
  vr::Track t;
  t.type = vr::TrackType::Position3D;
  // The part after the colon picks the bone, so only the knee is animated.
  t.path = "Skeleton3D:knee";
  t.times = {0.0f, 1.0f};
  t.values = {vr::vec4(0), vr::vec4(0, 1, 0, 0)};
  clip->tracks.push_back(t);
  return vr::export_glb_bytes(root, {clip});
}

void gltf_seeds(const fs::path& dir) {
  put(dir, "exported.glb", exported_model());
  put(dir, "image_view_past_buffer.glb", fx::image_view_past_buffer());
  put(dir, "chain_300.gltf", fx::node_chain(300));
  put(dir, "tree_200.gltf", fx::node_tree(200));
  put(dir, "extras_70.gltf", fx::deep_extras(70));
  put(dir, "accessor_8gib.glb", fx::accessor_8gib());
  put(dir, "vertices_64m.glb", fx::vertices_64m());
  put(dir, "huge_image.glb", fx::huge_image());
  // The hand-made models of the viewer's tests: skins, morphs, extensions, textures.
  for (const auto& [name, model] : fx::all_models()) {
    // The bound name is const, so the spaces are replaced in a copy.
    std::string file = name;
    for (char& c : file)
      if (c == ' ') c = '_';
    // Each model is stored in both containers, so the binary and the JSON reader both start from
    // valid input.
    put(dir, file + ".glb", model.glb());
    put(dir, file + ".gltf", model.gltf());
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Three folders plus the program's own name.
  if (argc != 4) {
    std::fprintf(stderr, "usage: make_seeds <save corpus> <glTF corpus> <replay corpus>\n");
    return 2;
  }
  const fs::path saves(argv[1]), models(argv[2]), replays(argv[3]);
  // Opening a file does not create its folder, so all three must exist before the first seed is
  // written. Folders that already exist are fine.
  fs::create_directories(saves);
  fs::create_directories(models);
  fs::create_directories(replays);
  save_seeds(saves);
  gltf_seeds(models);
  replay_seeds(replays);
  return 0;
}
