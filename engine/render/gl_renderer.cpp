#include <epoxy/gl.h>

#include "engine/render/gl_texture_cache.h"
#include "engine/render/renderer.h"
#include "engine/render/resource.h"

namespace vr {

struct Renderer::Impl {
  RenderStats stats;
  bool ready = false;
};

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}
Renderer::~Renderer() = default;

bool Renderer::init() {
  impl_->ready = true;
  return true;
}
bool Renderer::ready() const { return impl_->ready; }
const RenderStats& Renderer::stats() const { return impl_->stats; }

void Renderer::render(Node* /*root*/, int width, int height) {
  gl::release_textures(released_resource_ids());
  released_resource_ids().clear();
  impl_->stats = RenderStats();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  glClearColor(clear_color.r, clear_color.g, clear_color.b, clear_color.a);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

bool Renderer::save_viewport_png(const SubViewport&, const std::string&) { return false; }

void Renderer::shutdown() { gl::clear_texture_cache(); }

}  // namespace vr
