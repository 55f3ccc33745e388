#pragma once
// Character: the procedural human figure. From one configuration record it builds a
// stylised person from primitive shapes and lofts hung on a small joint hierarchy; the
// animation turns only the joints, every piece is rigid. Two equal records give two
// identical figures. The figure faces +z; `_l` members lie on -x, `_r` on +x.

#include <array>
#include <map>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/render/material.h"
#include "engine/render/visual_instance.h"
#include "engine/scene/node3d.h"
#include "game/data/record.h"
#include "game/rig/rig_shapes.h"

namespace game {

// The colour tables; indices wrap modulo each table's length.
extern const std::array<vr::Color, 5> SKIN;
extern const std::array<vr::Color, 6> HAIR;
extern const std::array<vr::Color, 5> EYE_COL;
extern const std::array<vr::Color, 8> CLOTH;

constexpr float VB_M = 0.959f;
constexpr float VB_F = 0.879f;

// Everything the record decides about the figure's size and colours.
struct FigureLook {
  int gender = 0, face = 0, eyes = 0, hair = 0, color = 0, skin = 1, height = 1, build = 1, outfit = 1;
  float vb = 1, bw = 1, bd = 1, sh_x = 0.18f, hip_k = 1, waist_k = 1, sh_k = 1, neck_extra = 0;
  float hip_y = 0, torso_h = 0, shoulder_y = 0;
  vr::Color skin_c, cloth, trouser, shoe, sole, sleeve;
  bool female() const { return gender == 1; }
};
FigureLook figure_look(const Record& record);

class Character : public vr::Node3D {
 public:
  Character() : vr::Node3D("Character") {}

  // The default record: gender 0, face 0, eyes 0, hair 0, color 0, height 1, build 1,
  // walk 0, outfit 1, skin 1.
  static Record defaults();
  // Discards everything and builds the figure anew from the record.
  void setup(const Record& record);
  // Replaces the hand-held weapon ("knife", "sword", "club", "pistol", "spear"); ""
  // removes it.
  void set_weapon(const std::string& kind);

  // --- animation (character_anim.cpp) ---
  // Idle breathing, the key-framed gait (speed > 0.15) or sitting; grounded is unused.
  void animate(float dt, float speed, bool grounded, bool sitting = false);
  void jump_pose();
  // 0 open ... 1 closed.
  void set_hand_curl(float a);
  void dance(float dt, int index);
  // Blinks now and then and turns the eyes toward the point looked at (or, with none,
  // ahead with a glance aside now and then); every frame, whatever the body does.
  void update_eyes(float dt);
  // A point in the world to look at; look_ahead() forgets it.
  void look_at_point(const vr::vec3& world);
  void look_ahead() { has_look_target_ = false; }
  // How far closed the eyes are (0 open ... 1 shut).
  float blink_amount() const { return blink_; }
  static constexpr float LID_OPEN_Y = 0.0092f;   // the lid above the eye's centre, open
  static constexpr float LASH_OPEN_Y = 0.0034f;  // and its lash line

  // The twelve posed joints in the animator's order: leg_l, leg_r, shin_l, shin_r,
  // foot_l, foot_r, arm_l, arm_r, fore_l, fore_r, torso, head (head_pivot).
  static constexpr int POSE_JOINTS = 12;
  vr::Node3D* pose_joint(int i) const;
  bool has_body() const { return root != nullptr; }
  // Height of the torso joint above the body root. The shoulders, collar, neck and
  // head hang on the torso, so that they follow its lean, twist and recoil.
  float torso_y() const { return look.hip_y + 0.06f * look.vb; }

