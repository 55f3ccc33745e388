#include "engine/core/storage_sync.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace vr {

void sync_persistent_storage() {
#ifdef __EMSCRIPTEN__
  // The page's start-up script mounts the folder and defines the merging copy.
  EM_ASM({
    if (Module["syncProfile"]) Module["syncProfile"]();
  });
#endif
}

}  // namespace vr
