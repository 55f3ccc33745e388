/*
 * Runs a fixed pool of short-lived particles and mirrors it into a multimesh for drawing. Emitting
 * fills slots, advancing ages, moves and removes particles, and write_instances then copies the
 * live ones to the instances. All of it relies on the live particles sitting packed in the first
 * live_ slots. Serial numbers, not slot order, tell which particle is oldest.
 */
#include "engine/render/particles.h"

#include <algorithm>
#include <cmath>

#include "engine/render/image.h"
#include "engine/render/texture.h"

namespace vr {

namespace {

constexpr int DOT_SIZE = 32;
constexpr float MAX_DRAG = 20.0f;

// A white disc whose alpha falls off smoothly from the centre: every particle's shape
// unless its material is given another picture.
TexturePtr make_dot_texture() {
  Image img(DOT_SIZE, DOT_SIZE);
  const float c = (DOT_SIZE - 1) * 0.5f;
  for (int y = 0; y < DOT_SIZE; ++y)
    for (int x = 0; x < DOT_SIZE; ++x) {
      const float d = std::sqrt((x - c) * (x - c) + (y - c) * (y - c)) / c;
      const float a = std::clamp(1.0f - d, 0.0f, 1.0f);
      // Smoothstep of a: 0 at the rim, 0.5 at a = 0.5, level at both ends. Corner pixels have d
      // above 1 and clamp to 0.
      img.set_pixel(x, y, Color(1.0f, 1.0f, 1.0f, a * a * (3.0f - 2.0f * a)));
    }
  TexturePtr t = Texture::from_image(std::move(img));
  t->repeat = false;
  return t;
}

Color mix(const Color& a, const Color& b, float t) {
  return Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t);
}

}  // namespace

Particles3D::Particles3D(int capacity, BlendMode blend, std::string name) : Node3D(std::move(name)) {
  parts_.resize(static_cast<size_t>(std::max(1, capacity)));
  budget_ = static_cast<int>(parts_.size());

  material_ = std::make_shared<StandardMaterial>();
  material_->unshaded = true;
  material_->billboard = true;
  material_->blend_mode = blend;
  material_->transparency = Transparency::AlphaBlend;
  // Quads that wrote depth would cut holes in those drawn after them from behind.
  material_->depth_write = false;
  material_->cull_mode = CullMode::Off;
  material_->albedo_texture = make_dot_texture();

  mm_ = std::make_shared<MultiMesh>();
  // One unit across, so the scale in an instance's transform is its size.
  mm_->mesh = make_quad_mesh(vec2(1.0f));
  mm_->use_colors = true;
  mm_->set_instance_count(capacity);
  mm_->visible_instance_count = 0;
  instance_ = add<MultiMeshInstance3D>("particles");
  instance_->multimesh = mm_;
  instance_->material_override = material_;
  instance_->cast_shadow = ShadowCasting::Off;
  instance_->hide();
}

void Particles3D::set_budget(int n) {
  budget_ = std::clamp(n, 0, capacity());
  while (live_ > budget_) {
    int oldest = 0;
    for (int i = 1; i < live_; ++i)
      if (parts_[static_cast<size_t>(i)].serial < parts_[static_cast<size_t>(oldest)].serial) oldest = i;
    kill(oldest);
  }
  write_instances();
}

float Particles3D::next_unit() {
  // xorshift64*: plenty for sparks, and nobody else's sequence moves.
  rng_ ^= rng_ >> 12;
  rng_ ^= rng_ << 25;
  rng_ ^= rng_ >> 27;
  // The top 24 bits fit a float exactly, so the largest result is 16777215 / 16777216 and never
  // rounds up to 1.
  return static_cast<float>((rng_ * 0x2545F4914F6CDD1Dull) >> 40) / static_cast<float>(1u << 24);
}

