/*
 * Turns a name and a gender into a finished avatar: avatar_look draws proportions, colours and
 * clothing from a generator seeded by the name, and build_avatar turns that look into a skeleton
 * with skinned meshes. Figure makes the geometry, one method per mesh, from rings and ellipsoids
 * sized as fractions of body height and weighted to the bones of a single rig. The textures are
 * painted in code, and the mesh methods choose texture coordinates to match their layout, so
 * swatch numbers, face positions and the hair's cut-out rows must change on both sides together.
 * Because each random draw advances the generator, the order of draws is part of an avatar's
 * appearance.
 */
#include "tools/assetgen/avatar_model.h"

#include <algorithm>
#include <cmath>

#include "engine/render/skeleton.h"
#include "engine/render/visual_instance.h"
#include "tools/assetgen/avatar_mesh.h"

namespace assetgen {

using vr::Color;
using vr::vec2;
using vr::vec3;

namespace {

// A small fixed generator seeded from the name, so each avatar is stable.
class Dice {
 public:
  // FNV-1a hash of the name. Reading the bytes as unsigned keeps the result the same whether plain
  // char is signed or not. A zero hash is replaced by 1, because the shifts and xors in next()
  // would keep a zero state at zero.
  explicit Dice(const std::string& s) {
    uint32_t h = 2166136261u;
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    state_ = h ? h : 1u;
  }
  // One xorshift step. It maps no non-zero state to zero, so the constructor's check is enough for
  // the whole life of the generator.
  uint32_t next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  // Both ends can occur: the remainder runs from 0 to 9999 and is divided by 9999. With lo = 1.70
  // and hi = 1.90, a remainder of 0 gives 1.70 and 9999 gives 1.90.
  float range(float lo, float hi) { return lo + (hi - lo) * static_cast<float>(next() % 10000) / 9999.0f; }
  // The index depends on the array's length, so adding an entry to a palette can change the choice
  // for existing names, not just offer a new one.
  template <class T, size_t N>
  const T& pick(const T (&arr)[N]) { return arr[next() % N]; }

