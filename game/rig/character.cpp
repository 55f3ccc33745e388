/*
 * Builds a person from a Record of preset numbers and optional colours. figure_look first turns
 * the record into measures and colours, then setup clears the old figure and hangs joints and mesh
 * pieces from a new body root, working from the legs up to the head. The small builders funnel
 * into _piece, taking either a material shared through mats or one of their own. The joint
 * pointers left behind are what pose_joint hands out by index and what set_weapon hangs a weapon
 * from, so setup has to run before either is of use.
 */
#include "game/rig/character.h"

#include <algorithm>
#include <cmath>

#include "engine/render/shared_mesh.h"
#include "engine/render/texture.h"
#include "game/rig/contact_disc.h"
#include "game/world/cache_key.h"
#include "game/world/soft_disc.h"

namespace game {

using vr::Color;
using vr::MeshInstance3D;
using vr::Node3D;
using vr::vec3;

// figure_look picks from this and the CLOTH table with literal sizes in its wrap calls, so adding
// or removing an entry means changing the matching number there; a shorter table with the old
// number would be read past its end.
const std::array<Color, 5> SKIN = {Color(0.577f, 0.466f, 0.363f), Color(0.518f, 0.392f, 0.289f),
                                   Color(0.422f, 0.303f, 0.215f), Color(0.614f, 0.511f, 0.422f),
                                   Color(0.355f, 0.252f, 0.178f)};
const std::array<Color, 6> HAIR = {Color(0.09f, 0.07f, 0.06f), Color(0.18f, 0.12f, 0.08f),
                                   Color(0.3f, 0.2f, 0.12f),   Color(0.38f, 0.26f, 0.14f),
                                   Color(0.72f, 0.66f, 0.58f), Color(0.04f, 0.04f, 0.05f)};
const std::array<Color, 5> EYE_COL = {Color(0.25f, 0.16f, 0.08f), Color(0.15f, 0.1f, 0.06f),
                                      Color(0.22f, 0.35f, 0.45f), Color(0.3f, 0.45f, 0.25f),
                                      Color(0.4f, 0.42f, 0.45f)};
const std::array<Color, 8> CLOTH = {Color(0.09f, 0.22f, 0.18f), Color(0.08f, 0.08f, 0.09f),
                                    Color(0.55f, 0.44f, 0.3f),  Color(0.72f, 0.73f, 0.75f),
                                    Color(0.36f, 0.12f, 0.12f), Color(0.13f, 0.16f, 0.3f),
                                    Color(0.8f, 0.66f, 0.3f),   Color(0.9f, 0.89f, 0.85f)};

namespace {

// The remainder of a negative number is negative in C++, hence the second step: -1 with n = 5
// gives -1, then 4, and 4 stays; 5 gives 0. n must be above zero.
int wrap(int64_t v, int n) { return static_cast<int>(((v % n) + n) % n); }
// Clamps while still 64 bits wide, so a huge number ends at hi instead of being cut down to some
// arbitrary int first.
int held(int64_t v, int lo, int hi) { return static_cast<int>(std::clamp<int64_t>(v, lo, hi)); }

}  // namespace

// The values for the keys figure_look reads match the fallbacks it uses when a key is absent, so a
// partial record and a default one look alike; change both together.
Record Character::defaults() {
  return Record{{"gender", 0}, {"face", 0}, {"eyes", 0},  {"hair", 0},   {"color", 0},
                {"height", 1}, {"build", 1}, {"walk", 0}, {"outfit", 1}, {"skin", 1}};
}

FigureLook figure_look(const Record& r) {
  FigureLook k;
  // Out-of-domain sizes and faces are held to the nearest preset rather than read past
  // the tables.
  k.gender = r.whole("gender", 0) == 1 ? 1 : 0;
  k.face = held(r.whole("face", 0), 0, 4);
  // Colours and styles go round instead of stopping at the end: colour 8 is colour 0 again and -1
  // is colour 7.
  k.eyes = wrap(r.whole("eyes", 0), 5);
  k.hair = wrap(r.whole("hair", 0), 6);
  k.color = wrap(r.whole("color", 0), 8);
  k.skin = wrap(r.whole("skin", 1), 5);
  k.height = held(r.whole("height", 1), 0, 2);
  k.build = held(r.whole("build", 1), 0, 2);
  // The outfit is compared, not used as an index, so the wide range only keeps the narrowing to
  // int harmless. Numbers other than 0 and 2 dress alike.
  k.outfit = static_cast<int>(std::clamp<int64_t>(r.whole("outfit", 1), -1000, 1000));
  const bool f = k.female();
  const float heights[3] = {0.94f, 1.0f, 1.06f}, widths[3] = {0.88f, 1.0f, 1.16f}, depths[3] = {0.9f, 1.0f, 1.12f};
  // Height, build and gender multiply: a slight woman gets bw = 0.88 * 0.92 = 0.8096.
  k.vb = heights[k.height] * (f ? VB_F : VB_M);
  k.bw = widths[k.build] * (f ? 0.92f : 1.0f);
  k.bd = depths[k.build] * (f ? 0.95f : 1.0f);
  k.sh_x = f ? 0.16f : 0.18f;
  k.hip_k = f ? 1.12f : 1.0f;
  k.waist_k = f ? 0.86f : 1.0f;
  k.sh_k = f ? 0.9f : 1.0f;
  k.neck_extra = f ? 0.011f : 0.0f;
  k.hip_y = 0.94f * k.vb;
  // The longer neck is taken out of the torso, which lowers the shoulders by the same amount. At
  // vb = 1 the shoulder stands at 0.94 + 0.06 + 0.52 - 0.04 = 1.48, or 1.469 with neck_extra at
  // 0.011.
  k.torso_h = 0.52f * k.vb - k.neck_extra;
  k.shoulder_y = k.hip_y + 0.06f * k.vb + k.torso_h - 0.04f;
  k.skin_c = SKIN[static_cast<size_t>(k.skin)];
  k.cloth = CLOTH[static_cast<size_t>(k.color)];
  if (k.outfit == 0) {
    k.trouser = Color(0.1f, 0.13f, 0.26f);
  } else if (k.outfit == 2) {
    k.trouser = k.cloth.darkened(0.42f);
  } else {
    // A "trouser" entry counts only in this branch and only if it holds a colour; otherwise the
    // trousers are a darker shade of the preset cloth.
    const Value* t = r.find("trouser");
    k.trouser = t && t->is_color() ? t->color() : k.cloth.darkened(0.25f);
  }
  k.shoe = k.outfit == 2 ? Color(0.1f, 0.07f, 0.05f) : Color(0.155f, 0.105f, 0.065f);
  // A worn outfit's colours win over the presets: shirt, trousers (its second colour), shoes.
  auto worn = [&](const char* key, Color& into) {
    const Value* v = r.find(key);
    if (v && v->is_color()) into = v->color();
  };
  // Comes after the trousers are derived, so a worn shirt alone leaves them in the shade of the
  // preset cloth, and before the sleeves, so long sleeves take the worn shirt's colour.
  worn("shirt", k.cloth);
  worn("shirt2", k.trouser);
  worn("shoes", k.shoe);
  k.sole = Color(0.215f, 0.185f, 0.155f);
  k.sleeve = k.outfit == 0 ? k.skin_c : k.cloth;
  return k;
}

// ---------------------------------------------------------------- materials

vr::StandardMaterialPtr Character::_mat(Color c, float rough, float metal) {
  // Figures are opaque and never brighter than white: alpha and overbright channels
  // make no material of their own.
  const Color lit(std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f), std::clamp(c.b, 0.0f, 1.0f), 1.0f);
  const std::string key = cache_key::color(lit) + "|" + cache_key::number(rough, 4) + "|" + cache_key::number(metal, 4);
  // Pieces that agree on the key share one material object, so altering the returned material
  // changes all of them. Use _own_mat for a piece that must vary alone.
  auto it = mats.find(key);
  if (it != mats.end()) return it->second;
  auto m = std::make_shared<vr::StandardMaterial>();
  m->albedo_color = Color(c.r, c.g, c.b, 1.0f);
  m->roughness = rough;
  m->metallic = metal;
  m->specular = 0.0f;
  mats.emplace(key, m);
  return m;
}

