#include "game/ui/burst.h"

#include <cmath>

#include "engine/ui/containers.h"

namespace game {

namespace {
constexpr float SECONDS = 0.75f;
}  // namespace

Burst::Burst(int sparks, std::string name) : vr::Control(std::move(name)) {
  mouse_filter = vr::MouseFilter::Ignore;
  set_anchors_and_offsets_preset(vr::Preset::FullRect);
  constexpr float TURN = 6.2831853f;
  for (int i = 0; i < sparks; ++i) {
    auto* p = add<vr::Panel>("Spark");
    p->style = std::make_shared<vr::StyleBox>();
    p->mouse_filter = vr::MouseFilter::Ignore;
    p->hide();
    // Spread round the circle with a little irregularity, so it reads as a pop and not
    // as a clock face.
    const float a = TURN * (static_cast<float>(i) + 0.37f * static_cast<float>(i % 3)) / static_cast<float>(sparks);
    const float share = 0.55f + 0.45f * static_cast<float>((i * 7) % 5) / 4.0f;
    const float size = i % 2 ? 9.0f : 13.0f;
    p->style->set_corner_radius_all(size * 0.5f);
    sparks_.push_back({p, vr::vec2(std::cos(a), std::sin(a)), share, size});
  }
}

void Burst::fire(vr::vec2 centre, vr::Color color, float reach) {
  centre_ = centre;
  reach_ = reach;
  for (size_t i = 0; i < sparks_.size(); ++i) {
    Spark& s = sparks_[i];
    s.node->style->fill = i % 2 ? color.lightened(0.45f) : color;
    s.node->set_offsets(centre.x - s.size * 0.5f, centre.y - s.size * 0.5f, centre.x + s.size * 0.5f,
                        centre.y + s.size * 0.5f);
    s.node->translation = vr::vec2(0.0f);
    s.node->opacity = 1.0f;
    s.node->show();
  }
  clock_.start(0.0f, 1.0f, SECONDS, vr::Ease::Linear);
}

void Burst::process(float dt) {
  if (!clock_.step(dt)) return;
  const float t = clock_.value();
  const float out = vr::ease(vr::Ease::OutCubic, t);
  // They slow as they spread and sink a little at the end, like thrown confetti.
  const float sink = 40.0f * t * t;
  const float fade = 1.0f - vr::ease(vr::Ease::InQuad, t);
  for (Spark& s : sparks_) {
    s.node->translation = s.direction * (reach_ * s.reach_share * out) + vr::vec2(0.0f, sink);
    s.node->opacity = fade;
    if (!clock_.moving()) s.node->hide();
  }
}

}  // namespace game