 private:
  uint32_t state_;
};

// Palettes for avatar_look. Reordering or extending one recolours existing avatars, since entries
// are picked by a random number modulo the length.
const Color SKINS[] = {{0.96f, 0.80f, 0.69f}, {0.90f, 0.71f, 0.57f}, {0.80f, 0.59f, 0.44f},
                       {0.62f, 0.43f, 0.31f}, {0.44f, 0.29f, 0.20f}};
// avatar_look also uses entries 0 and 1 by index, as fixed dark colours, so they have to stay at
// the front.
const Color HAIRS[] = {{0.07f, 0.05f, 0.04f}, {0.20f, 0.12f, 0.07f}, {0.40f, 0.25f, 0.13f},
                       {0.70f, 0.53f, 0.30f}, {0.46f, 0.17f, 0.08f}, {0.55f, 0.55f, 0.57f}};
const Color SHIRTS[] = {{0.85f, 0.22f, 0.25f}, {0.18f, 0.45f, 0.80f}, {0.95f, 0.75f, 0.20f}, {0.20f, 0.62f, 0.40f},
                        {0.92f, 0.92f, 0.90f}, {0.55f, 0.25f, 0.65f}, {0.95f, 0.50f, 0.20f}, {0.15f, 0.65f, 0.70f},
                        {0.90f, 0.45f, 0.62f}, {0.30f, 0.32f, 0.38f}};
const Color TROUSERS[] = {{0.17f, 0.24f, 0.42f}, {0.10f, 0.10f, 0.12f}, {0.55f, 0.47f, 0.33f},
                          {0.34f, 0.35f, 0.40f}, {0.36f, 0.24f, 0.16f}, {0.22f, 0.34f, 0.25f}};
const Color SHOES[] = {{0.95f, 0.95f, 0.95f}, {0.08f, 0.08f, 0.09f}, {0.40f, 0.24f, 0.12f}, {0.80f, 0.15f, 0.15f}};

// The name is more than a label: avatar_look seeds its generator with it and tests it for "Party"
// and for the guard, so renaming an entry changes how that avatar looks.
const std::vector<CastEntry> CAST = {
    {"Female_Adult_01", 1}, {"Female_Adult_02", 1}, {"Female_Adult_03", 1}, {"Female_Adult_04", 1},
    {"Female_Adult_05", 1}, {"Female_Adult_06", 1}, {"Female_Adult_07", 1}, {"Female_Adult_08", 1},
    {"Female_Adult_09", 1}, {"Female_Adult_10", 1}, {"Female_Adult_11", 1}, {"Female_Adult_12", 1},
    {"Female_Adult_13", 1}, {"Female_Adult_14", 1}, {"Female_Adult_15", 1}, {"Female_Adult_17", 1},
    {"Female_Party_01", 1}, {"Female_Party_02", 1}, {"Male_Adult_01", 0},   {"Male_Adult_02", 0},
    {"Male_Adult_03", 0},   {"Male_Adult_04", 0},   {"Male_Adult_05", 0},   {"Male_Adult_06", 0},
    {"Male_Adult_07", 0},   {"Male_Adult_08", 0},   {"Male_Adult_09", 0},   {"Male_Adult_10", 0},
    {"Male_Adult_11", 0},   {"Male_Adult_12", 0},   {"Male_Adult_13", 0},   {"Male_Adult_14", 0},
    {"Male_Adult_15", 0},   {"Male_Adult_16", 0},   {"Male_Adult_17", 0},   {"Male_Adult_18", 0},
    {"Male_Adult_19", 0},   {"Male_Adult_20", 0},   {"Male_Adult_21", 0},
};

// --- textures ---

// 2 x 2 swatches in one small texture; each part's texture coordinates stay inside its
// swatch.
constexpr int ATLAS = 64;
vec2 swatch_uv(int swatch, float along, float around) {
  vec2 base(static_cast<float>(swatch % 2) * 0.5f, static_cast<float>(swatch / 2) * 0.5f);
  return base + vec2(0.06f + 0.38f * around, 0.06f + 0.38f * along);
}

// Paints the four colours in the layout swatch_uv reads, with a slight grain. The seed is appended
// to the name before hashing, so it selects another grain for the same name.
vr::TexturePtr atlas(const std::string& name, const Color (&colors)[4], uint32_t seed) {
  vr::Image img(ATLAS, ATLAS);
  Dice d(name + std::to_string(seed));
  for (int y = 0; y < ATLAS; ++y)
    for (int x = 0; x < ATLAS; ++x) {
      // Row times two plus column, the inverse of swatch_uv's split: pixel (40, 10) lies in column
      // 1, row 0, which is swatch 1.
      const Color& c = colors[(y / (ATLAS / 2)) * 2 + x / (ATLAS / 2)];
      float n = 0.96f + 0.06f * static_cast<float>(d.next() % 100) / 99.0f;
      img.set_pixel(x, y, Color(c.r * n, c.g * n, c.b * n, 1.0f));
    }
  auto tex = vr::Texture::from_image(std::move(img));
  tex->name = name;
  return tex;
}

// Squared distance in units of the radii: below 1 is inside, 1 is on the edge. The painting code
// uses it both as an inside test and, for the stubble and the eyelid, as a measure of how near the
// edge a pixel is.
float ellipse(float du, float dv, float ru, float rv) { return (du * du) / (ru * ru) + (dv * dv) / (rv * rv); }

// Mixes b into a by t.
Color mix(const Color& a, const Color& b, float t) {
  return Color(vr::lerpf(a.r, b.r, t), vr::lerpf(a.g, b.g, t), vr::lerpf(a.b, b.b, t), 1.0f);
}

// The face wraps round the head: u runs round it (the middle of the face at 0.5), v from
// the crown (0) to the chin (1). Features are drawn large and dark enough to read from
// the hall camera, a few metres off.
vr::TexturePtr face_texture(const AvatarLook& look) {
  // Each pixel starts as skin and the features are painted over it in order, so a later test wins
  // where two overlap. Moving a block changes what covers what.
  constexpr int S = 256;
  vr::Image img(S, S);
  Dice d(look.name + "face");
  const bool female = look.gender == 1;
  const Color lip = female ? Color(look.skin.r * 0.7f + 0.22f, look.skin.g * 0.45f + 0.05f, look.skin.b * 0.5f + 0.07f)
                           : Color(look.skin.r * 0.8f + 0.06f, look.skin.g * 0.6f, look.skin.b * 0.58f);
  const Color brow = look.hair.darkened(0.35f);
  const Color lash(0.06f, 0.045f, 0.04f);
  static const Color IRIS[] = {{0.28f, 0.17f, 0.08f}, {0.18f, 0.11f, 0.06f}, {0.22f, 0.38f, 0.5f}, {0.3f, 0.42f, 0.24f}};
  const Color iris = IRIS[d.next() % 4];
  // The gender test comes first, so only men use up a draw here. About one man in three gets
  // stubble.
  const bool stubble = look.gender == 0 && d.next() % 3 == 0;
  for (int y = 0; y < S; ++y)
    for (int x = 0; x < S; ++x) {
      float u = (static_cast<float>(x) + 0.5f) / S, v = (static_cast<float>(y) + 0.5f) / S;
      float n = 0.98f + 0.03f * static_cast<float>(d.next() % 100) / 99.0f;
      Color c = look.skin;
      if (v < 0.16f) c = look.hair;  // scalp under the hair
      // Folding u about the middle of the face mirrors everything: a feature placed at a positive
      // du is painted on both sides, and one at du = 0 sits in the centre.
      const float du = std::fabs(u - 0.5f);
      // Men only: a shadow of stubble round the mouth and chin, fading out at its edge
      // and under the nose so it follows the jaw instead of reading as a box.
      if (stubble) {
        // The first factor is full strength up to e = 0.6 and fades to nothing at the edge, e = 1.
        // The second rises from 0 at v = 0.615 to 1 at 0.64, which keeps the shadow clear of the
        // nostrils at 0.607.
        const float e = ellipse(du, v - 0.7f, 0.118f, 0.092f);
        const float w = std::clamp((1.0f - e) / 0.4f, 0.0f, 1.0f) * std::clamp((v - 0.615f) / 0.025f, 0.0f, 1.0f);
        if (w > 0.0f) c = mix(c, c.darkened(0.2f), 0.75f * w);
      }
      if (female && ellipse(du - 0.072f, v - 0.565f, 0.03f, 0.022f) < 1.0f) c = mix(c, Color(0.95f, 0.55f, 0.55f), 0.18f);
      // Nostrils.
      if (ellipse(du - 0.011f, v - 0.607f, 0.005f, 0.004f) < 1.0f) c = c.darkened(0.35f);
      // Brows, thinning toward the temples.
      {
        // t goes from 0 near the nose (du 0.03) to 1 at du 0.09. Over that span the brow's centre
        // rises by 0.006, since v grows downward, and its half-thickness falls to 55 percent, for
        // men from 0.0095 to about 0.0052.
        const float t = std::clamp((du - 0.03f) / 0.06f, 0.0f, 1.0f);
        if (ellipse(du - 0.06f, v - 0.418f + 0.006f * t, 0.034f, (female ? 0.0075f : 0.0095f) * (1.0f - 0.45f * t)) < 1.0f)
          c = brow;
      }
      // Eyes: white, iris, pupil and a dark upper lid line.
      const float ex = du - 0.058f, ey = v - 0.468f;
      // Painted from the largest shape to the smallest, so iris, pupil and glint each cover part
      // of the one before. They are nested in the test for the white, so none of them can spill
      // onto the skin.
      if (ellipse(ex, ey, 0.029f, 0.02f) < 1.0f) {
        c = Color(0.95f, 0.94f, 0.91f);
        if (ellipse(ex, ey + 0.001f, 0.0145f, 0.0185f) < 1.0f) c = iris;
        if (ellipse(ex, ey + 0.001f, 0.0065f, 0.009f) < 1.0f) c = Color(0.02f, 0.02f, 0.02f);
        if (ellipse(ex - 0.004f, ey + 0.007f, 0.003f, 0.004f) < 1.0f) c = Color(0.98f, 0.98f, 0.98f);  // glint
      }
      // The lid is the upper part of a band just inside a slightly larger ellipse. Straight above
      // the eye's centre the white ends at a value of about 0.69, so the men's limit of 0.7 starts
      // the line at that edge, while the women's 0.55 lets it reach into the white and look
      // heavier.
      const float lid = ellipse(ex, ey, 0.032f, 0.024f);
      if (lid < 1.0f && lid > (female ? 0.55f : 0.7f) && ey < -0.004f) c = lash;
      // Mouth: two lips and the line between them.
      const float m = ellipse(du, v - 0.655f, 0.037f, 0.0125f);
      // The upper lip is the darker one. The parting line painted after it is one pixel row thick
      // at this size and stops just short of the corners of the mouth.
      if (m < 1.0f) c = v < 0.655f ? lip.darkened(0.12f) : lip;
      if (std::fabs(v - 0.655f) < 0.0022f && du < 0.035f) c = lip.darkened(0.55f);
      img.set_pixel(x, y, Color(c.r * n, c.g * n, c.b * n, 1.0f));
    }
  auto tex = vr::Texture::from_image(std::move(img));
  tex->name = look.name + "_Head.png";
  return tex;
}

// Strands along v with ragged, cut-out tips in the last few rows (v near 1).
vr::TexturePtr hair_texture(const AvatarLook& look) {
  // Tone and tip are chosen once per column and reused for each row, which is what makes the noise
  // read as strands.
  constexpr int S = 64;
  vr::Image img(S, S);
  Dice d(look.name + "hair");
  std::vector<float> tone(S), tip(S);
  for (int x = 0; x < S; ++x) {
    tone[static_cast<size_t>(x)] = 0.8f + 0.35f * static_cast<float>(d.next() % 100) / 99.0f;
    tip[static_cast<size_t>(x)] = 0.93f + 0.07f * static_cast<float>(d.next() % 100) / 99.0f;
  }
  for (int y = 0; y < S; ++y)
    for (int x = 0; x < S; ++x) {
      float v = (static_cast<float>(y) + 0.5f) / S;
      float t = tone[static_cast<size_t>(x)] * (1.0f - 0.15f * v);
      // Tips lie between 0.93 and 1, so only the last four rows can be cut away. A column with tip
      // 0.95 is opaque through row 60 (v = 0.945) and clear from row 61 (v = 0.961). Meshes that
      // need solid hair must keep v below 0.93.
      float a = v < tip[static_cast<size_t>(x)] ? 1.0f : 0.0f;
      img.set_pixel(x, y, Color(std::min(1.0f, look.hair.r * t), std::min(1.0f, look.hair.g * t), std::min(1.0f, look.hair.b * t), a));
    }
  auto tex = vr::Texture::from_image(std::move(img));
  tex->name = look.name + "_Hair_Opacity.png";
  return tex;
}

std::shared_ptr<vr::StandardMaterial> material(const std::string& name, vr::TexturePtr tex) {
  auto m = std::make_shared<vr::StandardMaterial>();
  m->name = name;
  // White, so that the texture's colours show unchanged.
  m->albedo_color = Color(1, 1, 1, 1);
  m->albedo_texture = std::move(tex);
  m->roughness = 0.8f;
  return m;
}

// --- shapes ---

struct Key {
  // y is a height, or for the arm a distance from the shoulder, as a fraction of body height. rx
  // and rz are the half-width and half-depth there; the limbs leave rz at 0 and derive the depth
  // from rx.
  float y, rx, rz;
};

// Keys must be non-empty and in ascending y. Outside their span the nearest end key is returned
// whole, including its own y. Equal neighbours can't cause a division by zero, as y has to lie
// above the previous key and at or below this one. Example: the male torso at 0.55 lies halfway
// between 0.52 and 0.58, so rx is halfway between 0.095 and 0.088, at 0.0915.
Key lerp_keys(const std::vector<Key>& keys, float y) {
  if (y <= keys.front().y) return keys.front();
  for (size_t i = 1; i < keys.size(); ++i)
    if (y <= keys[i].y) {
      float t = (y - keys[i - 1].y) / (keys[i].y - keys[i - 1].y);
      return {y, vr::lerpf(keys[i - 1].rx, keys[i].rx, t), vr::lerpf(keys[i - 1].rz, keys[i].rz, t)};
    }
  return keys.back();
}

// Keeps a reference to the look, which must outlive the figure. The mesh methods share only the
// look, the rig and the height, and each fills its own builder, so they can be called in any
// order.
class Figure {
 public:
  explicit Figure(const AvatarLook& look) : look_(look), rig_(make_rig(look.frame)), h_(look.frame.height) {}

