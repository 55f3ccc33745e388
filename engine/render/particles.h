#pragma once
// Particles3D: short-lived sparks, dust, flames and glows, drawn as camera-facing quads
// of one instanced multimesh (one draw call per system). The pool is fixed when the
// system is made and a budget caps how many live at once (the renderer's quality level
// picks it), so emitting and stepping never allocate; a burst that finds the budget full
// takes the places of the oldest particles, so new feedback always shows.
//
//   auto* fx = root.add<vr::Particles3D>(256, vr::BlendMode::Add);
//   vr::ParticleBurst b;  b.origin = {0, 1, 0};  b.velocity_spread = {2, 2, 2};
//   fx->emit(b, 24);     // process() ages and moves them every frame
//
// Positions are in the node's space. Each system draws its own soft round dot unless a
// texture is set on its material. Its randomness is its own (a fixed-seed generator):
// drawing sparks never disturbs the program's generator, so seeded runs repeat.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/visual_instance.h"
#include "engine/scene/node3d.h"

namespace vr {

// What one emit() throws out. Every "spread" is a ± range drawn uniformly per particle.
struct ParticleBurst {
  vec3 origin{0.0f};
  vec3 origin_spread{0.0f};  // half-extents of the box the particles start in
  vec3 velocity{0.0f};       // metres per second
  vec3 velocity_spread{0.0f};
  float life = 0.6f;  // seconds
  float life_spread = 0.0f;
  float size_from = 0.15f;  // metres across at birth
  float size_to = 0.0f;     // and at death
  float stretch = 1.0f;     // height over width (streaks, flames)
  Color color_from{1.0f, 1.0f, 1.0f, 1.0f};
  Color color_to{1.0f, 1.0f, 1.0f, 0.0f};
  float gravity = 0.0f;  // metres per second squared, downward
  float drag = 0.0f;     // share of speed lost per second (0-1 per second, held to 0-20)
};

class Particles3D : public Node3D {
 public:
  // `capacity` particles at the most (at least 1); `blend` Add for glows and sparks,
  // Mix for dust and smoke.
  Particles3D(int capacity, BlendMode blend, std::string name = "Particles3D");

  // How many may live at once: held to 0..capacity. Lowering it drops the oldest.
  void set_budget(int n);
  int budget() const { return budget_; }
  int capacity() const { return static_cast<int>(parts_.size()); }

  // Throws `count` particles; returns how many were thrown (0 with a budget of 0).
  int emit(const ParticleBurst& b, int count);
  // Ages and moves every particle by dt seconds and writes the instances to draw.
  void advance(float dt);
  // Advances by the frame time while `auto_advance` (the default); a view that steps
  // its world itself turns it off and calls advance().
  void process(float dt) override;
  bool auto_advance = true;
  // Every particle gone at once (a new run, a closed screen).
  void clear();

  int live() const { return live_; }
  // Emitted since the system was made (for probes and tests).
  int64_t emitted() const { return emitted_; }
  MultiMeshInstance3D* instance() const { return instance_; }
  const std::shared_ptr<StandardMaterial>& material() const { return material_; }

 private:
  struct Particle {
    vec3 pos{0.0f}, vel{0.0f};
    float age = 0.0f, life = 1.0f;
    float size_from = 0.0f, size_to = 0.0f, stretch = 1.0f;
    float gravity = 0.0f, drag = 0.0f;
    Color color_from, color_to;
    uint64_t serial = 0;  // birth order: the oldest gives way first
  };

  float next_unit();  // [0, 1)
  float spread(float half);  // [-half, half)
  void kill(int i);
  void write_instances();

  std::vector<Particle> parts_;  // [0, live_) alive, in no particular order
  int live_ = 0;
  int budget_ = 0;
  int64_t emitted_ = 0;
  uint64_t serial_ = 0;
  uint64_t rng_ = 0x9E3779B97F4A7C15ull;
  MultiMeshPtr mm_;
  MultiMeshInstance3D* instance_ = nullptr;
  std::shared_ptr<StandardMaterial> material_;
};

}  // namespace vr
