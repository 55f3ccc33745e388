#pragma once
// Sky maps of each environment: the sky program rendered into a small equirectangular
// radiance map (fog's sky colour) with its mip chain, its cosine-weighted irradiance
// (ambient light), and its reflections prefiltered for rough surfaces: one mip level of
// the specular map per step of roughness. All are remade only when the sky's inputs
// change: its material parameters, the sun, or the background.

#include <epoxy/gl.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/gl_targets.h"

namespace vr {
class Environment;
class GpuResources;
struct ViewList;
}  // namespace vr

namespace vr::gl {

struct Program;
class Programs;

class SkyMaps {
 public:
  static constexpr int RADIANCE_W = 128, RADIANCE_H = 64;
  static constexpr int IRRADIANCE_W = 16, IRRADIANCE_H = 8;
  // Levels of the specular map: level k holds roughness k / (SPECULAR_LEVELS - 1).
  static constexpr int SPECULAR_LEVELS = 6;

  // Sky shader files come from `gpu`, and environments report their end to it.
  explicit SkyMaps(GpuResources& gpu) : gpu_(gpu) {}

  void init(const TargetCaps& caps);
  // Brings the maps of the view's environment up to date (changes the bound program,
  // framebuffer and viewport when it redraws them).
  void update(Programs& programs, const ViewList& list, GLuint empty_vao);
  // Binds the maps of this environment (black without one) to their texture units.
  void bind_maps(const Environment* env);
  // u_sun_dir and u_sun_color of the view's first directional light.
  static void set_sun_uniforms(const Program& p, const ViewList& list);
  // How many times maps were redrawn (tests check that unchanged skies are not).
  int redraws() const { return redraws_; }
  void release(const std::vector<uint64_t>& ids);
  void clear();

 private:
  struct Maps {
    GLuint radiance = 0, radiance_fbo = 0, irradiance = 0, irradiance_fbo = 0;
    GLuint specular = 0, specular_fbo = 0;
    uint64_t material_id = 0;
    uint32_t material_version = 0;
    int background = -1;
    vec4 color{-1.0f};
    vec3 sun_dir{0.0f}, sun_color{-1.0f};
  };
  void _create(Maps& m);
  // Fills the specular map's levels from the radiance map.
  void _prefilter(Programs& programs, Maps& m);
  void _free(Maps& m);
  GpuResources& gpu_;
  TargetCaps caps_;
  std::unordered_map<uint64_t, Maps> maps_;
  Maps black_;
  int redraws_ = 0;
};

}  // namespace vr::gl