  const RigPose& rig() const { return rig_; }

  vr::SurfaceArrays body() {
    SkinnedBuilder b;
    // Torso in the trousers' colour below the shirt.
    b.loft(torso_rings(0.47f, 0.845f, 1.0f, 1.0f), 20, [](float al, float ar) { return swatch_uv(1, al, ar); },
           [&](vec3 p) { return torso_weights(p); }, true, false);
    // Side 0 is the left, at +x, and side 1 the right. The arm runs 0.318 out, the last key of
    // arm_radius, where the hand takes over.
    for (int side = 0; side < 2; ++side) {
      leg(b, side);
      foot(b, side);
      arm(b, side, 0.318f, 1.0f, true);
      hand(b, side);
    }
    // Neck.
    std::vector<Ring> neck;
    // The neck can stay open at both ends: its lower end is inside the torso and its upper end, at
    // 0.90, is inside the head, which reaches down to about 0.87.
    const float nr = 0.031f * h_ * (look_.gender ? 0.9f : 1.0f);
    for (float y : {0.80f, 0.85f, 0.9f}) neck.push_back({vec3(0, y * h_, -0.004f * h_), vec3(1, 0, 0), vec3(0, 0, 1), nr, nr * 1.05f});
    b.loft(neck, 12, [](float al, float ar) { return swatch_uv(0, al, ar); }, [&](vec3 p) { return neck_weights(p); }, false, false);
    return b.finish();
  }

