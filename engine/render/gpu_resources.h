#pragma once
// GpuResources: what one GL context holds for everything drawn into it, shared by the
// 3D renderer (which owns it) and the 2D canvas: the textures' GPU copies, the shader
// files programs are built from, and the list destroyed resources report to.

#include <memory>

#include "engine/render/gl_texture_cache.h"
#include "engine/render/resource.h"
#include "engine/render/shader_file.h"

namespace vr {

class GpuResources {
 public:
  GpuResources() : released_(std::make_shared<ReleasedIds>()), textures_(released_) {}
  GpuResources(const GpuResources&) = delete;
  GpuResources& operator=(const GpuResources&) = delete;

  gl::TextureCache& textures() { return textures_; }
  ShaderFiles& shader_files() { return shader_files_; }
  // Ids of resources with GPU copies here that have been destroyed; the renderer frees
  // their copies and empties it each frame.
  const ReleasedIdsPtr& released() const { return released_; }

 private:
  ReleasedIdsPtr released_;  // first: the caches below hand it to what they upload
  gl::TextureCache textures_;
  ShaderFiles shader_files_;
};

}  // namespace vr
