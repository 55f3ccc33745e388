/*
 * Ties an off-screen view to the shared texture that shows it: the view holds the size and copies
 * it into the texture when built and on each resize.
 */
#include "engine/render/sub_viewport.h"

namespace vr {

SubViewport::SubViewport(std::string name) : Node(std::move(name)), texture_(std::make_shared<Texture>()) {
  kind_ = NodeKind::SubViewport;
  texture_->kind_ = TextureKind::RenderTarget;
  texture_->viewport_ = this;
  texture_->rt_width_ = width_;
  texture_->rt_height_ = height_;
  texture_->repeat = false;
  texture_->mipmaps = false;
}

// Others may still hold the shared texture, so its back pointer must not outlive the view.
SubViewport::~SubViewport() { texture_->viewport_ = nullptr; }

void SubViewport::set_size(int w, int h) {
  width_ = std::max(1, w);
  height_ = std::max(1, h);
  texture_->rt_width_ = width_;
  texture_->rt_height_ = height_;
  texture_->changed();
}

}  // namespace vr
