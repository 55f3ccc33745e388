/*
 * Numbers resources and caches from two counters, and reports a marked resource's id when it is
 * destroyed.
 */
#include "engine/render/resource.h"

namespace vr {

static uint64_t next_resource_id = 1;
static uint32_t next_serial = 0;

Resource::Resource() : id_(next_resource_id++) {}

Resource::~Resource() {
  if (release_to_) release_to_->push_back(id_);
}

void Resource::mark_gpu_resident(const ReleasedIdsPtr& owner) const {
  if (release_to_ != owner) release_to_ = owner;
}

// Incremented before use, so 0 stays free to mean none.
uint32_t next_cache_serial() { return ++next_serial; }

}  // namespace vr