// Stays out of mats, so each call yields a separate material, and draws both sides of the surface.
// The wedge, taper and loft builders use it.
vr::StandardMaterialPtr Character::_own_mat(Color c, float rough) {
  auto m = std::make_shared<vr::StandardMaterial>();
  m->albedo_color = Color(c.r, c.g, c.b, 1.0f);
  m->roughness = rough;
  m->specular = 0.0f;
  m->cull_mode = vr::CullMode::Off;
  return m;
}

// ---------------------------------------------------------------- builders

Node3D* Character::_joint(Node3D* parent, const std::string& name, vec3 pos, vec3 rot_deg) {
  // The parent owns the new node; the returned pointer is only borrowed and goes stale once the
  // parent drops it. Position and rotation are in the parent's space.
  Node3D* j = parent->add<Node3D>(name);
  j->set_position(pos);
  j->set_rotation_degrees(rot_deg);
  return j;
}

MeshInstance3D* Character::_piece(Node3D* parent, vr::MeshPtr mesh, vr::MaterialPtr mat, vec3 pos) {
  auto* mi = parent->add<MeshInstance3D>(std::move(mesh), std::move(mat), "piece");
  mi->set_position(pos);
  return mi;
}

MeshInstance3D* Character::_cyl(Node3D* parent, float top_r, float bottom_r, float h, int sides, Color c,
                                vec3 centre, float rough) {
  return _piece(parent, vr::shared_cylinder_mesh(top_r, bottom_r, h, sides), _mat(c, rough), centre);
}