  vr::SurfaceArrays head() {
    SkinnedBuilder b;
    const vec3 c = head_center();
    const vec3 r = head_radii();
    // The half-turn shift puts the front of the head, where the ellipsoid's u is 0, on u = 0.5,
    // the middle of the face texture.
    b.ellipsoid(c, r, 18, 32, [](float) { return vr::PI; }, [](float u, float v) { return vec2(u + 0.5f > 1.0f ? u - 0.5f : u + 0.5f, v); },
                [&](vec3 p) { return neck_weights(p); });
    // Nose and ears sample a single point of the face texture, beside the features and below the
    // scalp, where there is only skin.
    auto skin_uv = [](float, float) { return vec2(0.25f, 0.5f); };
    auto head_only = [](vec3) { return Weights{{HEAD, 1.0f}}; };
    b.ellipsoid(c + vec3(0, -0.013f * h_, r.z * 0.95f), vec3(0.0075f, 0.015f, 0.011f) * h_, 6, 10, [](float) { return vr::PI; }, skin_uv,
                head_only);
    for (float s : {1.0f, -1.0f})
      b.ellipsoid(c + vec3(s * r.x * 0.97f, -0.004f * h_, -0.004f * h_), vec3(0.008f, 0.017f, 0.011f) * h_, 5, 8,
                  [](float) { return vr::PI; }, skin_uv, head_only);
    vr::SurfaceArrays a = b.finish();
    // The lower face of a round head turns away from lights above and reads as a dark
    // jaw; its normals lean up, as on a face flatter than the ellipsoid.
    for (size_t i = 0; i < a.positions.size(); ++i) {
      // q is the position with the head scaled to a unit sphere, so -q.y grows toward the chin and
      // q.z toward the face. Their product limits the lift to the lower front: at q.y = -0.7 and
      // q.z = 0.7 it is about 0.27, and at the back or above the centre it is 0. This has to
      // follow finish(), which produces the normals.
      const vec3 q = (a.positions[i] - c) / r;
      const float lift = 0.55f * std::clamp(-q.y, 0.0f, 1.0f) * std::clamp(q.z, 0.0f, 1.0f);
      if (lift > 0.0f) a.normals[i] = glm::normalize(a.normals[i] + vec3(0, lift, 0));
    }
    return a;
  }

  vr::SurfaceArrays clothes() {
    SkinnedBuilder b;
    // The shirt uses the body's own torso profile, made 7 percent wider and 10 percent deeper, and
    // the same weight function, so it lies outside the skin and bends with it.
    b.loft(torso_rings(0.545f, 0.835f, 1.07f, 1.1f), 20, [](float al, float ar) { return swatch_uv(0, al, ar); },
           [&](vec3 p) { return torso_weights(p); }, false, false);
    // Long sleeves end at 0.3, a little before the wrist at 0.318. Short ones end at 0.085, just
    // past the 0.08 where arm() reaches the full sleeve width.
    for (int side = 0; side < 2; ++side) arm(b, side, look_.long_sleeves ? 0.3f : 0.085f, 1.18f, false);
    if (look_.skirt) {
      // Flared wide enough at the hips that the thighs stay inside.
      const Key keys[] = {{0.6f, 0.1f, 0.078f}, {0.54f, 0.135f, 0.097f}, {0.45f, 0.152f, 0.112f}, {0.36f, 0.165f, 0.125f}};
      std::vector<Ring> rings;
      for (const Key& k : keys)
        rings.push_back({vec3(0, k.y * h_, 0), vec3(1, 0, 0), vec3(0, 0, 1), k.rx * h_ * look_.build, k.rz * h_ * look_.build});
      b.loft(rings, 24, [](float al, float ar) { return swatch_uv(2, al, ar); },
             [&](vec3 p) {
               // From 0.56 of the height down to 0.40 the weight passes from the pelvis to the
               // thighs, and x decides how they share it. At the hem (t = 1) with x = 0.06 of the
               // height, xn is 0.5, so the left thigh gets 0.75 and the right 0.25. On the centre
               // line both pull equally, which keeps the cloth in one piece between the legs. The
               // three weights add up to one.
               float t = smooth01(0.56f * h_ - p.y, 0.0f, 0.16f * h_);
               float xn = std::clamp(p.x / (0.12f * h_), -1.0f, 1.0f);
               return Weights{{PELVIS, 1.0f - t}, {L_THIGH, t * (0.5f + 0.5f * xn)}, {R_THIGH, t * (0.5f - 0.5f * xn)}};
             },
             false, false);
    }
    if (look_.cap) {
      // At 1.1 times the head's radii the cap clears the hair shell, which is at most 1.075 times.
      const vec3 c = head_center(), r = head_radii() * 1.1f;
      // The ellipsoid passes the angle round first and the polar fraction second, the reverse of
      // swatch_uv's order, hence the swap.
      auto cap_uv = [](float u, float v) { return swatch_uv(3, v, u); };
      auto head_only = [](vec3) { return Weights{{HEAD, 1.0f}}; };
      // The rim's polar angle goes from 0.34 pi at the front to 0.40 pi at the back, so the cap
      // sits lower behind. The brim's height is worked out from the same 0.34, and the two must
      // change together.
      b.ellipsoid(c, r, 6, 24, [](float phi) { return vr::PI * (0.34f + 0.06f * (1.0f - std::cos(phi)) * 0.5f); }, cap_uv, head_only);
      const float brim_y = c.y + r.y * std::cos(0.34f * vr::PI) - 0.004f * h_;
      b.ellipsoid(vec3(0, brim_y, c.z + r.z * 0.75f), vec3(r.x * 0.95f, 0.005f * h_, r.z * 0.55f), 4, 16, [](float) { return vr::PI; },
                  cap_uv, head_only);
    }
    return b.finish();
  }

