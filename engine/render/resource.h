#pragma once
// Resource: a CPU-side object the renderer may mirror on the GPU (mesh, texture,
// material, multimesh, environment). Shared through std::shared_ptr; identity is the
// object itself. The renderer uploads lazily, keyed by id() and version(), and frees
// the GPU copy once the resource is gone.

#include <cstdint>
#include <string>
#include <vector>

namespace vr {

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

  // Set by the renderer once a GPU copy exists.
  void mark_gpu_resident() const { gpu_resident_ = true; }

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
  mutable bool gpu_resident_ = false;
  mutable GpuSlot gpu_slot_;
};

// Ids of GPU-resident resources destroyed since the last call; the renderer drains it.
std::vector<uint64_t>& released_resource_ids();

}  // namespace vr
