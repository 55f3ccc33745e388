// The files a model is read from: only regular files, external ones only inside the
// model's folder, and nothing read or built that the file's size cannot justify.

#include <doctest/doctest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/assets/gltf_import.h"
#include "engine/render/material.h"
#include "engine/render/visual_instance.h"
#include "tests/support/gltf_builder.h"
#include "tests/support/gltf_fixtures.h"
#include "tests/support/gltf_models.h"
#include "tests/support/test_support.h"

using namespace vr;
namespace fs = std::filesystem;
namespace fx = vr_test::gltf;

namespace {

// The temporary stream closes at the end of the statement, so the data is on file before anyone
// opens it.
void write_raw(const std::string& path, const std::string& data) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << data;
}

// Each refusal ends in one newline, so this counts the messages printed.
size_t lines_in(const std::string& text) { return static_cast<size_t>(std::count(text.begin(), text.end(), '\n')); }

// A file of `bytes` that holds `head` and then nothing: no disk is spent on the rest.
void write_sparse(const std::string& path, const std::string& head, size_t bytes) {
  write_raw(path, head);
  // Growing a file with truncate leaves a hole that reads as zeros, while the reported size is the
  // full one.
  REQUIRE(truncate(path.c_str(), static_cast<off_t>(bytes)) == 0);
}

}  // namespace

TEST_CASE("anything but a regular file as a model, its buffer or its picture is refused at once") {
  // Holds a good buffer outside any model's folder, as the target for the links among the special
  // files. With good contents, only the kind of path can be the reason for a refusal.
  const std::string outside = vr_test::make_temp_dir("gltf_outside");
  const fx::Builder square = fx::quantized_square();
  write_raw(outside + "/data.bin", square.bin);
  alarm(20);  // a pipe read would wait for a writer: a hang ends the test
  // The first pass puts the special file in the model's own place; the second writes a normal
  // model and makes its buffer the special file.
  for (const bool as_model : {true, false}) {
    for (const vr_test::SpecialFile& k : vr_test::special_files(outside + "/data.bin")) {
      CAPTURE(k.name);
      CAPTURE(as_model);
      const std::string dir = vr_test::make_temp_dir("gltf_special");
      const std::string model = dir + "/model.gltf";
      if (!as_model) write_raw(model, square.gltf("data.bin"));
      REQUIRE(k.make(as_model ? model : dir + "/data.bin"));
      std::unique_ptr<Node3D> root;
      const std::string said = vr_test::stderr_of([&] { root = import_gltf_file(model); });
      CHECK_FALSE(root);
      CHECK(lines_in(said) == 1);
      // The folder rule concerns files a model refers to, so its message is expected only when the
      // link stands in for the buffer.
      if (!as_model && k.name == "a link out of the folder")
        CHECK_MESSAGE(said.find("outside the model's folder") != std::string::npos, said);
      fs::remove_all(dir);
    }
  }
  // Cancels the timer, which would otherwise end the program during a later test.
  alarm(0);
  // A picture at such a path: the model loads, drawn without it, and says so once.
  fx::Builder textured;
  // The picture is named by a relative path, so each run can put a different kind of file there
  // while the model stays the same.
  textured.push("images", fx::Json::object({{"uri", "tex.png"}}));
  fx::Json material_json;
  material_json["pbrMetallicRoughness"]["baseColorTexture"]["index"] = textured.texture(0);
  const int material = textured.material(material_json);
  textured.node({{"name", "quad"}, {"mesh", textured.mesh({fx::square_primitive(textured, material)})}});
  textured.scene({0});
  write_raw(outside + "/tex.png", fx::png_bytes(fx::picture(2, 2, [](int, int) { return 0xff0000ffu; })));
  alarm(20);
  // Makes a fresh folder with the model and whatever make puts at the picture's path, imports it,
  // and tells whether the material got a texture. The model itself must load every time; what was
  // printed comes back through said.
  auto picture_of = [&](const std::function<bool(const std::string& path)>& make, std::string& said) {
    const std::string dir = vr_test::make_temp_dir("gltf_special");
    write_raw(dir + "/model.gltf", textured.gltf());
    REQUIRE(make(dir + "/tex.png"));
    std::unique_ptr<Node3D> root;
    said = vr_test::stderr_of([&] { root = import_gltf_file(dir + "/model.gltf"); });
    fs::remove_all(dir);
    REQUIRE(root);
    auto* quad = root->find_child_as<MeshInstance3D>("quad");
    REQUIRE(quad);
    auto mat = std::dynamic_pointer_cast<StandardMaterial>(quad->mesh->surface_material(0));
    REQUIRE(mat);
    return mat->albedo_texture != nullptr;
  };
  for (const vr_test::SpecialFile& k : vr_test::special_files(outside + "/tex.png")) {
    CAPTURE(k.name);
    std::string said;
    CHECK_FALSE(picture_of(k.make, said));
    CHECK_MESSAGE(lines_in(said) == 1, said);
  }
  alarm(0);
  std::string said;
  // An ordinary copy of the same picture gives a texture, so the ones missing above come from the
  // kind of file and not from the model or the picture.
  CHECK(picture_of([&](const std::string& path) { return fs::copy_file(outside + "/tex.png", path); }, said));
  // The same buffer inside the folder loads.
  const std::string dir = vr_test::make_temp_dir("gltf_special");
  write_raw(dir + "/model.gltf", square.gltf("data.bin"));
  write_raw(dir + "/data.bin", square.bin);
  CHECK(import_gltf_file(dir + "/model.gltf"));
  fs::remove_all(dir);
  fs::remove_all(outside);
}

