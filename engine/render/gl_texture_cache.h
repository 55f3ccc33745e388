#pragma once
// GPU copies of textures, shared by the 3D renderer and the 2D layer. Needs a current
// GL context; everything here runs on the render thread.

#include <cstdint>
#include <vector>

namespace vr {
class Texture;
}

namespace vr::gl {

// The GL name of a texture's GPU copy. An image texture is uploaded on first use
// (RGBA8 with a mip chain when Texture::mipmaps, repeat or clamp per Texture::repeat,
// anisotropic filtering where the GPU has it) and re-uploaded when its version changes.
// A render target gives the view's resolved colour texture (straight alpha, sRGB
// encoded); before the view's first draw it gives a 1x1 transparent texture.
// An empty image gives a 1x1 white texture.
unsigned texture_id(const Texture& texture);

// Texture units beyond this many anisotropy samples are not asked for.
float max_anisotropy();

// Drops the GPU copies of these resource ids (the renderer drains released ids).
void release_textures(const std::vector<uint64_t>& ids);

// Used by the renderer: the colour texture a render target shows.
void set_render_target_texture(const Texture& texture, unsigned gl_texture);

// Frees every GPU copy (the context is about to go).
void clear_texture_cache();

}  // namespace vr::gl