  vr::SurfaceArrays hair() {
    SkinnedBuilder b;
    // Cropped hair would be hidden by the cap, so the builder is left empty and build_avatar
    // leaves out the mesh.
    if (look_.cap && look_.hair_style == HairStyle::Buzz) return b.finish();
    const vec3 c = head_center();
    float scale = look_.hair_style == HairStyle::Buzz ? 1.03f : 1.075f;
    // Where the hairline lies, as polar angles in fractions of pi: larger values reach further
    // down the head.
    float front = 0.30f, back = 0.62f;
    switch (look_.hair_style) {
      case HairStyle::Buzz: front = 0.33f; back = 0.58f; break;
      case HairStyle::Bob: back = 0.74f; break;
      case HairStyle::Long: back = 0.7f; break;
      default: break;
    }
    if (look_.cap) back = std::min(back, 0.6f);
    const vec3 r = head_radii() * scale;
    auto cap_weights = [](vec3) { return Weights{{HEAD, 1.0f}}; };
    // The cosine term eases from front to back: with 0.30 and 0.62 the edge is at 0.30 pi over the
    // forehead, 0.46 pi at the sides and 0.62 pi behind. v reaches 1 at that edge, so the
    // texture's ragged tips form the hairline.
    b.ellipsoid(c, r, 10, 28, [=](float phi) { return vr::PI * (front + (back - front) * (1.0f - std::cos(phi)) * 0.5f); },
                [](float u, float v) { return vec2(u, v); }, cap_weights);
    if (look_.hair_style == HairStyle::Long) {
      // A curved sheet down the back to the shoulder blades.
      const int cols = 14, rows = 8;
      std::vector<uint32_t> grid;
      for (int j = 0; j <= rows; ++j)
        for (int i = 0; i <= cols; ++i) {
          float t = static_cast<float>(j) / rows;
          // 180 degrees is straight back, so the sheet spans 70 degrees to either side of it. It
          // starts on the hair shell's radius and widens to 1.25 times that at the bottom.
          float phi = vr::deg_to_rad(110.0f + 140.0f * static_cast<float>(i) / cols);
          float rad = vr::lerpf(1.0f, 1.25f, t);
          vec3 p(std::sin(phi) * r.x * rad, vr::lerpf(c.y - 0.01f * h_, 0.75f * h_, t), c.z + std::cos(phi) * r.z * rad);
          // v ends at 1 so the lower edge gets the cut-out tips. The weight moves from the head to
          // the upper spine on the way down, so when the head turns, the ends stay with the back.
          grid.push_back(b.vertex(p, vec2(static_cast<float>(i) / cols, 0.2f + 0.8f * t), blend(HEAD, SPINE2, smooth01(t, 0.3f, 1.0f))));
        }
      for (int j = 0; j < rows; ++j)
        for (int i = 0; i < cols; ++i) {
          // Each row holds cols + 1 vertices, one more than its cells. Row 1, column 2 is
          // therefore entry 17 of the grid.
          uint32_t a = grid[static_cast<size_t>(j * (cols + 1) + i)], bb = grid[static_cast<size_t>(j * (cols + 1) + i + 1)];
          uint32_t cc = grid[static_cast<size_t>((j + 1) * (cols + 1) + i)], d = grid[static_cast<size_t>((j + 1) * (cols + 1) + i + 1)];
          const vec3 inside(0, c.y, c.z);
          b.triangle(a, cc, d, inside);
          b.triangle(a, d, bb, inside);
        }
    }
    if (look_.hair_style == HairStyle::Bun) {
      const float br = 0.034f * h_;
      // Scaling v by 0.7 keeps the bun away from the transparent tips, so it has no holes.
      b.ellipsoid(c + vec3(0, 0.035f * h_, -r.z * 0.98f), vec3(br), 6, 12, [](float) { return vr::PI; },
                  [](float u, float v) { return vec2(u, v * 0.7f); }, cap_weights);
    }
    return b.finish();
  }

 private:
  // Head, hair and cap all take their placement from these two functions, so the three move and
  // scale together.
  vec3 head_center() const { return vec3(0, 0.935f * h_, 0.008f * h_); }
  vec3 head_radii() const { return vec3(0.056f, 0.068f, 0.064f) * h_ * (look_.gender ? 0.97f : 1.0f); }

  // Heights must ascend, as lerp_keys requires. These are the bare proportions; torso_rings
  // applies shoulders, hips, build and clothing growth.
  std::vector<Key> torso_keys() const {
    if (look_.gender == 1)
      return {{0.47f, 0.092f, 0.066f}, {0.52f, 0.104f, 0.073f}, {0.58f, 0.08f, 0.058f}, {0.64f, 0.081f, 0.06f},
              {0.70f, 0.09f, 0.074f},  {0.75f, 0.094f, 0.07f},  {0.81f, 0.09f, 0.056f}, {0.835f, 0.048f, 0.04f},
              {0.845f, 0.028f, 0.028f}};
    return {{0.47f, 0.085f, 0.062f}, {0.52f, 0.095f, 0.068f}, {0.58f, 0.088f, 0.062f}, {0.64f, 0.092f, 0.064f},
            {0.71f, 0.105f, 0.07f},  {0.77f, 0.112f, 0.068f}, {0.81f, 0.10f, 0.06f},   {0.835f, 0.05f, 0.045f},
            {0.845f, 0.03f, 0.03f}};
  }

  std::vector<Ring> torso_rings(float from, float to, float grow_x, float grow_z) const {
    std::vector<Ring> rings;
    const auto keys = torso_keys();
    const int n = 18;
    for (int i = 0; i <= n; ++i) {
      float y = vr::lerpf(from, to, static_cast<float>(i) / n);
      Key k = lerp_keys(keys, y);
      // Shoulder width comes in gradually between 0.7 and 0.8 of the height. The factor applies to
      // the width only, so broad shoulders don't deepen the chest.
      float sx = y > 0.7f ? vr::lerpf(1.0f, look_.frame.shoulder, smooth01(y, 0.7f, 0.8f)) : (y < 0.56f ? look_.frame.hips : 1.0f);
      float zoff = (look_.gender == 1 && y > 0.68f && y < 0.78f) ? 0.008f * h_ : 0.0f;
      // Below the hip joints the body narrows into the crotch, front and back inside the
      // thighs, so no square edge shows between the legs.
      const float crotch = 1.0f - smooth01(y, 0.535f, 0.47f);
      // crotch is 1 from 0.535 upward and falls to 0 at 0.47, the limits being given in descending
      // order. The last factor then goes from 1 to 0.4, so the lowest male ring shrinks from a
      // half-width of 0.085 to 0.034 before the other factors.
      rings.push_back({vec3(0, y * h_, zoff), vec3(1, 0, 0), vec3(0, 0, 1),
                       k.rx * h_ * sx * look_.build * grow_x * (0.4f + 0.6f * crotch),
                       k.rz * h_ * look_.build * grow_z * (0.4f + 0.6f * crotch)});
    }
    return rings;
  }

