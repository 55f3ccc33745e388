#include "engine/render/resource.h"

namespace vr {

static uint64_t next_resource_id = 1;

Resource::Resource() : id_(next_resource_id++) {}

Resource::~Resource() {
  if (gpu_resident_) released_resource_ids().push_back(id_);
}

std::vector<uint64_t>& released_resource_ids() {
  // Never destroyed: program-wide caches free their textures and meshes during exit,
  // after function-local statics like this list would already be gone.
  static auto* ids = new std::vector<uint64_t>();
  return *ids;
}

}  // namespace vr
