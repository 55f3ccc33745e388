/*
 * Turns a parsed tinygltf model's materials, textures and samplers into engine objects on demand.
 * A material request builds the StandardMaterial from the factors and extensions, pulls each
 * picture in through the texture cache, then works out which coordinate set each texture reads and
 * with what transform. That last result is kept per material index and read back separately, so
 * the material has to be asked for first. Results are cached by index, and whatever cannot be
 * honoured becomes a line in the caller's warning list while the material is still returned.
 */
#include "engine/assets/gltf_material.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>

#include "engine/assets/gltf_precheck.h"
#include "engine/core/files.h"
#include "engine/core/image_io.h"
#include "engine/render/color_math.h"

namespace vr::gltf {

namespace {

// glTF colour factors are linear; the engine's material colours are sRGB-encoded.
Color encoded(const std::vector<double>& f, float alpha = 1.0f) {
  // Reads the first three elements unchecked, so callers test the vector's size first. Clamping
  // comes before the encoding; alpha is not a colour and stays linear.
  auto ch = [&](size_t i) { return linear_to_srgb(std::clamp(static_cast<float>(f[i]), 0.0f, 1.0f)); };
  return Color(ch(0), ch(1), ch(2), f.size() > 3 ? std::clamp(static_cast<float>(f[3]), 0.0f, 1.0f) : alpha);
}

// A value that is not an object counts as absent. The pointer leads into the model and lives as
// long as it does.
const tinygltf::Value* extension(const tinygltf::ExtensionMap& ext, const char* name) {
  auto it = ext.find(name);
  return it == ext.end() || !it->second.IsObject() ? nullptr : &it->second;
}

double number(const tinygltf::Value& v, const char* key, double fallback) {
  if (!v.Has(key) || !v.Get(key).IsNumber()) return fallback;
  const double d = v.Get(key).GetNumberAsDouble();
  return std::isfinite(d) ? d : fallback;
}

vec2 pair(const tinygltf::Value& v, const char* key, vec2 fallback) {
  if (!v.Has(key)) return fallback;
  const tinygltf::Value& a = v.Get(key);
  if (!a.IsArray() || a.ArrayLen() != 2 || !a.Get(0).IsNumber() || !a.Get(1).IsNumber()) return fallback;
  vec2 out(static_cast<float>(a.Get(0).GetNumberAsDouble()), static_cast<float>(a.Get(1).GetNumberAsDouble()));
  // Testing the sum checks both halves at once: an infinity or NaN in either, or opposite
  // infinities, makes it non-finite.
  return std::isfinite(out.x + out.y) ? out : fallback;
}

// KHR_texture_transform as a matrix on texture coordinates: offset, then rotation,
// then scale, applied right to left.
bool texture_transform(const tinygltf::ExtensionMap& ext, mat3& out) {
  // Without the extension, out stays untouched and the result is false. The extension's texCoord
  // is left to the caller.
  const tinygltf::Value* t = extension(ext, "KHR_texture_transform");
  if (!t) return false;
  const vec2 offset = pair(*t, "offset", vec2(0.0f)), scale = pair(*t, "scale", vec2(1.0f));
  const float r = static_cast<float>(number(*t, "rotation", 0.0));
  // With offset (0.5, 0), no rotation and scale (2, 2), u = 0.25 becomes 2 * 0.25 + 0.5 = 1.0.
  const float c = std::cos(r), s = std::sin(r);
  // Columns: u' = c*sx*u + s*sy*v + ox, v' = -s*sx*u + c*sy*v + oy.
  out = mat3(vec3(c * scale.x, -s * scale.x, 0.0f), vec3(s * scale.y, c * scale.y, 0.0f), vec3(offset, 1.0f));
  return true;
}

TextureWrap wrap_of(int gl_wrap) {
  return gl_wrap == TINYGLTF_TEXTURE_WRAP_CLAMP_TO_EDGE     ? TextureWrap::Clamp
         : gl_wrap == TINYGLTF_TEXTURE_WRAP_MIRRORED_REPEAT ? TextureWrap::Mirror
                                                            : TextureWrap::Repeat;
}

}  // namespace

// Gives null for an index out of range or a picture that cannot be used.
TexturePtr MaterialReader::_texture(int index) {
  if (index < 0 || index >= static_cast<int>(m_.textures.size())) return nullptr;
  auto it = textures_.find(index);
  if (it != textures_.end()) return it->second;
  TexturePtr tex;
  const auto& gt = m_.textures[static_cast<size_t>(index)];
  if (gt.source >= 0 && gt.source < static_cast<int>(m_.images.size())) {
    const auto& gi = m_.images[static_cast<size_t>(gt.source)];
    // Pictures held in a buffer view have an empty URI and inline ones start with "data:"; neither
    // has a file name to show or look up.
    const bool external = !gi.uri.empty() && gi.uri.rfind("data:", 0) != 0;
    const std::string name = external ? gi.uri : (gi.name.empty() ? gt.name : gi.name);
    // Accepts four 8-bit channels whose byte count matches the size, so a 2 x 2 picture needs
    // exactly 16 bytes. The product is taken in size_t so that large dimensions do not overflow
    // int. Anything else goes to the warnings below.
    if (gi.width > 0 && gi.height > 0 && gi.component == 4 && gi.bits == 8 &&
        gi.image.size() == static_cast<size_t>(gi.width) * static_cast<size_t>(gi.height) * 4) {
      Rgba8Image raw;
      raw.width = gi.width;
      raw.height = gi.height;
      // The model is const, so the pixels are copied rather than moved out.
      raw.pixels = gi.image;
      tex = Texture::from_image(Image(std::move(raw)));
      tex->name = name;
      if (gt.sampler >= 0 && gt.sampler < static_cast<int>(m_.samplers.size())) {
        const auto& smp = m_.samplers[static_cast<size_t>(gt.sampler)];
        tex->wrap_s = wrap_of(smp.wrapS);
        tex->wrap_t = wrap_of(smp.wrapT);
        tex->repeat = *tex->wrap_s != TextureWrap::Clamp;
        // Only an explicit NEAREST magnification filter turns smoothing off.
        tex->nearest = smp.magFilter == TINYGLTF_TEXTURE_FILTER_NEAREST;
        // A minifying filter without mipmaps asks for none.
        tex->mipmaps = smp.minFilter != TINYGLTF_TEXTURE_FILTER_NEAREST && smp.minFilter != TINYGLTF_TEXTURE_FILTER_LINEAR;
      }
    } else if (reported_images_.insert(gt.source).second) {
      const std::string shown = name.empty() ? "image " + std::to_string(gt.source) : name;
      if (external && gltf::leaves_folder(gi.uri))
        warnings_.push_back("texture " + shown + " is outside the model's folder; drawn without it");
      else if (external && !base_.empty() && !file_exists(base_ + gi.uri))
        warnings_.push_back("texture " + shown + " is missing; drawn without it");
      else
        warnings_.push_back("texture " + shown + " cannot be decoded; drawn without it");
    }
  }
  // A null result is cached too, so a failed texture is not tried again. Failures are reported per
  // image, so two textures on one bad picture give one warning.
  textures_[index] = tex;
  return tex;
}

MaterialPtr MaterialReader::material(int index, bool vertex_colors) {
  // Vertex colouring is a flag on the material itself, so primitives with and without colours need
  // separate objects; both share the cached textures.
  auto key = std::make_pair(index, vertex_colors);
  auto it = materials_.find(key);
  if (it != materials_.end()) return it->second;
  auto mat = std::make_shared<StandardMaterial>();
  if (index >= 0 && index < static_cast<int>(m_.materials.size())) {
    const auto& gm = m_.materials[static_cast<size_t>(index)];
    const auto& pbr = gm.pbrMetallicRoughness;
    mat->name = gm.name;
    if (pbr.baseColorFactor.size() == 4) mat->albedo_color = encoded(pbr.baseColorFactor);
    mat->albedo_texture = _texture(pbr.baseColorTexture.index);
    mat->metallic = std::clamp(static_cast<float>(pbr.metallicFactor), 0.0f, 1.0f);
    mat->roughness = std::clamp(static_cast<float>(pbr.roughnessFactor), 0.0f, 1.0f);
    mat->metallic_roughness_texture = _texture(pbr.metallicRoughnessTexture.index);
    if (gm.occlusionTexture.index >= 0) {
      mat->occlusion_texture = _texture(gm.occlusionTexture.index);
      mat->occlusion_strength = std::clamp(static_cast<float>(gm.occlusionTexture.strength), 0.0f, 1.0f);
    }
    if (gm.normalTexture.index >= 0) {
      mat->normal_texture = _texture(gm.normalTexture.index);
      mat->normal_scale = static_cast<float>(gm.normalTexture.scale);
    }
    // The factor multiplies the emissive texture, so an all-zero factor leaves emission off even
    // when a texture is named.
    if (gm.emissiveFactor.size() == 3 && (gm.emissiveFactor[0] > 0 || gm.emissiveFactor[1] > 0 || gm.emissiveFactor[2] > 0)) {
      mat->emission_enabled = true;
      mat->emission = encoded(gm.emissiveFactor);
      mat->emission_texture = _texture(gm.emissiveTexture.index);
      if (const tinygltf::Value* e = extension(gm.extensions, "KHR_materials_emissive_strength"))
        mat->emission_energy = std::max(0.0f, static_cast<float>(number(*e, "emissiveStrength", 1.0)));
    }
    // Presence alone decides; an empty object is enough.
    if (extension(gm.extensions, "KHR_materials_unlit")) mat->unshaded = true;
    // Any other mode keeps the material's default transparency.
    if (gm.alphaMode == "BLEND") {
      mat->transparency = Transparency::AlphaBlend;
    } else if (gm.alphaMode == "MASK") {
      mat->transparency = Transparency::AlphaScissor;
      mat->alpha_scissor_threshold = static_cast<float>(gm.alphaCutoff);
    }
    if (gm.doubleSided) mat->cull_mode = CullMode::Off;
    // Each texture reads TEXCOORD_0 or TEXCOORD_1 (the transform extension may name the
    // set instead); a set's transform is that of its first texture that has one.
    struct Slot {
      int index, tex_coord;
      const tinygltf::ExtensionMap* ext;
      uint8_t bit;
    };
    // The order matters: when transforms conflict on a set, the earliest entry with one wins,
    // starting with the base colour.
    const Slot slots[] = {
        {pbr.baseColorTexture.index, pbr.baseColorTexture.texCoord, &pbr.baseColorTexture.extensions, UV1_ALBEDO},
        {pbr.metallicRoughnessTexture.index, pbr.metallicRoughnessTexture.texCoord,
         &pbr.metallicRoughnessTexture.extensions, UV1_METAL_ROUGH},
        {gm.normalTexture.index, gm.normalTexture.texCoord, &gm.normalTexture.extensions, UV1_NORMAL},
        {gm.occlusionTexture.index, gm.occlusionTexture.texCoord, &gm.occlusionTexture.extensions, UV1_OCCLUSION},
        {gm.emissiveTexture.index, gm.emissiveTexture.texCoord, &gm.emissiveTexture.extensions, UV1_EMISSION}};
    UvSets sets;
    // For each set, plain records that some texture reads it untransformed. A base colour scaled
    // by 2 and a normal map without a transform, both on set 0, set plain[0] and transformed[0];
    // the warning follows and both get the scale.
    bool plain[2] = {false, false}, differing = false;
    for (const Slot& slot : slots) {
      if (slot.index < 0) continue;
      int set = slot.tex_coord;
      if (const tinygltf::Value* t = extension(*slot.ext, "KHR_texture_transform")) {
        const double given = number(*t, "texCoord", set);
        // Converting an out-of-range double to int is undefined, so the range is tested first.
        // Values such as -1 or 1e12 become 100, which the next check rejects as an unsupported
        // set.
        set = given >= 0.0 && given < 100.0 ? static_cast<int>(given) : 100;
      }
      // Falls back to set 0 for every such texture, but warns only once per reader.
      if (set != 0 && set != 1) {
        if (!warned_uv_set_)
          warnings_.push_back("material " + (gm.name.empty() ? std::to_string(index) : gm.name) + " reads TEXCOORD_" +
                              std::to_string(set) + "; only TEXCOORD_0 and TEXCOORD_1 are read, so it uses TEXCOORD_0");
        warned_uv_set_ = true;
        set = 0;
      }
      if (set == 1) {
        sets.uses_set1 = true;
        mat->uv1_textures |= slot.bit;
      }
      if (slot.bit == UV1_NORMAL) sets.normal_set = set;
      // The transform goes into the coordinates, so all textures on one set share it.
      const size_t s = static_cast<size_t>(set);
      mat3 m;
      if (!texture_transform(*slot.ext, m)) {
        plain[s] = true;
      } else if (!sets.transformed[s]) {
        sets.transformed[s] = true;
        sets.transform[s] = m;
      } else if (m != sets.transform[s]) {
        differing = true;
      }
    }
    if (differing || (plain[0] && sets.transformed[0]) || (plain[1] && sets.transformed[1]))
      warnings_.push_back("material " + (gm.name.empty() ? std::to_string(index) : gm.name) +
                          " transforms its textures differently on one coordinate set; they all take the first transform");
    // Depends on the index alone, so building the other vertex-colour variant stores the same
    // values again.
    uv_sets_[index] = sets;
  } else {
    // A primitive without a material takes glTF's default: white, fully metallic and
    // fully rough.
    mat->metallic = 1.0f;
    mat->roughness = 1.0f;
  }
  mat->vertex_color_albedo = vertex_colors;
  materials_[key] = mat;
  return mat;
}

const MaterialReader::UvSets& MaterialReader::uv_sets(int index) const {
  static const UvSets defaults;
  // Map entries stay in place when others are added, so the returned reference remains valid while
  // the reader lives.
  auto it = uv_sets_.find(index);
  return it == uv_sets_.end() ? defaults : it->second;
}

}  // namespace vr::gltf
