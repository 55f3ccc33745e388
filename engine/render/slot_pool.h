#pragma once

#include <cstdint>
#include <vector>

namespace vr::gl {

// A fresh slot for a resource new to a GPU cache: a freed one if any, else a new one at
// the end. The slot is reset; its index is what the resource carries as its GPU slot.
template <typename Slot>
uint32_t take_slot(std::vector<Slot>& slots, std::vector<uint32_t>& free) {
  uint32_t index;
  if (free.empty()) {
    index = static_cast<uint32_t>(slots.size());
    slots.emplace_back();
  } else {
    index = free.back();
    free.pop_back();
  }
  slots[index] = Slot();
  return index;
}

}  // namespace vr::gl
