// Shared imports: one read of a file, many trees over its meshes and materials.

#include <filesystem>
#include <list>
#include <mutex>
#include <string_view>

#include "engine/assets/gltf_build.h"
#include "engine/assets/gltf_import.h"
#include "engine/core/files.h"
#include "engine/core/log.h"

namespace vr {

namespace {

namespace fs = std::filesystem;

// One kept import. Path, hash and size together are its key; parsed and parts are what a further
// tree is built from.
struct SharedFile {
  std::string path;  // absolute
  uint64_t hash = 0;
  size_t size = 0;
  std::unique_ptr<gltf::ParsedFile> parsed;
  std::shared_ptr<gltf::SharedParts> parts;
};

struct SharedFiles {
  std::mutex lock;
  std::list<SharedFile> files;  // most recently used first
};

// A function-local static is built on the first call, and C++ makes that safe across threads.
SharedFiles& shared_files() {
  static SharedFiles files;
  return files;
}

}  // namespace

std::unique_ptr<Node3D> import_gltf_shared(const std::string& path, GltfSummary* summary) {
  GltfSummary local;
  GltfSummary& sum = summary ? *summary : local;
  std::string data;
  // The file is read on each call, even when its import is kept, since its bytes decide whether
  // the kept one still matches.
  if (!gltf::read_model_file(path, data, &sum)) return nullptr;
  std::error_code ec;
  // Made absolute and normalized so that different spellings, such as "a/../b.glb" and "b.glb",
  // find the same entry.
  const std::string where = fs::absolute(path, ec).lexically_normal().string();
  const uint64_t hash = std::hash<std::string_view>{}(data);
  const fs::path parent = fs::path(path).parent_path();
  // A bare file name has no parent, so "tree.glb" gives the folder "." and the label "tree".
  const std::string dir = parent.empty() ? std::string(".") : parent.string();
  const std::string label = fs::path(path).stem().string();

  SharedFiles& shared = shared_files();
  // Held through parsing and building, so two threads asking for the same new file do not both
  // parse it, and no entry is evicted while a tree is being built from it.
  std::lock_guard<std::mutex> hold(shared.lock);
  auto it = shared.files.begin();
  while (it != shared.files.end() && !(it->path == where && it->hash == hash && it->size == data.size())) ++it;
  if (it != shared.files.end()) {
    // Splicing relinks the entry at the front without copying it, which keeps the list in order of
    // use.
    shared.files.splice(shared.files.begin(), shared.files, it);
    SharedFile& f = shared.files.front();
    return gltf::build_gltf_scene(*f.parsed, *f.parts, label, sum);
  }
  SharedFile f;
  f.parsed = gltf::parse_gltf(reinterpret_cast<const uint8_t*>(data.data()), data.size(), dir, label, sum);
  if (!f.parsed) return nullptr;
  f.parts = gltf::new_shared_parts(*f.parsed);
  std::unique_ptr<Node3D> root = gltf::build_gltf_scene(*f.parsed, *f.parts, label, sum);
  // Both failure returns come before the list is touched, so a failed import leaves an older entry
  // for this path in place.
  if (!root) return nullptr;
  // The shared parts hold what the file gave; later trees take it from there.
  gltf::drop_file_data(*f.parsed);
  f.path = where;
  f.hash = hash;
  f.size = data.size();
  // A changed file replaces what was kept of it.
  shared.files.remove_if([&](const SharedFile& old) { return old.path == where; });
  // The newest entry goes to the front, so trimming from the back drops the one unused for
  // longest.
  shared.files.push_front(std::move(f));
  while (shared.files.size() > SHARED_FILES) shared.files.pop_back();
  return root;
}

size_t shared_gltf_count() {
  SharedFiles& shared = shared_files();
  std::lock_guard<std::mutex> hold(shared.lock);
  return shared.files.size();
}

void forget_shared_gltf() {
  SharedFiles& shared = shared_files();
  std::lock_guard<std::mutex> hold(shared.lock);
  shared.files.clear();
}

}  // namespace vr
