/*
 * Hands out the VR_VERSION macro's text through a function call.
 */
#include "engine/version.h"

namespace vr {

const char* engine_version() { return VR_VERSION; }

}  // namespace vr
