#include "engine/render/resource.h"

namespace vr {

static uint64_t next_resource_id = 1;

Resource::Resource() : id_(next_resource_id++) {}

Resource::~Resource() {
  if (gpu_resident_) released_resource_ids().push_back(id_);
}

std::vector<uint64_t>& released_resource_ids() {
  static std::vector<uint64_t> ids;
  return ids;
}

}  // namespace vr
