/*
 * Builds the dog as a small tree of joints with primitive meshes on them, then poses those joints
 * each frame from two clocks. The build step must run first, because it fills the frame, head,
 * tail and leg pointers that the later methods read or test for null. The run cycle advances a
 * wrapped phase for the gait and a timer for the leap, and a bark only resets that timer, so the
 * leap plays out over the following cycle calls. A separate probe reads the finished meshes back
 * and prints the height of the back.
 */
#include "game/rig/chase_dog.h"

#include <cmath>
#include <cstdio>

#include "engine/core/log.h"
#include "engine/render/shared_mesh.h"
#include "engine/render/visual_instance.h"
#include "game/world/geo.h"

namespace game {

using vr::Color;
using vr::MeshInstance3D;
using vr::Node3D;
using vr::vec3;

namespace {

// Writes the same two rim values on each call, so asking again for a fur colour already in the
// cache leaves it as it was.
vr::StandardMaterialPtr fur_mat(Color c, float rough, float emis) {
  vr::StandardMaterialPtr m = Geo::mat(c, rough, 0.0f, emis);
  // Shared through the cache: the rim belongs to the dog's fur materials themselves.
  m->rim = 0.75f;
  m->rim_tint = 0.3f;
  return m;
}

MeshInstance3D* add_piece(Node3D* parent, vr::MeshPtr mesh, vr::MaterialPtr mat, vec3 pos, const char* name = "piece") {
  auto* mi = parent->add<MeshInstance3D>(std::move(mesh), std::move(mat), name);
  mi->set_position(pos);
  return mi;
}

// The parent takes ownership; the returned pointer is for further posing only and must not be
// deleted.
MeshInstance3D* placed(Node3D* parent, std::unique_ptr<MeshInstance3D> mi, vec3 pos, const char* name) {
  mi->set_name(name);
  mi->set_position(pos);
  return parent->add_child(std::move(mi));
}

// The scale turns the ball into an ellipsoid: the chest, radius 0.15 with z scale 1.15, reaches
// 0.1725 fore and aft of its centre.
MeshInstance3D* sphere(Node3D* parent, float r, vec3 scale, vr::MaterialPtr mat, vec3 pos, const char* name = "piece") {
  MeshInstance3D* mi = placed(parent, Geo::mk_sphere(r, std::move(mat)), pos, name);
  mi->set_scale(scale);
  return mi;
}

MeshInstance3D* box(Node3D* parent, vec3 size, vr::MaterialPtr mat, vec3 pos, const char* name) {
  return placed(parent, Geo::mk_box(size, std::move(mat)), pos, name);
}

MeshInstance3D* cyl(Node3D* parent, float r, float h, vr::MaterialPtr mat, vec3 pos, const char* name) {
  return placed(parent, Geo::mk_cyl(r, h, std::move(mat)), pos, name);
}

MeshInstance3D* cone(Node3D* parent, float top_r, float bottom_r, float h, int sides, vr::MaterialPtr mat, vec3 pos,
                     const char* name = "piece") {
  return add_piece(parent, vr::shared_cylinder_mesh(top_r, bottom_r, h, sides), std::move(mat), pos, name);
}

}  // namespace

// Call it once. A second call would add another frame beside the first and point the members at
// the new one, leaving the old pieces standing unposed.
void ChaseDog::build(const RigSwitches& sw) {
  const auto fur = fur_mat(Color(0.22f, 0.155f, 0.11f), 0.92f, 0.14f);
  const auto fur2 = fur_mat(Color(0.34f, 0.235f, 0.16f), 0.92f, 0.12f);
  const auto dark = fur_mat(Color(0.13f, 0.09f, 0.065f), 0.88f, 0.1f);
  const auto collar = Geo::mat(Color(0.1f, 0.12f, 0.16f), 0.5f);
  const float S = SHOULDER, B = BODY_L;
  // Every piece hangs on one frame, so a leap lifts and pitches the whole dog while the
  // run keeps placing its origin on the ground.
  Node3D* f = frame = add<Node3D>("frame");

  box(f, vec3(0.26f, 0.26f, B), fur, vec3(0, S, 0), "body");
  sphere(f, 0.15f, vec3(1, 1.05f, 1.15f), fur, vec3(0, S + 0.01f, -B / 2 + 0.02f), "chest");
  for (float s : {-1.0f, 1.0f})
    sphere(f, 0.105f, vec3(0.92f, 1, 1.12f), fur, vec3(0.072f * s, S + 0.005f, B / 2 - 0.02f), "haunch");
  sphere(f, 0.098f, vec3(0.95f, 1, 1.5f), fur, vec3(0, S - 0.005f, 0.24f * B), "waist");
  if (!sw.no_saddle)
    sphere(f, 0.16f, vec3(0.8f, 0.62f, 1.16f), fur2, vec3(0, S + 0.062f, 0), "saddle");
  // The negative pitch tips the top of the cylinder toward -z, so the neck leans forward to meet
  // the head.
  cyl(f, 0.075f, 0.22f, fur, vec3(0, S + 0.1f, -B / 2 - 0.04f), "neck")
      ->set_rotation_degrees(vec3(-34, 0, 0));

  // The skull, snout, ears and eyes hang on this joint, so one rotation nods them together; the
  // neck and collar stay with the frame.
  head = f->add<Node3D>("head");
  head->set_position(vec3(0, S + 0.2f, -B / 2 - 0.14f));
  box(head, vec3(0.15f, 0.14f, 0.19f), fur, vec3(0.0f), "skull");
  sphere(head, 0.078f, vec3(1, 0.62f, 1.12f), fur, vec3(0, 0.055f, -0.005f), "crown");
  box(head, vec3(0.085f, 0.075f, 0.14f), fur2, vec3(0, -0.025f, -0.15f), "snout");
  sphere(head, 0.019f, vec3(1.0f), dark, vec3(0, -0.012f, -0.232f), "nose");
  for (float s : {-1.0f, 1.0f}) {
    cone(head, 0.006f, 0.04f, 0.1f, 8, dark, vec3(0.05f * s, 0.1f, 0.01f), "ear")
        ->set_rotation_degrees(vec3(-10, 0, 11 * s));
    sphere(head, 0.015f, vec3(1.0f), dark, vec3(0.055f * s, 0.028f, -0.098f), "eye");
  }

  // The index gives the leg's place: 0 and 1 are front, even ones lie on -x. Leg 2 is therefore
  // hind, on -x, at z = 0.31 - 0.08 = 0.23.
  for (int i = 0; i < 4; ++i) {
    Leg& leg = legs[static_cast<size_t>(i)];
    leg.front = i < 2;
    leg.side = i % 2 == 0 ? -1 : 1;
    const float z = leg.front ? -(B / 2 - 0.08f) : (B / 2 - 0.08f);
    leg.hip = f->add<Node3D>("hip");
    leg.hip->set_position(vec3(0.085f * static_cast<float>(leg.side), S - 0.02f, z));
    // The two leg cones overlap round the knee so that no gap opens when it bends: this one ends
    // at -0.30, while the knee is at -0.26 and the lower cone starts 0.05 above it.
    cone(leg.hip, 0.044f, 0.036f, 0.32f, 10, fur, vec3(0, -0.14f, 0), "upper_leg");
    leg.knee = leg.hip->add<Node3D>("knee");
    leg.knee->set_position(vec3(0, -0.26f, 0));
    cone(leg.knee, 0.04f, 0.028f, 0.3f, 10, fur, vec3(0, -0.1f, 0), "lower_leg");
    sphere(leg.knee, 0.045f, vec3(1, 0.6f, 1.25f), dark, vec3(0, -0.245f, -0.015f), "paw");
  }

  tail = f->add<Node3D>("tail");
  tail->set_position(vec3(0, S + 0.1f, B / 2 + 0.02f));
  tail->set_rotation_degrees(vec3(38, 0, 0));
  // Centred at half its height, so its root sits on the tail joint and the wag swings it from
  // there.
  cyl(tail, 0.036f, 0.26f, fur, vec3(0, 0.13f, 0), "tail_base");
  cyl(tail, 0.027f, 0.22f, fur2, vec3(0, 0.35f, 0.03f), "tail_tip")->set_rotation_degrees(vec3(18, 0, 0));

  if (!sw.no_collar)
    cyl(f, 0.095f, 0.045f, collar, vec3(0, S + 0.13f, -B / 2 - 0.02f), "collar")
        ->set_rotation_degrees(vec3(-30, 0, 0));
}

void ChaseDog::bark() {
  if (leap_t_ < LEAP_TIME) return;  // one leap at a time
  leap_t_ = 0.0f;
}

// The turning rate is in radians per second: at 10 m/s it is 2.2 + 6.2 = 8.4, about 1.3 strides a
// second.
void ChaseDog::run_cycle(float delta, float speed) {
  phase = std::fmod(phase + delta * (2.2f + 0.62f * speed), vr::TAU);
  // fmod keeps the sign of its first argument, so a negative step needs this to bring the phase
  // back into range.
  if (phase < 0) phase += vr::TAU;
  leap_t_ += delta;
  // The leap: up and down over LEAP_TIME, the nose up at take-off and down for the
  // landing, front legs reaching ahead and hind legs stretched back; two barks with the
  // head thrown up.
  const bool leaping = leap_t_ < LEAP_TIME;
  const float u = leaping ? leap_t_ / LEAP_TIME : 1.0f;
  // Zero at both ends of the leap and 1 halfway, so height and leg stretch grow out of the run
  // pose and sink back into it.
  const float stretch = leaping ? std::sin(vr::PI * u) : 0.0f;
  for (const Leg& leg : legs) {
    if (!leg.hip) continue;
    // Spaces the four legs a quarter cycle apart: 0 and pi/2 in front, pi and 3pi/2 behind.
    const float offset = (leg.front ? 0.0f : vr::PI) + (leg.side > 0 ? vr::PI / 2 : 0.0f);
    const float a = std::sin(phase + offset);
    const float reach = leg.front ? 62.0f : -58.0f;
    // Blends from the swing to a fixed reach. At full stretch the swing cancels out, leaving 62
    // degrees forward for a front leg and 58 back for a hind one.
    leg.hip->set_rotation_degrees(vec3(38 * a + (reach - 38 * a) * stretch, 0, 0));
    // The knee bends further only while the hip swings back, from -26 to -50 degrees; full stretch
    // keeps 0.3 of that, which nearly straightens the leg.
    leg.knee->set_rotation_degrees(vec3((-26 - 24 * std::max(0.0f, -a)) * (1.0f - 0.7f * stretch), 0, 0));
  }
  if (frame) {
    frame->set_position(vec3(0.0f, LEAP_HEIGHT * stretch, 0.0f));
    frame->set_rotation_degrees(vec3(leaping ? 16.0f * std::cos(vr::PI * u) : 0.0f, 0.0f, 0.0f));
  }
  // The factor 1 - u makes the head tosses fade: at u = 0.125 the lift is 0.875 * 28 = 24.5
  // degrees, and it reaches zero at landing.
  const float yap = leaping ? std::fabs(std::sin(2.0f * vr::TAU * u)) * (1.0f - u) : 0.0f;
  if (head) head->set_rotation_degrees(vec3(3 * std::sin(phase / 2) + 28 * yap, 0, 0));
  if (tail) {
    // Pitch and roll are read back so that the wag changes only the yaw and keeps the upward tilt
    // set in the build.
    const vec3 r = tail->rotation_degrees();
    tail->set_rotation_degrees(vec3(r.x, 16 * std::sin(phase / 2 + 1.2f), r.z));
  }
}

void ChaseDog::measure_back() const {
  const float z_origin = global_position().z;
  for (float z : {-0.26f, -0.13f, 0.0f, 0.13f, 0.26f}) {
    const float wz = z_origin + z;
    float top = -1e9f;
    for (const auto& c : (frame ? frame : static_cast<const Node3D*>(this))->children()) {
      // Only meshes directly on the frame count; the head, hips and tail are plain joints, so
      // their pieces are passed over.
      auto* mi = dynamic_cast<MeshInstance3D*>(c.get());
      if (!mi || !mi->mesh) continue;
      // The height comes from world-aligned boxes, so a tilted piece such as the neck can read
      // higher than its real surface at that cut.
      vr::Aabb bounds = mi->mesh->aabb().transformed(mi->global_transform());
      if (bounds.empty || wz < bounds.min.z || wz > bounds.max.z) continue;
      top = std::max(top, bounds.max.y);
    }
    char line[96];
    // No box reached this cut if the starting value is still there, and a dash is printed in place
    // of a height.
    if (top > -1e8f)
      std::snprintf(line, sizeof line, "BACK z=%.2f top=%.3f", static_cast<double>(z), static_cast<double>(top));
    else
      std::snprintf(line, sizeof line, "BACK z=%.2f top=-", static_cast<double>(z));
    vr::out_line(line);
  }
}

}  // namespace game