  Weights torso_weights(vec3 p) const {
    const float y = p.y / h_;
    Weights w;
    if (y < 0.575f) w = blend(PELVIS, SPINE, smooth01(y, 0.55f, 0.595f));
    else if (y < 0.645f) w = blend(SPINE, SPINE1, smooth01(y, 0.625f, 0.665f));
    else if (y < 0.79f) w = blend(SPINE1, SPINE2, smooth01(y, 0.695f, 0.735f));
    else w = blend(SPINE2, NECK, smooth01(y, 0.83f, 0.85f));
    const float ax = std::fabs(p.x) / h_;
    const float sh = smooth01(ax, 0.055f, 0.1f) * smooth01(y, 0.74f, 0.79f);
    // Near the shoulders the clavicle takes a share. Scaling the existing weights by the remainder
    // first keeps the sum at one: with sh = 0.4, weights of 0.7 and 0.3 become 0.42 and 0.18
    // beside the clavicle's 0.4.
    if (sh > 0.0f) {
      int clav = p.x > 0 ? L_CLAVICLE : R_CLAVICLE;
      for (auto& in : w) in.weight *= 1.0f - sh;
      w.push_back({clav, sh});
    }
    return w;
  }

  // Serves both the neck and the head, so the two surfaces move alike where they overlap. At the
  // 0.85 switch both formulas give the neck bone full weight, so the weights don't jump there.
  Weights neck_weights(vec3 p) const {
    const float y = p.y / h_;
    if (y < 0.85f) return blend(SPINE2, NECK, smooth01(y, 0.815f, 0.845f));
    return blend(NECK, HEAD, smooth01(y, 0.862f, 0.885f));
  }

  void leg(SkinnedBuilder& b, int side) const {
    const int thigh = side == 0 ? L_THIGH : R_THIGH;
    const float x = rig_.head[static_cast<size_t>(thigh)].x;
    const float fem = look_.gender ? 1.06f : 1.0f;
    // Listed from the hip down and used directly as rings, never through lerp_keys, so the
    // descending order is fine here.
    const std::vector<Key> keys = {{0.535f, 0.066f, 0}, {0.50f, 0.064f, 0}, {0.42f, 0.055f, 0}, {0.33f, 0.045f, 0},
                                   {0.285f, 0.04f, 0},  {0.24f, 0.042f, 0}, {0.17f, 0.036f, 0}, {0.09f, 0.027f, 0},
                                   {0.05f, 0.025f, 0}};
    std::vector<Ring> rings;
    for (const Key& k : keys) {
      float r = k.rx * h_ * look_.build * (k.y > 0.3f ? fem : 1.0f);
      // Sets the calf back slightly; the figure faces +z.
      float z = k.y < 0.26f && k.y > 0.1f ? -0.004f * h_ : 0.0f;
      rings.push_back({vec3(x, k.y * h_, z), vec3(1, 0, 0), vec3(0, 0, 1), r, r * 0.96f});
    }
    b.loft(rings, 14, [](float al, float ar) { return swatch_uv(1, al, ar); },
           [=, this](vec3 p) {
             const float y = p.y / h_;
             if (y > 0.45f) return blend(thigh, PELVIS, 0.72f * smooth01(y, 0.46f, 0.535f));
             if (y > 0.15f) return blend(thigh, thigh + 1, smooth01(y, 0.31f, 0.26f));
             return blend(thigh + 1, thigh + 2, smooth01(y, 0.064f, 0.034f));
           },
           true, true);
  }

  void foot(SkinnedBuilder& b, int side) const {
    const int thigh = side == 0 ? L_THIGH : R_THIGH;
    const float x = rig_.head[static_cast<size_t>(thigh)].x;
    struct F {
      float z, hw, hh;
    };
    const F keys[] = {{-0.035f, 0.022f, 0.026f}, {-0.02f, 0.03f, 0.032f}, {0.03f, 0.033f, 0.03f},
                      {0.08f, 0.037f, 0.022f},   {0.12f, 0.03f, 0.015f},  {0.135f, 0.016f, 0.01f}};
    std::vector<Ring> rings;
    // These rings run from heel to toe instead of upward. Each centre is as high as the ring's own
    // vertical radius, so every ring touches y = 0 and the sole is flat on the ground.
    for (const F& k : keys) rings.push_back({vec3(x, k.hh * h_, k.z * h_), vec3(1, 0, 0), vec3(0, 1, 0), k.hw * h_, k.hh * h_});
    b.loft(rings, 12, [](float al, float ar) { return swatch_uv(2, al, ar); },
           [=, this](vec3 p) { return blend(thigh + 2, thigh + 1, 0.3f * smooth01(p.y / h_, 0.04f, 0.06f)); }, true, true);
  }

  // Radius of the arm `d` heights out from the shoulder, before the sleeve's growth.
  float arm_radius(float d) const {
    static const std::vector<Key> keys = {{0.0f, 0.041f, 0}, {0.06f, 0.036f, 0}, {0.15f, 0.03f, 0}, {0.17f, 0.029f, 0},
                                          {0.2f, 0.03f, 0},  {0.28f, 0.024f, 0}, {0.318f, 0.02f, 0}};
    return lerp_keys(keys, d).rx * h_ * (look_.gender ? 0.9f : 1.0f) * look_.build;
  }

