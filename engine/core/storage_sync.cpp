#include "engine/core/storage_sync.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// The page's start-up script mounts the folder and defines the merging copy.
EM_JS(void, vr_page_sync_profile, (const char* path), {
  if (Module["syncProfile"]) Module["syncProfile"](UTF8ToString(path));
});
#endif

namespace vr {

void sync_persistent_storage([[maybe_unused]] const std::string& path) {
#ifdef __EMSCRIPTEN__
  vr_page_sync_profile(path.c_str());
#endif
}

}  // namespace vr