TEST_CASE("files built to cost far more than their size are refused within a few times it") {
  const std::string head = R"({"asset":{"version":"2.0"},)";
  // Repeats a unit for as long as the closing text still fits within the wanted size. The last
  // comma is dropped, since JSON does not allow one before a closing bracket.
  auto repeated = [&](const std::string& before, const std::string& unit, size_t bytes, const std::string& after) {
    std::string s = head + before;
    s.reserve(bytes + after.size());
    while (s.size() + unit.size() + after.size() <= bytes) s += unit;
    if (s.back() == ',') s.pop_back();
    return s + after;
  };
  struct Case {
    std::string name;
    std::function<void(const std::string& dir)> write;  // writes dir/model.gltf and any file beside it
    const char* reason;
    // Sets the memory allowed below: a model refused by its size alone must not cost memory in
    // proportion to it.
    bool read;  // whether the model file is read at all
  } cases[] = {
      {"a 1.4 GB file with a data URI",
       [&](const std::string& d) {
         write_sparse(d + "/model.gltf", head + R"("buffers":[{"byteLength":1000000000,"uri":"data:application/octet-stream;base64,)",
                      size_t{1430} << 20);
       },
       "larger than 256 MB", false},
      {"a 1 GiB external file declared as 44 bytes",
       [&](const std::string& d) {
         // The model file is tiny and the cost lies in the file beside it, whose real size of 1
         // GiB contradicts the 44 bytes declared.
         write_raw(d + "/model.gltf", head + R"("buffers":[{"byteLength":44,"uri":"big.bin"}]})");
         write_sparse(d + "/big.bin", "", size_t{1} << 30);
       },
       "larger than its declared 44 bytes", true},
      {"33 M empty arrays at depth 2",
       [&](const std::string& d) { write_raw(d + "/model.gltf", repeated(R"("padding":[)", "[],", 100u << 20, "]}")); },
       "reading the file would take more than", true},
      {"a million nodes", [&](const std::string& d) { write_raw(d + "/model.gltf", repeated(R"("nodes":[)", "{},", 21u << 20, "]}")); },
       "more than 16384 nodes", true},
  };
  for (const Case& c : cases) {
    CAPTURE(c.name);
    const std::string dir = vr_test::make_temp_dir("gltf_costly");
    c.write(dir);
    // Only the model file counts here, so the 1 GiB buffer beside a tiny model does not raise that
    // case's allowance.
    const size_t file_bytes = static_cast<size_t>(fs::file_size(dir + "/model.gltf"));
    // The peak is reset after the input has been written, so the memory used to build it does not
    // count, and before the baseline is read, so the difference belongs to the import.
    vr_test::reset_peak_memory();
    const size_t before = vr_test::peak_memory_bytes();
    const auto t0 = std::chrono::steady_clock::now();
    std::unique_ptr<Node3D> root;
    const std::string said = vr_test::stderr_of([&] { root = import_gltf_file(dir + "/model.gltf"); });
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    const size_t peak = vr_test::peak_memory_bytes() - before;
    MESSAGE(c.name << ": refused in " << ms << " ms, peak " << (peak >> 20) << " MB more for a " << (file_bytes >> 20)
                   << " MB file");
    CHECK_FALSE(root);
    CHECK(lines_in(said) == 1);
    CHECK_MESSAGE(said.find(c.reason) != std::string::npos, said);
    // A file that is read may cost four times its size plus 64 MB: 464 MB for the 100 MB one. One
    // refused unread gets the 64 MB alone. AddressSanitizer adds memory of its own, so the bound
    // is not checked there.
    if (!vr_test::ADDRESS_SANITIZER) CHECK(peak <= (c.read ? 4 * file_bytes : 0) + (size_t{64} << 20));
    fs::remove_all(dir);
  }
}
