#include "engine/core/data_packages.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace vr {

namespace {

#ifdef __EMSCRIPTEN__
// The page knows which package holds which file (its build list).
EM_JS(int, vr_page_data_ready, (const char* path, int want), {
  var ready = Module["dataReady"];
  return ready ? (ready(UTF8ToString(path), !!want) ? 1 : 0) : 1;
});

bool ask_page(const std::string& path, bool want) { return vr_page_data_ready(path.c_str(), want ? 1 : 0) != 0; }
#else
bool ask_page(const std::string&, bool) { return true; }
#endif

}  // namespace

bool data_ready(const std::string& path) { return ask_page(path, false); }
bool want_data(const std::string& path) { return ask_page(path, true); }

}  // namespace vr