MeshInstance3D* Character::_sph(Node3D* parent, float r, float h, Color c, vec3 centre, vec3 scale, float rough) {
  MeshInstance3D* mi = _piece(parent, vr::shared_sphere_mesh(r, h, 12, 6), _mat(c, rough), centre);
  mi->set_scale(scale);
  return mi;
}

MeshInstance3D* Character::_box(Node3D* parent, vec3 size, Color c, vec3 centre, float rough) {
  return _piece(parent, vr::shared_box_mesh(size), _mat(c, rough), centre);
}

static vr::MeshPtr mesh_from(vr::SurfaceArrays a) {
  auto m = std::make_shared<vr::Mesh>();
  m->add_surface(std::move(a));
  return m;
}

MeshInstance3D* Character::_wedge_z(Node3D* parent, float wb, float wf, float z0, float z1, float hb, float hf,
                                    Color c, vec3 pos, float rough) {
  return _piece(parent, mesh_from(wedge_z_arrays(wb, wf, z0, z1, hb, hf)), _own_mat(c, rough), pos);
}

MeshInstance3D* Character::_taper(Node3D* parent, float wb, float db, float wt, float dt, float h, Color c,
                                  vec3 pos, float rough) {
  return _piece(parent, mesh_from(taper_arrays(wb, db, wt, dt, h, true)), _own_mat(c, rough), pos);
}

MeshInstance3D* Character::_frustum(Node3D* parent, float w0, float d0, float w1, float d1, float h, Color c,
                                    vec3 pos, float rough) {
  return _piece(parent, mesh_from(taper_arrays(w0, d0, w1, d1, h, false)), _mat(c, rough), pos);
}

MeshInstance3D* Character::_loft_body(Node3D* parent, const std::vector<LoftRing>& rings, Color c, float rough,
                                      float cap_lo) {
  // The piece sits at the parent's origin, so the rings themselves must be given in the parent's
  // coordinates.
  return _piece(parent, mesh_from(loft_body_arrays(rings, cap_lo)), _own_mat(c, rough), vec3(0.0f));
}

MeshInstance3D* Character::_loft_nose(Node3D* parent, const std::vector<NoseRing>& rings, Color c, float rough) {
  return _piece(parent, mesh_from(loft_nose_arrays(rings)), _own_mat(c, rough), vec3(0.0f));
}

// ---------------------------------------------------------------- setup

