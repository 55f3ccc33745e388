#pragma once
// Resource: a CPU-side object the renderer may mirror on the GPU (mesh, texture,
// material, multimesh, environment). Shared through std::shared_ptr; identity is the
// object itself. The renderer uploads lazily, keyed by id() and version(), and frees
// the GPU copy once the resource is gone.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vr {

// Ids of GPU-resident resources destroyed since the owner of their GPU copies last
// freed them. Every resource given a copy holds the list it reports to, so the list
// outlives the last of them whatever the order things go in at exit.
using ReleasedIds = std::vector<uint64_t>;
using ReleasedIdsPtr = std::shared_ptr<ReleasedIds>;

class Resource {
 public:
  Resource();
  virtual ~Resource();
  Resource(const Resource&) = delete;
  Resource& operator=(const Resource&) = delete;

  uint64_t id() const { return id_; }
  // Bumped by every change the GPU copy must follow.
  uint32_t version() const { return version_; }
  void changed() { ++version_; }

  std::string name;

  // Set by a GPU cache once a copy exists: the resource's id goes to `owner` when the
  // resource is destroyed. A resource reports to the owner that marked it last.
  void mark_gpu_resident(const ReleasedIdsPtr& owner) const;

  // Where the renderer keeps this resource's GPU copy: a slot in one of its caches,
  // tagged with that cache, so a draw finds its buffers without a look-up.
  struct GpuSlot {
    uint32_t cache = 0;  // 0: none yet
    uint32_t index = 0;
  };
  GpuSlot& gpu_slot() const { return gpu_slot_; }

 private:
  uint64_t id_;
  uint32_t version_ = 1;
  mutable ReleasedIdsPtr release_to_;
  mutable GpuSlot gpu_slot_;
};

// A number no cache has had before: what GPU slots and resolved bindings are tagged
// with, so a tag left by a cache that has gone never matches a new one.
uint32_t next_cache_serial();

}  // namespace vr
