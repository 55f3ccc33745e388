// The figure's legs, pelvis, torso, outfit trims, arms and hands.
#include <algorithm>
#include <cmath>

#include "game/rig/character.h"

namespace game {

using vr::Color;
using vr::MeshInstance3D;
using vr::Node3D;
using vr::vec3;

void Character::_build_legs() {
  const FigureLook& k = look;
  const float vb = k.vb, bw = k.bw;
  const Color tr = k.trouser;
  for (int side = 0; side < 2; ++side) {
    const float x = side == 0 ? -0.1f : 0.1f;
    const std::string sfx = side == 0 ? "_l" : "_r";
    Node3D* leg = _joint(root, "leg" + sfx, vec3(x, k.hip_y, 0));
    // Round enough that no facet shows along the leg.
    _cyl(leg, 0.085f * bw, 0.075f * bw, 0.44f * vb, 16, tr, vec3(0, -0.22f * vb, 0), 0.9f);
    _sph(leg, 0.072f * bw, 0.13f, tr.darkened(0.05f), vec3(0, -0.44f * vb, 0), vec3(1, 0.9f, 1), 0.9f);

    Node3D* shin = _joint(leg, "shin" + sfx, vec3(0, -0.44f * vb, 0));
    _cyl(shin, 0.058f * bw, 0.05f * bw, 0.364f * vb, 16, tr.darkened(0.06f), vec3(0, -0.18f * vb, 0), 0.9f);
    _sph(shin, 0.062f * bw, 0.2f * vb, tr.darkened(0.02f), vec3(0, -0.1f * vb, -0.03f), vec3(1, 1, 0.85f), 0.9f)
        ->set_name("calf");
    _cyl(shin, 0.0596f * bw, 0.0592f * bw, 0.014f, 14, tr.darkened(0.22f), vec3(0, -0.022f * vb, 0), 0.95f)
        ->set_scale(vec3(1, 1, 0.94f));
    _cyl(shin, 0.0594f * bw, 0.0593f * bw, 0.007f, 14, tr.lightened(0.06f), vec3(0, -0.0335f * vb, 0), 0.95f)
        ->set_scale(vec3(1, 1, 0.94f));

    Node3D* foot = _joint(shin, "foot" + sfx, vec3(0, 0.1f - 0.5f * vb, 0));
    sole = _box(foot, vec3(0.115f * bw, 0.03f, 0.235f), k.sole, vec3(0, -0.087f, 0.119f), 0.8f);
    _box(foot, vec3(0.098f * bw, 0.032f, 0.07f), k.shoe, vec3(0, -0.086f, 0.228f), 0.8f);
    _wedge_z(foot, 0.105f * bw, 0.092f * bw, 0.004f, 0.24f, 0.082f, 0.025f, k.shoe, vec3(0, -0.0717f, 0), 0.62f);
    _box(shin, vec3(0.15f * bw, 0.055f, 0.155f * bw), k.shoe.darkened(0.06f), vec3(0, -0.382f * vb, 0.072f), 0.7f);

    (side == 0 ? leg_l : leg_r) = leg;
    (side == 0 ? shin_l : shin_r) = shin;
    (side == 0 ? foot_l : foot_r) = foot;
  }
}

void Character::_build_pelvis() {
  const FigureLook& k = look;
  const float bw = k.bw, vb = k.vb;
  // The hip band is as deep as the waist above it, not round: a round band stands out
  // in front of and behind the thighs as they swing.
  // Its lower edge stays inside the thighs' outer sides; a wider one stood out over
  // them as a ragged frill on the broader hips.
  _cyl(root, 0.15f * bw * k.hip_k, std::min(0.163f * k.hip_k, 0.172f) * bw, 0.17f, 18, k.trouser,
       vec3(0, k.hip_y + 0.02f * vb, 0), 0.9f)
      ->set_scale(vec3(1.0f, 1.0f, 0.7f * k.bd));
  _sph(root, 0.15f * bw * k.hip_k, 0.2f, k.trouser, vec3(0, k.hip_y + 0.08f * vb, 0), vec3(k.hip_k, 0.9f, 0.78f),
       0.9f);
  // Crotch and inseam fill the fork of the legs: rounded and kept between the thighs,
  // so that no corner shows past the trousers when the legs part. The inseam is short
  // and set back between the thighs: a longer one hung down between them as a bulge.
  const float crotch_r = 0.069f * bw;
  _sph(root, crotch_r, 0.15f, k.trouser, vec3(0, k.hip_y - 0.03f * vb, 0), vec3(1.0f, 1.0f, 0.075f * k.bd / crotch_r),
       0.9f);
  _sph(root, 0.04f, 0.1f, k.trouser.darkened(0.1f), vec3(0, k.hip_y - 0.09f * vb, -0.005f), vec3(1.0f, 1.0f, 0.7f), 0.9f);
}

namespace {

// How far in front of the torso's axis its surface lies at height y and across x, on
// the facets the loft is made of: trims laid on it sit on the cloth, not inside it.
float loft_front(const std::vector<LoftRing>& rings, float y, float x) {
  if (rings.empty()) return 0.0f;
  auto at_ring = [&](const LoftRing& r) {
    // The facet between the two ring points on either side of x, front half.
    const float step = vr::TAU / static_cast<float>(LOFT_SIDES);
    const float a = std::acos(std::clamp(x / std::max(r.rx, 1e-4f), -1.0f, 1.0f));
    const float a0 = std::floor(a / step) * step, a1 = a0 + step;
    const vr::vec2 p0(r.rx * std::cos(a0), r.rz * std::sin(a0)), p1(r.rx * std::cos(a1), r.rz * std::sin(a1));
    const float u = std::abs(p1.x - p0.x) > 1e-6f ? (x - p0.x) / (p1.x - p0.x) : 0.0f;
    return r.cz + p0.y + (p1.y - p0.y) * std::clamp(u, 0.0f, 1.0f);
  };
  if (y <= rings.front().y) return at_ring(rings.front());
  for (size_t i = 1; i < rings.size(); ++i)
    if (y <= rings[i].y) {
      const float u = (y - rings[i - 1].y) / std::max(1e-6f, rings[i].y - rings[i - 1].y);
      return at_ring(rings[i - 1]) + (at_ring(rings[i]) - at_ring(rings[i - 1])) * u;
    }
  return at_ring(rings.back());
}

}  // namespace

void Character::_build_torso() {
  const FigureLook& k = look;
  const float bw = k.bw, bd = k.bd, wk = k.waist_k, sk = k.sh_k;
  torso = _joint(root, "torso", vec3(0, k.hip_y + 0.06f * k.vb, 0));
  torso_rings = {{0.0f, 0.134f * bw * wk, 0.104f * bd, -0.002f},
                  {0.06f, 0.139f * bw * wk, 0.107f * bd, -0.002f},
                  {0.14f, 0.149f * bw, 0.114f * bd, 0.0f},
                  {0.22f, 0.16f * bw, 0.124f * bd, 0.004f},
                  {0.3f, 0.168f * bw * sk, 0.13f * bd, 0.008f},
                  {0.36f, 0.174f * bw * sk, 0.133f * bd, 0.01f},
                  {0.41f, 0.176f * bw * sk, 0.128f * bd, 0.008f},
                  {0.44f, 0.199f * bw * sk, 0.121f * bd, 0.002f},
                  {0.47f, 0.196f * bw * sk, 0.114f * bd, -0.002f},
                  {0.5f, 0.14f * bw * sk, 0.098f * bd, -0.006f},
                  {0.525f, 0.095f * bw * sk, 0.08f * bd, -0.009f},
                  {0.545f, 0.062f * bw * sk, 0.06f * bd, -0.011f}};
  _loft_body(torso, torso_rings, k.cloth, 1.0f, 0.01f);

  // The yoke's radius after scaling reaches past the shoulder joint by the sleeve's top
  // radius and a little more, so it always caps the shoulders.
  const float yr = (k.sh_x * bw + 0.054f * bw) / sk;
  _sph(torso, yr, 0.4f, k.cloth, vec3(0, k.torso_h - 0.08f, 0), vec3(sk, 0.46f, 0.118f * bd / yr), 1.0f);
  if (k.female())
    for (float s : {-1.0f, 1.0f})
      _sph(torso, 0.046f * bw, 0.095f, k.cloth, vec3(s * 0.05f * bw, 0.52f * k.torso_h, 0.074f),
           vec3(1.05f, 0.78f, 0.5f), 1.0f);
  _cyl(torso, 0.1525f * bw, 0.151f * bw, 0.015f, 20, k.cloth.darkened(0.17f), vec3(0, 0.108f, 0), 0.95f)
      ->set_scale(vec3(1, 1, 0.79f));
  _cyl(torso, 0.1522f * bw, 0.1512f * bw, 0.008f, 20, k.cloth.lightened(0.05f), vec3(0, 0.0955f, 0), 0.95f)
      ->set_scale(vec3(1, 1, 0.79f));
  const Color belt = k.outfit == 2 ? Color(0.62f, 0.48f, 0.16f) : Color(0.08f, 0.07f, 0.06f);
  _cyl(torso, 0.15f * bw, 0.15f * bw, 0.05f, 16, belt, vec3(0, 0.062f, 0), 0.5f)->set_scale(vec3(1, 1, 0.8f));
  // Two seams down the front, laid on the cloth: sunk into it they showed as scratches.
  for (float s : {-1.0f, 1.0f}) {
    _box(torso, vec3(0.0065f, 0.115f, 0.0035f), k.cloth.darkened(0.16f),
         vec3(s * 0.055f * bw, 0.23f, loft_front(torso_rings, 0.23f, 0.055f * bw) + 0.0005f), 0.95f);
    _box(torso, vec3(0.005f, 0.105f, 0.003f), k.cloth.lightened(0.05f),
         vec3(s * 0.064f * bw, 0.235f, loft_front(torso_rings, 0.235f, 0.064f * bw) + 0.0004f), 0.95f);
  }
  _build_outfit_trims();
}

void Character::_build_outfit_trims() {
  const FigureLook& k = look;
  const float bw = k.bw, bd = k.bd;
  if (k.outfit == 0) {
    const Color white(0.92f, 0.92f, 0.9f);
    _cyl(torso, 0.177f, 0.177f, 0.045f, 24, white, vec3(0, 0.72f * k.torso_h, 0), 0.6f)->set_scale(vec3(1, 1, 0.72f));
    _cyl(torso, 0.173f, 0.173f, 0.045f, 24, white, vec3(0, 0.58f * k.torso_h, 0), 0.6f)->set_scale(vec3(1, 1, 0.72f));
  } else if (k.outfit == 1) {
    _box(torso, vec3(0.168f * bw, 0.058f, 0.15f * bd), k.cloth.lightened(0.18f),
         vec3(0, k.shoulder_y - 0.015f - torso_y(), 0), 0.7f);
    // Three buttons down the front, each standing half out of the cloth: set at a fixed
    // depth, the chest buried two and left one as a stray square.
    for (int i = 0; i < 3; ++i) {
      const float y = 0.5f * k.torso_h + 0.075f * static_cast<float>(i);
      _box(torso, vec3(0.018f, 0.018f, 0.008f), Color(0.85f, 0.85f, 0.82f), vec3(0, y, loft_front(torso_rings, y, 0.0f)),
           0.4f);
    }
  } else {
    const Color gold(0.8f, 0.66f, 0.28f);
    _box(torso, vec3(0.3f * bw, 0.035f, 0.012f), gold, vec3(0, k.torso_h - 0.03f, 0.108f * bd), 0.35f);
    for (float s : {-1.0f, 1.0f})
      _box(torso, vec3(0.06f, 0.34f, 0.012f), gold, vec3(s * 0.09f * bw, 0.62f * k.torso_h, 0.122f * bd), 0.35f);
  }
}

namespace {

// Arm lofts give their radii at width 1; the figure's width scale multiplies them.
std::vector<LoftRing> scaled_rings(std::initializer_list<LoftRing> rings, float bw) {
  std::vector<LoftRing> out;
  for (LoftRing r : rings) out.push_back({r.y, r.rx * bw, r.rz * bw, 0.0f});
  return out;
}

}  // namespace

void Character::_build_arms() {
  const FigureLook& k = look;
  const float bw = k.bw;
  for (int side = 0; side < 2; ++side) {
    const float sx = side == 0 ? -1.0f : 1.0f;
    const std::string sfx = side == 0 ? "_l" : "_r";
    Node3D* arm = _joint(torso, "arm" + sfx, vec3(sx * k.sh_x * bw, k.shoulder_y - 0.005f - torso_y(), 0));
    _loft_body(arm,
               scaled_rings({{-0.315f, 0.04f, 0.04f},
                             {-0.3f, 0.045f, 0.044f},
                             {-0.27f, 0.049f, 0.048f},
                             {-0.24f, 0.047f, 0.046f},
                             {-0.17f, 0.045f, 0.044f},
                             {-0.1f, 0.047f, 0.046f},
                             {-0.05f, 0.046f, 0.045f},
                             {-0.01f, 0.046f, 0.044f},
                             {0.004f, 0.043f, 0.041f},
                             {0.014f, 0.035f, 0.033f},
                             {0.02f, 0.024f, 0.023f},
                             {0.024f, 0.011f, 0.011f}},
                            bw),
               k.sleeve, 0.8f, 0.01f);
    _cyl(arm, 0.0412f * bw, 0.0408f * bw, 0.013f, 16, k.sleeve.darkened(0.17f), vec3(0, -0.29f, 0), 0.95f)
        ->set_scale(vec3(1, 1, 0.97f));
    _cyl(arm, 0.041f * bw, 0.0409f * bw, 0.007f, 16, k.sleeve.lightened(0.05f), vec3(0, -0.3015f, 0), 0.95f)
        ->set_scale(vec3(1, 1, 0.97f));

    Node3D* fore = _joint(arm, "fore" + sfx, vec3(0, -0.3f, 0));
    // The forearm's sleeve starts inside the upper arm's and no wider, and a ball of the
    // same cloth rounds the elbow: bent or straight, the arm shows no step there.
    _loft_body(fore,
               scaled_rings({{-0.258f, 0.0382f, 0.0364f},
                             {-0.25f, 0.0388f, 0.037f},
                             {-0.18f, 0.0428f, 0.0406f},
                             {-0.1f, 0.0452f, 0.0432f},
                             {-0.02f, 0.0458f, 0.0442f},
                             {0.0f, 0.0452f, 0.0438f},
                             {0.03f, 0.042f, 0.0405f}},
                            bw),
               k.sleeve, 0.8f, 0.01f);
    _sph(fore, 0.0445f * bw, 0.089f * bw, k.sleeve, vec3(0.0f), vec3(1.0f, 1.0f, 0.97f), 0.8f);
    _cyl(fore, 0.041f * bw, 0.04f * bw, 0.016f, 16, k.sleeve.lightened(0.02f), vec3(0, -0.262f, 0), 0.85f)
        ->set_scale(vec3(1, 1, 0.97f));
    _loft_body(fore,
               scaled_rings({{-0.332f, 0.029f, 0.0272f},
                             {-0.3f, 0.03f, 0.0282f},
                             {-0.28f, 0.0318f, 0.0296f},
                             {-0.25f, 0.035f, 0.0322f},
                             {-0.18f, 0.04f, 0.0378f},
                             {-0.1f, 0.045f, 0.0422f},
                             {-0.02f, 0.048f, 0.045f}},
                            bw),
               k.skin_c, 0.8f, 0.003f);
    if (k.outfit == 2)
      _cyl(fore, 0.058f, 0.058f, 0.03f, 8, Color(0.8f, 0.66f, 0.28f), vec3(0, -0.27f, 0), 0.4f);
    _build_hand(fore, sx);

    (side == 0 ? arm_l : arm_r) = arm;
    (side == 0 ? fore_l : fore_r) = fore;
  }
}

void Character::_build_hand(Node3D* fore, float side) {
  const FigureLook& k = look;
  const Color skin = k.skin_c, finger = k.skin_c.darkened(0.02f), gap = k.skin_c.darkened(0.26f);
  Node3D* hand = _joint(fore, side < 0 ? "hand_l" : "hand_r", vec3(0, -0.3f, 0), vec3(0, side < 0 ? -55.0f : 55.0f, 0));
  if (k.female()) hand->set_scale(0.9f);
  _loft_body(hand, {{0.008f, 0.029f, 0.0148f}, {0.02f, 0.0288f, 0.0196f}, {0.03f, 0.0286f, 0.0244f}, {0.044f, 0.0282f, 0.0282f}},
             skin, 0.8f, 0.002f);
  _loft_body(hand,
             {{-0.07f, 0.041f, 0.0182f},
              {-0.062f, 0.043f, 0.019f},
              {-0.045f, 0.043f, 0.019f},
              {-0.02f, 0.04f, 0.018f},
              {0.0f, 0.033f, 0.016f},
              {0.01f, 0.029f, 0.0145f}},
             skin, 0.8f, 0.004f);
  _box(hand, vec3(0.076f, 0.0036f, 0.0034f), skin.darkened(0.24f), vec3(0, -0.0657f, 0.0186f), 0.85f);
  _box(hand, vec3(0.07f, 0.0022f, 0.003f), skin.lightened(0.07f), vec3(0, -0.06f, 0.019f), 0.85f);

  Node3D* base = _joint(hand, "finger_base", vec3(0, -0.066f, 0), vec3(-14, 0, 0));
  _loft_body(base, {{-0.03f, 0.0392f, 0.0158f}, {-0.014f, 0.0408f, 0.0162f}, {0.0f, 0.04f, 0.0158f}}, finger, 0.82f,
             0.004f);
  for (float x : {-0.0205f, 0.0f, 0.0205f})
    _box(base, vec3(0.003f, 0.028f, 0.0038f), gap, vec3(x, -0.029f, 0.0156f), 0.85f);
  Node3D* tip = _joint(base, "finger_tip", vec3(0, -0.03f, 0), vec3(-22, 0, 0));
  _loft_body(tip,
             {{-0.036f, 0.0382f, 0.0148f}, {-0.024f, 0.0378f, 0.0144f}, {-0.012f, 0.036f, 0.0136f}, {-0.002f, 0.0328f, 0.0126f}},
             finger, 0.82f, 0.006f);
  for (float x : {-0.013f, 0.013f}) _box(tip, vec3(0.003f, 0.018f, 0.0036f), gap, vec3(x, -0.023f, 0.0132f), 0.85f);
  fing_a.push_back(base);
  fing_b.push_back(tip);

  const float t = side < 0 ? 0.048f : -0.048f;
  Node3D* thumb = _joint(hand, "thumb", vec3(t, -0.026f, 0.019f), vec3(-40, 0, side < 0 ? 30.0f : -30.0f));
  _loft_body(thumb, {{-0.032f, 0.0128f, 0.0128f}, {-0.016f, 0.015f, 0.015f}, {0.0f, 0.0162f, 0.0162f}}, skin, 0.8f,
             0.0015f);
  Node3D* thumb_tip = _joint(thumb, "thumb_tip", vec3(0, -0.03f, 0), vec3(-26, 0, 0));
  _loft_body(thumb_tip, {{-0.026f, 0.0098f, 0.0098f}, {-0.014f, 0.0112f, 0.0112f}, {0.0f, 0.0124f, 0.0124f}}, skin,
             0.8f, 0.005f);
  _box(hand, vec3(0.003f, 0.024f, 0.0036f), skin.darkened(0.2f), vec3(0.66f * t, -0.019f, 0.014f), 0.85f);
}

}  // namespace game