// A zero spread draws no number, so which spreads are set changes the later sequence.
float Particles3D::spread(float half) { return half == 0.0f ? 0.0f : (next_unit() * 2.0f - 1.0f) * half; }

int Particles3D::emit(const ParticleBurst& b, int count) {
  int thrown = 0;
  // A burst larger than the budget overwrites its own first particles: with budget 4 and count 6
  // on a new system, serials 1 and 2 are replaced, 4 stay live and 6 is returned.
  for (int n = 0; n < count && budget_ > 0; ++n) {
    int slot = live_;
    if (live_ >= budget_) {
      // Full: the oldest gives way, so the newest feedback always shows.
      slot = 0;
      for (int i = 1; i < live_; ++i)
        if (parts_[static_cast<size_t>(i)].serial < parts_[static_cast<size_t>(slot)].serial) slot = i;
    } else {
      ++live_;
    }
    Particle& p = parts_[static_cast<size_t>(slot)];
    p.pos = b.origin + vec3(spread(b.origin_spread.x), spread(b.origin_spread.y), spread(b.origin_spread.z));
    p.vel = b.velocity + vec3(spread(b.velocity_spread.x), spread(b.velocity_spread.y), spread(b.velocity_spread.z));
    p.age = 0.0f;
    // Kept above zero because write_instances divides by it.
    p.life = std::max(0.02f, b.life + spread(b.life_spread));
    p.size_from = std::max(0.0f, b.size_from);
    p.size_to = std::max(0.0f, b.size_to);
    p.stretch = std::max(0.01f, b.stretch);
    p.gravity = b.gravity;
    p.drag = std::clamp(b.drag, 0.0f, MAX_DRAG);
    p.color_from = b.color_from;
    p.color_to = b.color_to;
    p.serial = ++serial_;
    ++thrown;
  }
  emitted_ += thrown;
  if (thrown > 0) write_instances();
  return thrown;
}

// Needs i below live_. Slot order changes, so a caller looping over slots must look at i again.
void Particles3D::kill(int i) {
  // The last live particle takes the dead one's place: the live ones stay packed.
  parts_[static_cast<size_t>(i)] = parts_[static_cast<size_t>(live_ - 1)];
  --live_;
}

void Particles3D::advance(float dt) {
  if (live_ == 0 && !instance_->visible()) return;
  dt = std::max(0.0f, dt);
  for (int i = 0; i < live_;) {
    Particle& p = parts_[static_cast<size_t>(i)];
    p.age += dt;
    if (p.age >= p.life) {
      kill(i);
      continue;  // the particle moved into i is stepped next
    }
    p.vel.y -= p.gravity * dt;
    // Held at zero so that a long step stops the particle instead of reversing it: drag 20 with dt
    // 0.1 would give a factor of -1.
    p.vel *= std::max(0.0f, 1.0f - p.drag * dt);
    p.pos += p.vel * dt;
    ++i;
  }
  write_instances();
}

void Particles3D::process(float dt) {
  if (auto_advance) advance(dt);
}

void Particles3D::clear() {
  // Budget, serials and the random sequence carry on.
  live_ = 0;
  write_instances();
}

void Particles3D::write_instances() {
  for (int i = 0; i < live_; ++i) {
    const Particle& p = parts_[static_cast<size_t>(i)];
    const float t = std::clamp(p.age / p.life, 0.0f, 1.0f);
    const float size = p.size_from + (p.size_to - p.size_from) * t;
    mat4 m(1.0f);
    m[0][0] = size;
    m[1][1] = size * p.stretch;
    m[2][2] = size;
    m[3] = vec4(p.pos, 1.0f);
    mm_->set_instance_transform(i, m);
    mm_->set_instance_color(i, mix(p.color_from, p.color_to, t));
  }
  // Slots past this count keep old data that is not drawn.
  mm_->visible_instance_count = live_;
  // Nothing alive draws nothing: no empty draw call.
  instance_->set_visible(live_ > 0);
}

}  // namespace vr