  // The arm's bind-pose axes: along it, and across it in the body's plane (pointing up
  // and out); the third is +z.
  static vec3 arm_across(int side) {
    // Perpendicular to the arm as long as the arm lies in the body's plane and points outward,
    // toward +x on the left and -x on the right.
    const vec3 along = arm_direction(side);
    return glm::normalize(vec3(side == 0 ? -along.y : along.y, std::fabs(along.x), 0.0f));
  }

  // An arm tube from the shoulder out to `to` (in heights) along the bound arm, and a
  // ball over the shoulder joint that turns with the upper arm: round the joint, it
  // covers the bend whichever way the arm goes.
  void arm(SkinnedBuilder& b, int side, float to, float grow, bool cap_end) const {
    const int clav = side == 0 ? L_CLAVICLE : R_CLAVICLE;
    // Bone numbers run clavicle, upper arm, forearm, hand; the offsets +1 to +3 here and in the
    // weights depend on that.
    const vec3 shoulder = rig_.head[static_cast<size_t>(clav + 1)];
    const vec3 along = arm_direction(side), across = arm_across(side);
    std::vector<float> at = {0.0f};
    for (float d : {0.03f, 0.06f, 0.1f, 0.15f, 0.17f, 0.2f, 0.24f, 0.28f, 0.3f, 0.318f})
      if (d > 1e-3f && d < to - 1e-3f) at.push_back(d);
    at.push_back(to);
    std::vector<Ring> rings;
    for (float d : at) {
      // The tube's open end sits inside the shoulder ball and a sleeve swells out of
      // the ball over a few centimetres, so no rim pokes through the ball in a point.
      const float r = arm_radius(d) * (d < 1e-3f ? 0.8f : 1.0f + (grow - 1.0f) * smooth01(d, 0.0f, 0.08f));
      rings.push_back({shoulder + along * (d * h_), across, vec3(0, 0, 1), r, r * 0.95f});
    }
    auto weights = [=, this](vec3 p) {
      // Distance along the arm, measured on the axis so that points round one ring get equal
      // weights. The shoulder blends from -0.02 to 0.05, the elbow from 0.15 to 0.19, and the
      // wrist from 0.305 to 0.325.
      const float d = glm::dot(p - shoulder, along) / h_;
      if (d < 0.09f) return blend(clav, clav + 1, smooth01(d, -0.02f, 0.05f));
      if (d < 0.25f) return blend(clav + 1, clav + 2, smooth01(d, 0.15f, 0.19f));
      return blend(clav + 2, clav + 3, smooth01(d, 0.305f, 0.325f));
    };
    b.loft(rings, 16, [=](float al, float ar) { return swatch_uv(0, al, ar); }, weights, false, cap_end);
    // Kept low and flat on top so it rounds the shoulder off rather than raising it.
    const float r = arm_radius(0.0f) * (1.0f + (grow - 1.0f) * 0.4f);
    b.ellipsoid(shoulder - vec3(0, 0.012f * h_, 0), vec3(r, r * 0.78f, r * 0.95f), 8, 16, [](float) { return vr::PI; },
                [](float u, float v) { return swatch_uv(0, v, u); },
                [=](vec3) { return Weights{{clav + 1, 1.0f}}; });
  }

  // A hand: palm, four fingers curled a little toward the palm and a thumb in front.
  // Bound with the arm, the palm faces down and the thumb forward (+z).
  void hand(SkinnedBuilder& b, int side) const {
    const int hand = side == 0 ? L_HAND : R_HAND;
    const vec3 wrist = rig_.head[static_cast<size_t>(hand)];
    const vec3 along = arm_direction(side), across = arm_across(side), fwd(0, 0, 1);
    const float k = h_ * (look_.gender ? 0.9f : 1.0f);
    auto uv = [](float al, float ar) { return swatch_uv(0, al, ar); };
    // The whole hand follows one bone, so the fingers' curl is fixed in the mesh and can't be
    // animated.
    auto bone = [=](vec3) { return Weights{{hand, 1.0f}}; };
    // Toward the palm: down in the bind pose.
    const vec3 palm_side = -across;
    struct F {
      float d, thick, wide;
    };
    // Starts slightly behind the wrist, so its open end is hidden in the forearm.
    const F palm[] = {{-0.012f, 0.016f, 0.021f}, {0.015f, 0.017f, 0.027f}, {0.042f, 0.015f, 0.03f}, {0.056f, 0.012f, 0.029f}};
    std::vector<Ring> rings;
    for (const F& f : palm)
      rings.push_back({wrist + along * (f.d * k) + palm_side * (0.003f * k), across, fwd, f.thick * k, f.wide * k});
    b.loft(rings, 12, uv, bone, false, true);
    // Fingers, from the thumb side: index, middle, ring, little.
    const float lengths[] = {0.046f, 0.052f, 0.048f, 0.038f};
    for (int f = 0; f < 4; ++f) {
      // Offsets across the palm are 0.021, 0.007, -0.007 and -0.021, from the thumb's side
      // backward.
      const float z = (0.021f - 0.014f * static_cast<float>(f)) * k;
      std::vector<Ring> finger;
      for (int i = 0; i <= 4; ++i) {
        const float t = static_cast<float>(i) / 4.0f;
        // Fingers begin at 0.048, inside the palm, which ends at 0.056, so their roots need no
        // cap.
        const float d = 0.048f + lengths[f] * t;
        const float curl = 0.012f * t * t;  // the tips turn toward the palm
        const float r = (0.0072f - 0.0022f * t) * k;
        finger.push_back({wrist + along * (d * k) + palm_side * ((0.002f + curl) * k) + fwd * z, across, fwd, r * 0.85f, r});
      }
      b.loft(finger, 8, uv, bone, false, true);
    }
    // The thumb leaves the palm's front edge and points along the hand.
    std::vector<Ring> thumb;
    const vec3 root = wrist + along * (0.012f * k) + fwd * (0.022f * k) + palm_side * (0.004f * k);
    // The thumb leans out of the plane the other tubes are built in, so its ring axes are derived
    // from its own direction with cross products and normalized, as a ring needs unit axes.
    const vec3 tip_dir = glm::normalize(along * 0.85f + fwd * 0.45f + palm_side * 0.25f);
    for (int i = 0; i <= 4; ++i) {
      const float t = static_cast<float>(i) / 4.0f;
      const float r = (0.0095f - 0.003f * t) * k;
      thumb.push_back({root + tip_dir * (0.05f * k * t), glm::normalize(glm::cross(tip_dir, fwd)), glm::normalize(glm::cross(glm::cross(tip_dir, fwd), tip_dir)), r, r});
    }
    b.loft(thumb, 8, uv, bone, true, true);
  }

