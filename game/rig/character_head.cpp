// The figure's neck, head, layered face, beard and hair.
#include <algorithm>
#include <cmath>

#include "game/rig/character.h"

namespace game {

using vr::Color;
using vr::Node3D;
using vr::vec3;

namespace {

struct HeadFactors {
  float head_w, head_h, jaw_w, eye_gap;
};

HeadFactors head_factors(int face, bool female) {
  static const HeadFactors table[5] = {{0.808f, 0.98f, 0.94f, 0.029f},
                                       {0.86f, 1.0f, 1.0f, 0.03f},
                                       {0.894f, 1.03f, 1.05f, 0.028f},
                                       {0.834f, 0.96f, 0.96f, 0.032f},
                                       {0.877f, 1.01f, 1.01f, 0.03f}};
  HeadFactors f = table[face < 0 ? 0 : (face > 4 ? 4 : face)];
  if (female) {
    f.head_w *= 0.95f;
    f.head_h *= 0.97f;
    f.jaw_w *= 0.86f;
  }
  return f;
}

constexpr float FACE_Z = 0.072f;  // the face plane in the head's frame
constexpr float EYE_Y = 0.138f;   // the eyes' centre height in the head's frame
// How far above the shoulders the head joint sits: a little lower than a stalk of neck.
constexpr float HEAD_RISE = 0.102f;
// The eye is a stack of flattened layers only 1-2 mm apart. Each layer is pushed a
// little further forward than its geometry says, so it stays in front of the one
// behind it over the whole surface, whatever the depth precision at the camera's
// distance.
constexpr float LAYER_NUDGE = 0.00025f;

}  // namespace

void Character::_build_head() {
  const FigureLook& k = look;
  const bool f = k.female();
  // A neck as thick as a neck: thinner, it read as a stalk under the head.
  const float neck_r = f ? 0.047f : 0.056f;
  const HeadFactors hf = head_factors(k.face, f);
  // The neck rises from the shoulders up into the skull, so the head sits on it from
  // every side (the skull and jaw end well above where the neck used to stop).
  const float neck_bottom = k.shoulder_y - 0.005f;
  const float neck_top = k.shoulder_y + HEAD_RISE + k.neck_extra + 0.09f * hf.head_h;
  _cyl(torso, 1.1f * neck_r, 1.4f * neck_r, neck_top - neck_bottom, 12, k.skin_c,
       vec3(0, (neck_top + neck_bottom) / 2 - torso_y(), -0.006f), 0.8f);
  head_pivot = _joint(torso, "head", vec3(0, k.shoulder_y + HEAD_RISE + k.neck_extra - torso_y(), 0));
  head_pivot->set_scale(vec3(hf.head_w, hf.head_h, 1.0f));

  const Color skin = k.skin_c;
  const float jw = hf.jaw_w;
  _sph(head_pivot, 0.096f, 0.19f, skin, vec3(0, 0.152f, -0.022f), vec3(1.0f), 0.72f)->set_name("skull");
  _sph(head_pivot, 0.086f, 0.15f, skin, vec3(0, 0.1f, 0.006f), vec3(jw, 0.95f, 0.79f), 0.72f)->set_name("jaw");
  _sph(head_pivot, 0.02f, 0.042f, skin, vec3(0, 0.042f, 0.034f), vec3(1.55f, 0.7f, 0.88f), 0.72f);
  for (float s : {-1.0f, 1.0f}) {
    _sph(head_pivot, 0.032f * jw, 0.076f * jw, skin, vec3(s * 0.054f * jw, 0.116f, 0.002f), vec3(0.88f, 0.95f, 0.72f),
         0.72f);
    _sph(head_pivot, 0.017f, 0.038f, skin, vec3(s * 0.0855f, 0.134f, 0), vec3(0.42f, 1, 0.55f), 0.72f);
    _sph(head_pivot, 0.0082f, 0.018f, skin.darkened(0.06f), vec3(s * 0.0805f, 0.128f, -0.009f),
         vec3(0.42f, 1, 0.7f), 0.72f);
  }
  _build_eyes(jw, hf.eye_gap);
  _build_mouth_and_nose();
  if (!f && (k.face == 3 || k.face == 4)) _build_beard(jw);
  _build_hair();
}

void Character::_build_beard(float jw) {
  // Round the chin, along both sides of the jaw up to the ears, and over the lip; the
  // mouth stays clear. Always the darkest hair colour.
  const Color c = HAIR[0];
  auto piece = [&](vec3 radii, vec3 at) {
    _sph(head_pivot, radii.x, 2.0f * radii.y, c, at, vec3(1.0f, 1.0f, radii.z / radii.x), 0.9f)->set_name("beard");
  };
  piece(vec3(0.047f * jw, 0.031f, 0.045f), vec3(0, 0.046f, 0.029f));
  for (float s : {-1.0f, 1.0f}) piece(vec3(0.027f * jw, 0.044f, 0.05f), vec3(s * 0.058f * jw, 0.07f, 0.011f));
  piece(vec3(0.022f, 0.0052f, 0.008f), vec3(0, 0.0797f, FACE_Z - 0.001f));
}

void Character::_build_eyes(float /*jaw_w*/, float eye_gap) {
  const FigureLook& k = look;
  const bool f = k.female();
  const float er = f ? 0.0155f : 0.0145f;
  const float brow_w = f ? 0.023f : 0.026f;
  const Color hair = HAIR[static_cast<size_t>(k.hair)];
  const Color brow = f ? hair.darkened(0.3f) : hair.lightened(0.1f);
  const Color iris = EYE_COL[static_cast<size_t>(k.eyes)];
  const float fz = FACE_Z;
  eye_r = er;
  for (int side = 0; side < 2; ++side) {
    const float s = side == 0 ? -1.0f : 1.0f;
    const float x = s * eye_gap;
    const std::string sfx = side == 0 ? "_l" : "_r";
    auto layer = [&](int i, float z) { return z + LAYER_NUDGE * static_cast<float>(i); };
    _sph(head_pivot, 1.14f * er, 1.38f * er, k.skin_c.darkened(0.06f), vec3(x, EYE_Y, layer(0, fz - 0.011f)),
         vec3(1, 1, 0.3f), 0.8f);
    _sph(head_pivot, 0.86f * er, 1.06f * er, Color(0.9f, 0.89f, 0.87f), vec3(x, EYE_Y, layer(1, fz - 0.009f)),
         vec3(1, 1, 0.34f), 0.3f);
    // Iris, pupil and glint turn together toward what the eye looks at.
    Node3D* gaze = _joint(head_pivot, "gaze" + sfx, vec3(x, EYE_Y, 0));
    _sph(gaze, 0.54f * er, 0.68f * er, iris, vec3(0, 0, layer(2, fz - 0.0062f)), vec3(1, 1, 0.3f), 0.25f);
    _sph(gaze, 0.25f * er, 0.32f * er, Color(0.02f, 0.02f, 0.03f), vec3(0, 0, layer(3, fz - 0.0048f)),
         vec3(1, 1, 0.3f), 0.3f);
    _sph(gaze, 0.11f * er, 0.14f * er, Color(1, 1, 1), vec3(0.0032f, 0.0032f, layer(4, fz - 0.004f)),
         vec3(1, 1, 0.3f), 0.1f);
    // The upper lid and its lash line, which come down over the eye in a blink.
    Node3D* lid = _joint(head_pivot, "lid" + sfx, vec3(x, EYE_Y, 0));
    _sph(lid, er, 1.22f * er, k.skin_c, vec3(0, LID_OPEN_Y, fz - 0.005f), vec3(1, 0.31f, 0.34f),
         0.72f)
        ->set_name("lid");
    _box(lid, vec3(1.48f * er, 0.002f, 0.0072f), Color(0.3f, 0.22f, 0.18f),
         vec3(0, LASH_OPEN_Y, fz - 0.0034f), 0.7f)
        ->set_name("lash");
    eye_gaze[static_cast<size_t>(side)] = gaze;
    eye_lid[static_cast<size_t>(side)] = lid;
    // Brows thick and dark enough to read from a few metres off.
    _box(head_pivot, vec3(brow_w, 0.0105f, 0.012f), brow, vec3(x - s * 0.003f, 0.1574f, fz - 0.0012f), 0.6f);
    _box(head_pivot, vec3(0.62f * brow_w, 0.0075f, 0.011f), brow, vec3(x + s * 0.0135f, 0.1602f, fz - 0.0014f), 0.6f);
  }
}

void Character::_build_mouth_and_nose() {
  const FigureLook& k = look;
  const bool f = k.female();
  const float fz = FACE_Z;
  _loft_nose(head_pivot,
             {{fz - 0.011f, 0.0862f, 0.0132f, 0.01f},
              {fz - 0.0072f, 0.0908f, 0.0185f, 0.0148f},
              {fz - 0.0052f, 0.0968f, 0.0168f, 0.0132f},
              {fz - 0.008f, 0.1045f, 0.0128f, 0.0112f},
              {fz - 0.0112f, 0.1165f, 0.0102f, 0.0098f},
              {fz - 0.0146f, 0.131f, 0.0086f, 0.0082f},
              {fz - 0.017f, 0.143f, 0.0072f, 0.0074f}},
             k.skin_c, 0.7f);
  for (float s : {-1.0f, 1.0f})
    _sph(head_pivot, 0.0032f, 0.0046f, k.skin_c.darkened(0.3f), vec3(s * 0.0072f, 0.0862f, fz - 0.0004f),
         vec3(1, 0.45f, 1), 0.85f);

  const float L = 0.54f * (f ? 0.031f : 0.036f);
  const float y0 = 0.0712f;
  const Color lip = f ? Color(0.485f, 0.31f, 0.285f) : Color(0.455f, 0.315f, 0.275f);
  struct MouthBox {
    vec3 size;
    Color c;
    float dy, z, theta, rough;
  };
  const MouthBox boxes[3] = {
      {vec3(1.06f * L, 0.0014f, 0.008f), Color(0.17f, 0.095f, 0.095f), 0.0f, fz + 0.0035f, 6.0f, 0.85f},
      {vec3(1.14f * L, 0.0044f, 0.01f), lip, 0.0022f, fz + 0.0006f, 6.5f, 0.6f},
      {vec3(1.12f * L, 0.0062f, 0.011f), lip, -0.0031f, fz + 0.0004f, 4.0f, 0.6f}};
  for (float s : {-1.0f, 1.0f})
    for (const MouthBox& b : boxes) {
      // Each half turns about its centre so that its inner end stays on the mouth line
      // and the corner rises.
      const float y = y0 + b.dy + (L / 2) * std::sin(vr::deg_to_rad(b.theta));
      _box(head_pivot, b.size, b.c, vec3(s * L / 2, y, b.z), b.rough)->set_rotation_degrees(vec3(0, 0, s * b.theta));
    }
}

void Character::_build_hair() {
  const FigureLook& k = look;
  const int style = k.hair;
  const Color hc = HAIR[static_cast<size_t>(k.hair)];
  const float cap_z = -0.026f;
  Node3D* h = head_pivot;
  // A cap whose back came level with the skull's would let the skin show through in
  // patches at the back of the head: each cap is moved back until it clears the skull
  // there by a margin (its front stays behind the face).
  constexpr float SKULL_BACK = -0.022f - 0.096f, CLEAR = 0.007f;
  auto cap = [&](float r, float height, float y, float z, vec3 scale, float rough) {
    const float depth = r * scale.z;
    _sph(h, r, height, hc, vec3(0, y, std::min(z, SKULL_BACK - CLEAR + depth)), scale, rough);
  };
  switch (style) {
    case 0:
      cap(0.106f, 0.202f, 0.158f, cap_z, vec3(0.99f, 1.06f, 0.94f), 0.95f);
      _sph(h, 0.101f, 0.196f, hc, vec3(0, 0.196f, -0.004f), vec3(1.03f, 0.3f, 0.66f), 0.95f);
      for (float s : {-1.0f, 1.0f})
        _sph(h, 0.042f, 0.084f, hc, vec3(s * 0.074f, 0.17f, -0.014f), vec3(0.6f, 0.8f, 0.7f), 0.95f);
      break;
    case 1:
      cap(0.101f, 0.192f, 0.154f, cap_z + 0.002f, vec3(1.05f, 1.03f, 0.94f), 0.98f);
      break;
    case 2:
      cap(0.1f, 0.19f, 0.154f, cap_z, vec3(1.05f, 1.02f, 0.92f), 0.98f);
      for (int i = 0; i <= 8; ++i) {
        const float a = vr::PI * static_cast<float>(i) / 8.0f;
        _sph(h, 0.034f, 0.068f, hc, vec3(0.094f * std::cos(a), 0.208f - 0.028f * std::sin(a), 0.028f - 0.084f * std::sin(a)),
             vec3(1.0f), 0.98f);
      }
      break;
    case 3:
      cap(0.104f, 0.198f, 0.156f, cap_z, vec3(0.99f, 1.04f, 0.94f), 0.95f);
      _taper(h, 0.15f, 0.086f, 0.196f, 0.124f, 0.23f, hc, vec3(0, -0.15f, -0.052f), 0.95f);
      for (float s : {-1.0f, 1.0f})
        _sph(h, 0.03f, 0.2f, hc, vec3(s * 0.1f, 0.055f, -0.048f), vec3(0.5f, 1, 0.8f), 0.95f);
      break;
    case 4:
      cap(0.103f, 0.196f, 0.156f, cap_z, vec3(0.99f, 1.03f, 0.94f), 0.95f);
      _sph(h, 0.036f, 0.072f, hc, vec3(0, 0.176f, -0.092f), vec3(1.0f), 0.95f);
      _cyl(h, 0.02f, 0.03f, 0.3f, 8, hc, vec3(0, 0.02f, -0.112f), 0.95f);
      break;
    default:
      break;  // 5: no hair
  }
  if (k.female() && style != 5)
    _sph(h, 0.098f, 0.19f, hc, vec3(0, 0.128f, -0.044f), vec3(0.98f, 0.92f, 0.86f), 0.95f);
}

}  // namespace game
