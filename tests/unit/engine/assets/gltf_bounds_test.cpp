// Files built to hurt the importer: each is refused with one line, without reading out
// of bounds, overflowing the stack or allocating what its size cannot justify.

#include <doctest/doctest.h>

#include <chrono>
#include <cstdio>

#include "engine/assets/gltf_import.h"
#include "tests/support/gltf_fixtures.h"
#include "tests/support/test_support.h"

using namespace vr;
namespace fx = vr_test::gltf;

namespace {

std::unique_ptr<Node3D> import_bytes(const std::string& b, const std::string& label) {
  return import_gltf_memory(reinterpret_cast<const uint8_t*>(b.data()), b.size(), "", label);
}

// Counts the node itself and everything below it, so a lone node gives 1. It recurses once per
// level, which the importer's depth limit keeps small.
size_t count_nodes(const Node* n) {
  size_t k = 1;
  for (const auto& c : n->children()) k += count_nodes(c.get());
  return k;
}

}  // namespace

TEST_CASE("hostile files are refused with one line") {
  // The reason is a fragment of the expected message, so each file must fail at the limit it was
  // built for and not at an earlier one. Several are small on disk and large only in use: a
  // million triangles drawn five times make 5 M against a limit of 4 M, though the mesh is stored
  // once.
  struct Case {
    std::string name;
    std::string file;
    const char* reason;
  } cases[] = {
      {"image view past its buffer", fx::image_view_past_buffer(), "buffer view 0 reaches past its buffer"},
      {"10 000-deep node chain", fx::node_chain(10000), "nodes nest deeper than 256 levels"},
      {"extras nested 100 000 deep", fx::deep_extras(100000), "the file nests deeper than 64 levels"},
      {"8 GiB accessor without a buffer view", fx::accessor_8gib(), "has no buffer view and is larger"},
      {"64 M vertices over 64 bytes", fx::vertices_64m(), "accessor 0 reaches past its buffer"},
      {"thirty-two meshes sharing a 4 MB accessor", fx::shared_accessor_many_meshes(), "more than 256 MB once decoded"},
      {"a 16000 x 16000 picture", fx::huge_image(), "more than 256 MB once decoded"},
      {"one node past the most a file may have", fx::node_tree(static_cast<int>(GltfLimits::NODES) + 1),
       "more than 16384 nodes"},
      {"a mesh drawn by 5000 nodes", fx::mesh_drawn_by(5000, 3), "draws more than 4096 surfaces"},
      {"a million triangles drawn five times", fx::mesh_drawn_by(5, 3u << 20), "draws more than 4 M triangles"},
  };
  for (const auto& c : cases) {
    CAPTURE(c.name);
    std::unique_ptr<Node3D> root;
    const auto t0 = std::chrono::steady_clock::now();
    // The tree is assigned inside the lambda but declared outside, so it can be checked after
    // stderr has been restored.
    const std::string said = vr_test::stderr_of([&] { root = import_bytes(c.file, "hostile"); });
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    // The time is reported only; no check depends on the machine's speed.
    MESSAGE(c.name << ": refused in " << ms << " ms");
    CHECK_FALSE(root);
    // Exactly one newline: a silent refusal fails here, and so does one that prints an error for
    // each node.
    CHECK(std::count(said.begin(), said.end(), '\n') == 1);
    CHECK(said.find(c.reason) != std::string::npos);
  }
}

TEST_CASE("deep and wide node trees within the limits load whole") {
  // These sit at or just under the limits the refused files cross. A chain of 257 nodes has 256
  // steps from first to last, which the limit of 256 levels still allows, and the widest case
  // holds exactly GltfLimits::NODES.
  struct Case {
    std::string name;
    std::string file;
    size_t nodes;
  } cases[] = {
      {"a 256-deep chain", fx::node_chain(257), 257},
      {"extras nested 60 deep", fx::deep_extras(60), 1},
      {"the most nodes a file may have, ten wide, all named alike", fx::node_tree(static_cast<int>(GltfLimits::NODES)),
       GltfLimits::NODES},
  };
  for (const auto& c : cases) {
    CAPTURE(c.name);
    auto root = import_bytes(c.file, "big");
    REQUIRE(root);
    CHECK(count_nodes(root.get()) == c.nodes + 1);  // plus the file's own root
  }
  // Siblings of one name get suffixes in order.
  auto root = import_bytes(fx::node_tree(12), "names");
  REQUIRE(root);
  const Node* top = root->children().front().get();
  // Ten children share the name "n", enough to reach a two-digit suffix.
  REQUIRE(top->children().size() == 10);
  // The first keeps the plain name and the child at index i gets i + 1, so index 9 becomes n_10.
  CHECK(top->children()[0]->name() == "n");
  CHECK(top->children()[1]->name() == "n_2");
  CHECK(top->children()[9]->name() == "n_10");
}
