// Copies the shader programs kept beside the generators (the procedural ballast) into
// assets/shaders/.

#include <fstream>
#include <sstream>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "tools/assetgen/generator.h"

#ifndef VR_ASSETGEN_DIR
#error "VR_ASSETGEN_DIR names the folder of the generators' sources"
#endif

namespace {

bool copy_shaders(const std::string& out) {
  const std::string dir = out + "shaders/";
  if (!vr::make_dirs(dir)) return false;
  // The source folder is fixed when the tool is compiled, so the shader is read from that source
  // tree at run time, wherever out points.
  const std::string src = std::string(VR_ASSETGEN_DIR) + "/shaders/ballast.glsl";
  auto text = vr::read_file(src);
  if (!text) {
    vr::log_warn("assetgen: cannot read " + src);
    return false;
  }
  // A failed write makes the generator fail too, just as a missing source does.
  return vr::write_file_atomic(dir + "ballast.glsl", *text);
}

}  // namespace

ASSET_GENERATOR(textures_shaders, copy_shaders);