  const AvatarLook& look_;
  RigPose rig_;
  float h_;
};

}  // namespace

const std::vector<CastEntry>& avatar_cast() { return CAST; }

// Each draw shifts all later ones, so inserting, removing or reordering one changes the look of
// existing names. Add new random traits after the last draw, and fixed overrides after that.
AvatarLook avatar_look(const std::string& name, int gender) {
  AvatarLook l;
  l.name = name;
  l.gender = gender;
  Dice d(name);
  l.frame.height = gender ? d.range(1.58f, 1.74f) : d.range(1.70f, 1.90f);
  l.frame.shoulder = gender ? d.range(0.9f, 0.98f) : d.range(1.0f, 1.12f);
  l.frame.hips = gender ? d.range(1.06f, 1.14f) : d.range(0.94f, 1.0f);
  l.build = d.range(0.9f, 1.15f);
  l.skin = d.pick(SKINS);
  l.hair = d.pick(HAIRS);
  // Only the two light entries, blond and grey, have both red and green above 0.5. About half the
  // men who draw one get dark brown instead. The extra draw happens just for them.
  if (gender == 0 && l.hair.r > 0.5f && l.hair.g > 0.5f && d.next() % 2) l.hair = HAIRS[1];
  l.shirt = d.pick(SHIRTS);
  l.trim = l.shirt.darkened(0.35f);
  l.trousers = d.pick(TROUSERS);
  l.shoes = d.pick(SHOES);
  if (gender) {
    static const HairStyle styles[] = {HairStyle::Long, HairStyle::Bun, HairStyle::Bob, HairStyle::Long, HairStyle::Short};
    l.hair_style = d.pick(styles);
    l.skirt = d.next() % 5 < 2;
    // body() colours the legs from the trousers swatch, so bare legs are made by changing that
    // colour.
    if (l.skirt) l.trousers = l.skin.darkened(0.1f);  // bare legs or tights under the skirt
    // Replaces values already drawn without drawing again. name.back() is valid because a name
    // containing "Party" can't be empty.
    if (name.find("Party") != std::string::npos) {
      l.shirt = name.back() == '1' ? Color(0.85f, 0.12f, 0.45f) : Color(0.62f, 0.78f, 0.95f);
      l.skirt = true;
      l.trousers = l.skin.darkened(0.05f);
    }
  } else {
    static const HairStyle styles[] = {HairStyle::Short, HairStyle::Buzz, HairStyle::Short, HairStyle::Bob};
    l.hair_style = d.pick(styles);
    l.long_sleeves = d.next() % 3 == 0;
  }
  if (name == "Male_Adult_03") {  // the guard: dark uniform and cap
    l.shirt = Color(0.10f, 0.13f, 0.22f);
    l.trim = Color(0.78f, 0.64f, 0.22f);
    l.trousers = Color(0.07f, 0.08f, 0.12f);
    l.shoes = Color(0.05f, 0.05f, 0.05f);
    l.hair = HAIRS[0];
    l.hair_style = HairStyle::Short;
    l.long_sleeves = true;
    l.cap = true;
    l.frame.height = 1.84f;
    l.frame.shoulder = 1.1f;
  }
  return l;
}

std::unique_ptr<vr::Node3D> build_avatar(const AvatarLook& look) {
  Figure fig(look);
  auto root = std::make_unique<vr::Node3D>(look.name);
  vr::Skeleton3D* sk = root->add_child(make_skeleton(fig.rig()));
  auto skin = std::make_shared<vr::Skin>();
  // Binds are added in bone order, so the bone numbers in the vertex weights also serve as bind
  // indices. The inverse of each bone's rest transform takes a vertex into that bone's space, so
  // the mesh keeps its shape while the skeleton is at rest.
  for (int b = 0; b < BONE_COUNT; ++b) skin->add_bind(b, glm::inverse(fig.rig().global(b)), bone_name(b));

  // Positions in these arrays are the swatch numbers passed to swatch_uv in Figure: for the body 0
  // is skin, 1 trousers and 2 shoes; for the clothes 0 is the shirt, 2 the skirt and 3 the cap.
  const Color body_colors[4] = {look.skin, look.trousers, look.shoes, look.trim};
  const Color cloth_colors[4] = {look.shirt, look.trim, look.shirt.darkened(0.1f), look.shirt.darkened(0.15f)};
  auto hair_mat = material(look.name + "_Hair_Opacity", hair_texture(look));
  hair_mat->roughness = 0.7f;
  struct Part {
    const char* name;
    vr::SurfaceArrays arrays;
    std::shared_ptr<vr::StandardMaterial> mat;
  };
  Part parts[] = {
      {"Body", fig.body(), material(look.name + "_Body", atlas(look.name + "_Body.png", body_colors, 1))},
      {"Head", fig.head(), material(look.name + "_Head", face_texture(look))},
      {"Clothes", fig.clothes(), material(look.name + "_Clothes", atlas(look.name + "_Clothes.png", cloth_colors, 2))},
      {"Hair", fig.hair(), hair_mat},
  };
  for (Part& p : parts) {
    // An empty part, such as cropped hair under a cap, gets no node, so code that looks up "Hair"
    // must allow for its absence.
    if (p.arrays.vertex_count() == 0) continue;
    auto mesh = std::make_shared<vr::Mesh>();
    mesh->name = p.name;
    mesh->add_surface(std::move(p.arrays), p.mat);
    auto* mi = sk->add<vr::MeshInstance3D>(p.name);
    // All parts share one skeleton and one skin, so a single pose moves them together.
    mi->mesh = mesh;
    mi->skeleton = sk;
    mi->skin = skin;
  }
  return root;
}

}  // namespace assetgen