  Record app;
  FigureLook look;
  vr::Node3D* root = nullptr;
  vr::Node3D* torso = nullptr;
  vr::Node3D* head_pivot = nullptr;
  vr::Node3D *arm_l = nullptr, *arm_r = nullptr, *fore_l = nullptr, *fore_r = nullptr;
  vr::Node3D *leg_l = nullptr, *leg_r = nullptr, *shin_l = nullptr, *shin_r = nullptr;
  vr::Node3D *foot_l = nullptr, *foot_r = nullptr;
  std::vector<vr::Node3D*> fing_a, fing_b;
  float phase = 0, t_idle = 0, cur_speed = 0, lean = 0;
  float hand_curl = 0;  // the last value given to set_hand_curl
  // Each eye's iris group and upper lid (left, right) and the eye's radius.
  std::array<vr::Node3D*, 2> eye_gaze{}, eye_lid{};
  float eye_r = 0.015f;
  vr::Node3D* weapon_node = nullptr;
  std::string weapon_kind;
  vr::MeshInstance3D* sole = nullptr;
  vr::MeshInstance3D* shadow = nullptr;
  // Materials of this figure, shared per (colour at 8 bits, roughness, metalness).
  std::map<std::string, vr::StandardMaterialPtr> mats;
  // The torso loft's rings, for the trims laid on it.
  std::vector<LoftRing> torso_rings;

  // --- piece builders: each piece is a child of `parent` at `centre`, returned ---
  vr::StandardMaterialPtr _mat(vr::Color c, float rough, float metal = 0.0f);
  vr::MeshInstance3D* _cyl(vr::Node3D* parent, float top_r, float bottom_r, float h, int sides, vr::Color c,
                           vr::vec3 centre, float rough = 0.75f);
  vr::MeshInstance3D* _sph(vr::Node3D* parent, float r, float h, vr::Color c, vr::vec3 centre,
                           vr::vec3 scale = vr::vec3(1.0f), float rough = 0.8f);
  vr::MeshInstance3D* _box(vr::Node3D* parent, vr::vec3 size, vr::Color c, vr::vec3 centre, float rough = 0.8f);
  vr::MeshInstance3D* _wedge_z(vr::Node3D* parent, float wb, float wf, float z0, float z1, float hb, float hf,
                               vr::Color c, vr::vec3 pos, float rough = 0.6f);
  vr::MeshInstance3D* _taper(vr::Node3D* parent, float wb, float db, float wt, float dt, float h, vr::Color c,
                             vr::vec3 pos, float rough = 0.6f);
  vr::MeshInstance3D* _frustum(vr::Node3D* parent, float w0, float d0, float w1, float d1, float h, vr::Color c,
                               vr::vec3 pos, float rough = 0.6f);
  vr::MeshInstance3D* _loft_body(vr::Node3D* parent, const std::vector<LoftRing>& rings, vr::Color c,
                                 float rough = 0.9f, float cap_lo = 0.01f);
  vr::MeshInstance3D* _loft_nose(vr::Node3D* parent, const std::vector<NoseRing>& rings, vr::Color c,
                                 float rough = 0.7f);

 private:
  float eye_t_ = 0, blink_t_ = 1, next_blink_ = 1.8f, blink_ = 0;
  vr::vec3 look_target_{0.0f};
  bool has_look_target_ = false;
  vr::Node3D* _joint(vr::Node3D* parent, const std::string& name, vr::vec3 pos, vr::vec3 rot_deg = vr::vec3(0.0f));
  vr::MeshInstance3D* _piece(vr::Node3D* parent, vr::MeshPtr mesh, vr::MaterialPtr mat, vr::vec3 pos);
  vr::StandardMaterialPtr _own_mat(vr::Color c, float rough);
  void _clear();
  void _build_disc();
  void _build_legs();
  void _build_pelvis();
  void _build_torso();
  void _build_outfit_trims();
  void _build_arms();
  void _build_hand(vr::Node3D* fore, float side);
  // character_head.cpp
  void _build_head();
  void _build_eyes(float head_jaw_w, float eye_gap);
  void _build_beard(float jaw_w);
  void _build_mouth_and_nose();
  void _build_hair();
};

}  // namespace game
