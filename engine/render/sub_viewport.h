#pragma once
// SubViewport: an off-screen view with its own world — its children — its own camera
// and environment, drawn every frame into a texture the 2D layer can show.

#include <memory>

#include "engine/render/texture.h"
#include "engine/scene/node.h"

namespace vr {

class SubViewport : public Node {
 public:
  explicit SubViewport(std::string name = "SubViewport");
  ~SubViewport() override;

  void set_size(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }

  bool transparent_background = false;
  int msaa = 4;
  // False: a still picture, drawn again only when something it shows changes (the
  // renderer compares a digest of its draw list, which costs far less than drawing).
  bool update_every_frame = true;

  // The view's output; stays valid (and keeps its identity) for the view's life.
  const TexturePtr& texture() const { return texture_; }

 private:
  int width_ = 512, height_ = 512;
  TexturePtr texture_;
};

}  // namespace vr