Node3D* Character::pose_joint(int i) const {
  // The order must stay that of AnimRig::JOINTS, since a pose is a plain array with one entry per
  // joint. The result is null for an index outside 0 to 11, and for joints not yet built.
  switch (i) {
    case 0: return leg_l;
    case 1: return leg_r;
    case 2: return shin_l;
    case 3: return shin_r;
    case 4: return foot_l;
    case 5: return foot_r;
    case 6: return arm_l;
    case 7: return arm_r;
    case 8: return fore_l;
    case 9: return fore_r;
    case 10: return torso;
    case 11: return head_pivot;
    default: return nullptr;
  }
}

void Character::_clear() {
  fing_a.clear();
  fing_b.clear();
  // Inside a running tree the old pieces go at the end of the frame, so nothing that
  // is mid-frame loses a node under it; outside a tree nobody can be mid-frame.
  std::vector<vr::Node*> old;
  // The pointers are copied first because remove_child changes the list being walked. Any node
  // parented directly to the figure goes, not just pieces built here.
  for (const auto& c : children()) old.push_back(c.get());
  for (vr::Node* c : old) {
    if (is_inside_tree())
      c->queue_free();
    else
      remove_child(c);
  }
  // Queued nodes may outlive this call, but the pointers are dropped at once so that nobody poses
  // or arms the old body. weapon_kind is emptied too: to keep a weapon through setup, copy its
  // kind beforehand and call set_weapon afterwards.
  root = torso = head_pivot = nullptr;
  arm_l = arm_r = fore_l = fore_r = leg_l = leg_r = shin_l = shin_r = foot_l = foot_r = nullptr;
  weapon_node = nullptr;
  weapon_kind.clear();
  sole = shadow = nullptr;
  mats.clear();
  phase = 0;
}

void Character::_build_disc() {
  // Static, so the image is made on the first call and the texture is shared by later figures. The
  // disc hangs from the figure rather than from root, so it does not bob or roll with the body.
  static const vr::TexturePtr disc_tex = vr::Texture::from_image(soft_disc_image());
  shadow = add_child(make_contact_disc(contact_disc_material(disc_tex), "shadow"));
}

void Character::setup(const Record& record) {
  _clear();
  app = record;
  root = _joint(this, "Body", vec3(0.0f));
  _build_disc();
  // Must come before the outfit strip below, which takes its size and colour from look; that strip
  // also needs the torso joint to exist.
  look = figure_look(record);
  _build_legs();
  _build_pelvis();
  _build_torso();
  _build_arms();
  _build_head();
  if (look.outfit == 2)
    _box(torso, vec3(0.44f * look.bw, 0.06f, 0.22f * look.bd), look.cloth.darkened(0.2f),
         vec3(0, look.torso_h - 0.01f, 0), 0.75f);
}

// ---------------------------------------------------------------- weapons

