#pragma once

namespace vr {

// The project version, as set in the top-level CMakeLists.txt.
const char* engine_version();

}  // namespace vr