void Character::set_weapon(const std::string& kind) {
  if (weapon_node) {
    if (weapon_node->parent()) {
      if (weapon_node->is_inside_tree())
        weapon_node->queue_free();
      else
        weapon_node->parent()->remove_child(weapon_node);
    }
    // Cleared at once even when the node is only queued, so the new weapon never hangs from, or
    // gets confused with, the outgoing one.
    weapon_node = nullptr;
  }
  weapon_kind = kind;
  // An empty kind just disarms. Without a forearm the kind is recorded but nothing is built, and a
  // later setup empties it again.
  if (kind.empty() || !fore_r) return;
  // The grip in the forearm's space, used unless the kind has its own below. Weapons are modelled
  // along +y with the grip near the origin; 165 degrees about x turns that axis nearly upside
  // down. An unknown kind gets this node with no pieces on it.
  vec3 pos(0.07f, -0.16f, 0.03f), rot(165, 0, -20);
  if (kind == "spear") {
    pos = vec3(0.07f, -0.28f, 0.05f);
    rot = vec3(32, 0, -10);
  } else if (kind == "pistol") {
    pos = vec3(0.06f, -0.14f, 0.04f);
    rot = vec3(150, 0, -8);
  }
  Node3D* w = _joint(fore_r, "weapon", pos, rot);
  weapon_node = w;
  const Color steel(0.78f, 0.8f, 0.84f), wood(0.42f, 0.3f, 0.18f);
  if (kind == "knife") {
    _box(w, vec3(0.035f, 0.16f, 0.012f), steel, vec3(0, 0.1f, 0), 0.25f);
    _box(w, vec3(0.03f, 0.1f, 0.03f), Color(0.16f, 0.12f, 0.08f), vec3(0, -0.03f, 0), 0.6f);
    // The guard spans 0.01 to 0.03 and hides the seam at 0.02 where blade and handle meet.
    _box(w, vec3(0.06f, 0.02f, 0.04f), Color(0.62f, 0.5f, 0.22f), vec3(0, 0.02f, 0), 0.35f);
  } else if (kind == "sword") {
    _frustum(w, 0.052f, 0.016f, 0.02f, 0.01f, 0.54f, steel, vec3(0, 0.07f, 0), 0.22f);
    _cyl(w, 0.0f, 0.014f, 0.075f, 4, Color(0.88f, 0.9f, 0.93f), vec3(0, 0.685f, 0), 0.2f);
    _box(w, vec3(0.185f, 0.03f, 0.052f), Color(0.66f, 0.54f, 0.22f), vec3(0, 0.045f, 0), 0.3f);
    _box(w, vec3(0.034f, 0.15f, 0.034f), Color(0.2f, 0.14f, 0.09f), vec3(0, -0.075f, 0), 0.6f);
    _sph(w, 0.03f, 0.06f, Color(0.66f, 0.54f, 0.22f), vec3(0, -0.152f, 0), vec3(1, 0.9f, 1), 0.35f);
  } else if (kind == "club") {
    _cyl(w, 0.028f, 0.045f, 0.62f, 7, Color(0.38f, 0.26f, 0.15f), vec3(0, 0.24f, 0), 0.75f);
    // The head runs from 0.465 to 0.595, overlapping the shaft, which ends at 0.55; keep such an
    // overlap when resizing.
    _cyl(w, 0.052f, 0.048f, 0.13f, 7, Color(0.3f, 0.2f, 0.12f), vec3(0, 0.53f, 0), 0.8f);
    _cyl(w, 0.034f, 0.034f, 0.16f, 7, Color(0.16f, 0.12f, 0.08f), vec3(0, -0.05f, 0), 0.85f);
    _box(w, vec3(0.058f, 0.022f, 0.05f), Color(0.55f, 0.45f, 0.22f), vec3(0, 0.03f, 0), 0.5f);
  } else if (kind == "pistol") {
    // The four boxes overlap along y, this one reaching from -0.1 to 0.2 and the next from -0.1775
    // to -0.0625, so no gap shows.
    _box(w, vec3(0.036f, 0.3f, 0.058f), Color(0.16f, 0.17f, 0.19f), vec3(0, 0.05f, 0.02f), 0.45f);
    _box(w, vec3(0.03f, 0.115f, 0.052f), Color(0.22f, 0.23f, 0.25f), vec3(0, -0.12f, 0.02f), 0.5f);
    _box(w, vec3(0.026f, 0.055f, 0.045f), Color(0.11f, 0.11f, 0.12f), vec3(0, -0.2f, 0.02f), 0.6f);
    _box(w, vec3(0.03f, 0.05f, 0.1f), Color(0.14f, 0.15f, 0.17f), vec3(0, 0.2f, 0.045f), 0.45f);
  } else if (kind == "spear") {
    _cyl(w, 0.018f, 0.022f, 1.75f, 6, wood, vec3(0, 0.55f, 0), 0.7f);
    // The shaft ends at 0.55 + 0.875 = 1.425 and the blade starts at 1.39; the collar, 1.32 to
    // 1.40, covers where they join. Changing the shaft's length means moving both.
    _box(w, vec3(0.05f, 0.22f, 0.012f), steel, vec3(0, 1.5f, 0), 0.25f);
    _box(w, vec3(0.03f, 0.08f, 0.03f), Color(0.6f, 0.48f, 0.2f), vec3(0, 1.36f, 0), 0.4f);
  }
}

}  // namespace game
