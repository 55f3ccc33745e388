// Character probes: the hero's materials and the lobby's lights, a procedural hero's
// parts, gait strips with the foot-contact measurement, quarter turns, the animator's
// cost, and the avatar probes (bones on screen, a crowd, an orbit, surface by surface).
//
// Each stages its own figure where the hero stands (the hero itself is hidden) before
// a camera of its own, with the game held in the splash state, which leaves both alone.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/app/app.h"
#include "engine/core/image_io.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/skeleton.h"
#include "engine/render/visual_instance.h"
#include "engine/ui/button.h"
#include "engine/ui/control.h"
#include "game/diag/capture.h"
#include "game/diag/measure.h"
#include "game/diag/modes.h"
#include "game/rig/actor.h"
#include "game/rig/anim_rig.h"
#include "game/rig/character.h"
#include "game/rig/clip_stride.h"
#include "game/rig/rb_actor.h"
#include "game/shell/main_scene.h"
#include "game/ui/lobby_ui.h"
#include "game/world/world_kit.h"

namespace game::modes {

namespace {

using vr::vec3;

std::string v3(vec3 v) {
  char buf[80];
  std::snprintf(buf, sizeof buf, "(%.3f,%.3f,%.3f)", v.x, v.y, v.z);
  return buf;
}

std::string color_text(vr::Color c) {
  char buf[80];
  std::snprintf(buf, sizeof buf, "(%.3f,%.3f,%.3f,%.3f)", c.r, c.g, c.b, c.a);
  return buf;
}

std::string material_text(const vr::Material* m) {
  if (!m) return "none";
  if (m->is_shader_material()) return "shader";
  const auto* s = dynamic_cast<const vr::StandardMaterial*>(m);
  if (!s) return "other";
  char buf[200];
  std::snprintf(buf, sizeof buf, "albedo=%s rough=%.2f metal=%.2f tex=%d normal=%d unshaded=%d rim=%.2f",
                color_text(s->albedo_color).c_str(), s->roughness, s->metallic, s->albedo_texture ? 1 : 0,
                s->normal_texture ? 1 : 0, s->unshaded ? 1 : 0, s->rim);
  return buf;
}

template <class Fn>
void each_mesh(vr::Node& n, Fn&& fn) {
  for (auto& c : n.children()) {
    if (auto* mi = dynamic_cast<vr::MeshInstance3D*>(c.get())) fn(*mi);
    each_mesh(*c, fn);
  }
}

// The probe's stage: the interface and the hero hidden, a figure of our own at the
// hero's place, the lobby camera ours to move.
class Stage {
 public:
  explicit Stage(Capture& c) : c_(c), m_(c.main()) {
    if (m_.ui() && m_.ui()->root()) m_.ui()->root()->hide();
    if (lobby_.hero) lobby_.hero->hide();
    if (lobby_.contact_disc) lobby_.contact_disc->hide();
  }
  ~Stage() {
    for (ActorBase* a : figures_) a->queue_free();
    if (m_.ui() && m_.ui()->root()) m_.ui()->root()->show();
    if (lobby_.hero) lobby_.hero->show();
    if (lobby_.contact_disc) lobby_.contact_disc->show();
  }

  ActorBase* add(const Record& rec, vec3 at, bool procedural = false) {
    auto actor = procedural ? make_procedural_actor(rec) : make_actor(rec, m_.switches().run.rig);
    actor->set_position(at);
    ActorBase* a = lobby_.root->add_child(std::move(actor));
    figures_.push_back(a);
    return a;
  }
  ActorBase* add_hero(bool procedural = false) {
    const Record rec = m_.data().rig_params(m_.data().equipped_id("characters"));
    return add(rec, m_.roam().hero_pos(), procedural);
  }
  void look(vec3 from, vec3 at) {
    lobby_.cam->set_position(from);
    lobby_.cam->look_at(at);
    lobby_.cam->make_current();
  }
  vec3 base() const { return m_.roam().hero_pos(); }

 private:
  Capture& c_;
  Main& m_;
  const LobbyScene& lobby_ = m_.lobby();
  std::vector<ActorBase*> figures_;
};

// World positions of the two feet: the procedural figure's foot joints, an avatar's
// foot bones.
bool feet(ActorBase& a, vec3& left, vec3& right) {
  if (auto* p = dynamic_cast<Actor*>(&a); p && p->figure() && p->figure()->foot_l && p->figure()->foot_r) {
    left = p->figure()->foot_l->global_position();
    right = p->figure()->foot_r->global_position();
    return true;
  }
  if (auto* rb = dynamic_cast<RbActor*>(&a); rb && rb->skeleton()) {
    const int l = rb->bone(RbActor::L_FOOT), r = rb->bone(RbActor::R_FOOT);
    if (l < 0 || r < 0) return false;
    const vr::mat4 sk = rb->skeleton()->global_transform();
    left = vec3(sk * rb->skeleton()->bone_global_pose(l)[3]);
    right = vec3(sk * rb->skeleton()->bone_global_pose(r)[3]);
    return true;
  }
  return false;
}

// A frame's middle band, for contact sheets.
void crop_into(const vr::Rgba8Image& frame, int x0, int y0, int w, int h, vr::Rgba8Image& sheet, int at_x) {
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const int sx = std::clamp(x0 + x, 0, frame.width - 1), sy = std::clamp(y0 + y, 0, frame.height - 1);
      const uint8_t* s = &frame.pixels[(static_cast<size_t>(sy) * frame.width + sx) * 4];
      uint8_t* d = &sheet.pixels[(static_cast<size_t>(y) * sheet.width + at_x + x) * 4];
      d[0] = s[0];
      d[1] = s[1];
      d[2] = s[2];
      d[3] = 255;
    }
  }
}

bool save_sheet(Capture& c, const std::string& name, const vr::Rgba8Image& sheet) {
  if (!c.save_shots) return true;
  const std::string path = c.shot_dir + "/" + name + ".png";
  if (!vr::write_png(path, sheet)) return false;
  vr::out_line("SHOT " + name + " " + std::to_string(sheet.width) + " " + std::to_string(sheet.height));
  return true;
}

}  // namespace

int lightcheck(Capture& c) {
  Main& m = c.main();
  int parts = 0;
  if (m.lobby().hero) {
    each_mesh(*m.lobby().hero, [&](vr::MeshInstance3D& mi) {
      ++parts;
      vr::out_line("LIGHTCHECK hero_part name=" + mi.name() + " cast=" + std::to_string(static_cast<int>(mi.cast_shadow)) +
                   " " + material_text(mi.material_override.get()));
    });
  }
  if (const vr::DirectionalLight3D* sun = m.lobby().sun) {
    vr::out_line("LIGHTCHECK sun energy=" + std::to_string(sun->energy) + " color=" + color_text(sun->color) +
                 " shadow=" + (sun->shadow ? "1" : "0") + " rot_deg=" + v3(glm::degrees(sun->rotation())));
  }
  for (vr::OmniLight3D* l : m.lobby().lights) {
    vr::out_line("LIGHTCHECK omni name=" + l->name() + " pos=" + v3(l->position()) + " energy=" +
                 std::to_string(l->energy) + " range=" + std::to_string(l->range) + " color=" + color_text(l->color) +
                 " shadow=" + (l->shadow ? "1" : "0"));
  }
  vr::out_line("LIGHTCHECK done hero_parts=" + std::to_string(parts) +
               " omni=" + std::to_string(m.lobby().lights.size()));
  return 0;
}

int matdump(Capture& c) {
  Main& m = c.main();
  const Record rec = m.data().rig_params(m.data().equipped_id("characters"));
  auto actor = make_procedural_actor(rec);
  int parts = 0;
  each_mesh(*actor, [&](vr::MeshInstance3D& mi) {
    ++parts;
    const vr::Node* parent = mi.parent();
    vr::out_line("MATDUMP part=" + mi.name() + " joint=" + (parent ? parent->name() : std::string("-")) + " " +
                 material_text(mi.material_override.get()));
  });
  vr::out_line("MATDUMP done character=" + m.data().equipped_id("characters") + " parts=" + std::to_string(parts));
  return parts > 0 ? 0 : 1;
}

int strip(Capture& c) {
  constexpr int FRAMES = 14;
  Stage stage(c);
  const vec3 at = stage.base();
  // A side view: the figure faces +z, the camera looks at its left side.
  stage.look(at + vec3(4.2f, 1.0f, 0.0f), at + vec3(0.0f, 0.9f, 0.0f));
  const int cell_w = 240, cell_h = 720;
  bool ok = true;
  struct Gait {
    const char* name;
    const char* state;
    float speed;
    bool sheet;
  };
  // The hall's walk speed, the start gate's run in place and the run's starting speed.
  const Gait gaits[] = {{"walk", "walk", 1.6f, true}, {"lobby", "run", 3.4f, false}, {"gate", "run", 6.0f, false},
                        {"run", "run", 13.0f, true}};
  // FRAMES drawn frames, `every` steps of `step` apart, side by side in one sheet.
  auto film = [&](const std::string& name, int every, const std::function<void()>& step) {
    vr::Rgba8Image sheet;
    sheet.width = cell_w * FRAMES;
    sheet.height = cell_h;
    sheet.pixels.assign(static_cast<size_t>(sheet.width) * sheet.height * 4, 0);
    for (int i = 0; i < FRAMES; ++i) {
      for (int k = 1; k < every; ++k) {
        step();
        c.undrawn(1);
      }
      step();
      c.frames(1);
      vr::Rgba8Image frame;
      if (c.save_shots && c.app().read_pixels(frame))
        crop_into(frame, frame.width / 2 - cell_w / 2, frame.height / 2 - cell_h / 2 + 60, cell_w, cell_h, sheet,
                  i * cell_w);
    }
    return save_sheet(c, name, sheet);
  };
  for (const bool procedural : {false, true}) {
    ActorBase* hero = stage.add_hero(procedural);
    const char* kind = dynamic_cast<RbActor*>(hero) ? "avatar" : "figure";
    c.frames(3);
    for (const Gait& g : gaits) {
      // Warm the gait up for a second, then measure over two seconds.
      for (int i = 0; i < 60; ++i) {
        hero->play(g.state, Capture::DT, g.speed);
        c.undrawn(1);
      }
      std::vector<vec3> lf, rf;
      // A figure's animator says when each foot is down; the measurement then holds it
      // to that: the flagged foot must stay on the ground and keep pace with it.
      std::vector<bool> down_l, down_r;
      const AnimRig* rig = hero->rig();
      for (int i = 0; i < 120; ++i) {
        hero->play(g.state, Capture::DT, g.speed);
        c.undrawn(1);
        vec3 l, r;
        if (feet(*hero, l, r)) {
          lf.push_back(l);
          rf.push_back(r);
          if (rig) {
            down_l.push_back(rig->foot_planted(0));
            down_r.push_back(rig->foot_planted(1));
          }
        }
      }
      if (g.sheet) ok = film(std::string("strip_") + kind + "_" + g.name, 1, [&] { hero->play(g.state, Capture::DT, g.speed); }) && ok;
      // Foot contact: the figure runs in place, so a planted foot should slide back at
      // the running speed; the slip is how far it strays from that.
      if (lf.size() < 2) {
        vr::out_line(std::string("FOOT_CONTACT actor=") + kind + " gait=" + g.name + " no feet");
        continue;
      }
      const FootSlip slip = rig ? foot_slip(lf, rf, down_l, down_r, Capture::DT, g.speed)
                                : foot_slip(lf, rf, Capture::DT, g.speed);
      // min_y is the lowest foot point; lift how far a planted foot rises above it.
      float min_y = 1e9f, lift = 0.0f;
      for (size_t i = 0; i < lf.size(); ++i) min_y = std::min({min_y, lf[i].y, rf[i].y});
      for (size_t i = 0; i < lf.size(); ++i) {
        const bool l_down = rig ? down_l[i] : lf[i].y <= rf[i].y && lf[i].y <= min_y + PLANTED_BAND;
        const bool r_down = rig ? down_r[i] : rf[i].y < lf[i].y && rf[i].y <= min_y + PLANTED_BAND;
        if (l_down) lift = std::max(lift, lf[i].y - min_y);
        if (r_down) lift = std::max(lift, rf[i].y - min_y);
      }
      char buf[260];
      std::snprintf(buf, sizeof buf,
                    "FOOT_CONTACT actor=%s gait=%s state=%s speed=%.2f min_y=%.3f planted_frac=%.2f lift=%.3f "
                    "slip_l=%.3f slip_r=%.3f slip_mps=%.3f",
                    kind, g.name, g.state, g.speed, min_y, slip.planted, lift, slip.left, slip.right, slip.worst());
      vr::out_line(buf);
    }
    // From the run into a roll and out again, then a jump from take-off to landing.
    ok = film(std::string("strip_") + kind + "_roll", 3, [&, n = 0]() mutable {
      hero->play(n++ < 39 ? "roll" : "run", Capture::DT, 13.0f);
    }) && ok;
    ok = film(std::string("strip_") + kind + "_jump", 5, [&, n = 0]() mutable {
      if (n++ < 62) hero->jump();
      else hero->play("run", Capture::DT, 13.0f);
    }) && ok;
    hero->hide();
  }
  return ok ? 0 : 1;
}

int rigspin(Capture& c) {
  Stage stage(c);
  ActorBase* hero = stage.add_hero();
  const vec3 at = stage.base();
  stage.look(at + vec3(0.0f, 1.2f, 4.0f), at + vec3(0.0f, 0.95f, 0.0f));
  bool ok = true;
  for (int q = 0; q < 4; ++q) {
    hero->set_rotation(vec3(0.0f, static_cast<float>(q) * 0.5f * static_cast<float>(M_PI), 0.0f));
    hero->play("idle", Capture::DT, 0.0f);
    c.frames(3);
    ok = c.shot("rigspin_" + std::to_string(q * 90)) && ok;
  }
  return ok ? 0 : 1;
}

int rigdemo(Capture& c) {
  Stage stage(c);
  const vec3 at = stage.base();
  // The animator alone, timed over many updates of a procedural figure.
  ActorBase* figure = stage.add_hero(true);
  AnimRig* rig = figure->rig();
  constexpr int UPDATES = 4000;
  const int64_t t0 = now_us();
  for (int i = 0; i < UPDATES; ++i) figure->play(i < UPDATES / 2 ? "run" : "walk", Capture::DT, 5.0f);
  const double us = static_cast<double>(now_us() - t0) / UPDATES;
  char buf[120];
  std::snprintf(buf, sizeof buf, "RIG_COST_US_PER_UPDATE %.2f updates=%d animator=%d", us, UPDATES, rig ? 1 : 0);
  vr::out_line(buf);
  stage.look(at + vec3(2.2f, 1.4f, 3.6f), at + vec3(0.0f, 0.9f, 0.0f));
  bool ok = true;
  const char* states[] = {"idle", "walk", "run", "attack", "hit", "idle"};
  for (int i = 0; i < 6; ++i) {
    const float speed = i == 1 ? 1.6f : i == 2 ? 6.0f : 0.0f;
    for (int f = 0; f < 24; ++f) {
      figure->play(states[i], Capture::DT, speed);
      c.undrawn(1);
    }
    c.frames(1);
    ok = c.shot("rigdemo_" + std::to_string(i) + "_" + states[i]) && ok;
  }
  return ok ? 0 : 1;
}

namespace {

// The first avatar records of the cast.
std::vector<Record> cast_records(GameData& d, size_t n) {
  std::vector<Record> out;
  for (const std::string& id : d.RB_CAST.ids()) {
    if (out.size() >= n) break;
    out.push_back(d.rig_params(id));
  }
  return out;
}

vr::vec2 to_screen(const vr::Camera3D& cam, vec3 p, float w, float h) {
  const vr::vec4 clip = cam.projection(w / h) * cam.view() * vr::vec4(p, 1.0f);
  if (clip.w <= 0.0f) return vr::vec2(-1.0f);
  const vec3 ndc = vec3(clip) / clip.w;
  return vr::vec2((ndc.x * 0.5f + 0.5f) * w, (0.5f - ndc.y * 0.5f) * h);
}

// Lifts an avatar so its lower foot bone stands on the floor under its origin.
void ground(ActorBase& a, float floor_y) {
  vec3 l, r;
  if (!feet(a, l, r)) return;
  const float lowest = std::min(l.y, r.y);
  // The foot bone sits a few centimetres above the sole.
  a.set_position(a.position() + vec3(0.0f, floor_y + 0.07f - lowest, 0.0f));
}

}  // namespace

int rbprobe(Capture& c) {
  Stage stage(c);
  Main& m = c.main();
  const std::vector<Record> recs = cast_records(m.data(), 2);
  std::vector<RbActor*> actors;
  const vec3 at = stage.base();
  for (size_t i = 0; i < recs.size(); ++i) {
    if (auto* a = dynamic_cast<RbActor*>(stage.add(recs[i], at + vec3(static_cast<float>(i) * 1.2f - 0.6f, 0, 0))))
      actors.push_back(a);
  }
  c.frames(2);
  const float w = static_cast<float>(c.app().width()), h = static_cast<float>(c.app().height());
  bool ok = !actors.empty();
  int shot = 0;
  for (float dist : {2.5f, 4.5f, 8.0f}) {
    stage.look(at + vec3(0.0f, 1.2f, dist), at + vec3(0.0f, 0.9f, 0.0f));
    c.frames(2);
    for (RbActor* a : actors) {
      if (!a->skeleton()) continue;
      const vr::mat4 sk = a->skeleton()->global_transform();
      for (int p = 0; p < RbActor::PART_COUNT; ++p) {
        const int b = a->bone(p);
        if (b < 0) continue;
        const vec3 world = vec3(sk * a->skeleton()->bone_global_pose(b)[3]);
        const vr::vec2 s = to_screen(*m.lobby().cam, world, w, h);
        char buf[200];
        std::snprintf(buf, sizeof buf, "RB avatar=%s dist=%.1f part=%s world=%s screen=(%.0f,%.0f)",
                      a->avatar().c_str(), dist, RbActor::part_name(p), v3(world).c_str(), s.x, s.y);
        vr::out_line(buf);
      }
    }
    ok = c.shot("rbprobe_" + std::to_string(shot++)) && ok;
  }
  return ok ? 0 : 1;
}

int rbcrowd(Capture& c) {
  Stage stage(c);
  Main& m = c.main();
  const std::vector<Record> recs = cast_records(m.data(), 12);
  const vec3 at = stage.base();
  std::vector<ActorBase*> crowd;
  for (size_t i = 0; i < recs.size(); ++i) {
    const float col = static_cast<float>(i % 4), row = static_cast<float>(i / 4);
    crowd.push_back(stage.add(recs[i], at + vec3(col * 1.1f - 1.65f, 0.0f, -row * 1.4f)));
  }
  c.frames(2);
  for (ActorBase* a : crowd) ground(*a, at.y);
  vr::out_line("RBCROWD avatars=" + std::to_string(crowd.size()));
  stage.look(at + vec3(0.0f, 2.0f, 6.5f), at + vec3(0.0f, 0.9f, -1.4f));
  c.frames(3);
  bool ok = c.shot("rbcrowd_front");
  stage.look(at + vec3(5.5f, 2.6f, 3.0f), at + vec3(0.0f, 0.9f, -1.4f));
  c.frames(3);
  ok = c.shot("rbcrowd_side") && ok;
  return ok ? 0 : 1;
}

int rborbit(Capture& c) {
  Stage stage(c);
  ActorBase* hero = stage.add_hero();
  const int n = c.sw.orbit_shots;
  const vec3 at = stage.base();
  const float dist = c.sw.orbit_wide ? 6.0f : 3.2f;
  bool ok = true;
  for (int i = 0; i < n; ++i) {
    const float a = 2.0f * static_cast<float>(M_PI) * static_cast<float>(i) / static_cast<float>(n);
    hero->play("idle", Capture::DT, 0.0f);
    stage.look(at + vec3(std::sin(a) * dist, 1.3f, std::cos(a) * dist), at + vec3(0.0f, 0.95f, 0.0f));
    c.frames(2);
    ok = c.shot("rborbit_" + std::to_string(i)) && ok;
  }
  return ok ? 0 : 1;
}

int rbfaces(Capture& c) {
  Stage stage(c);
  ActorBase* hero = stage.add_hero();
  const vec3 at = stage.base();
  stage.look(at + vec3(0.0f, 1.5f, 1.6f), at + vec3(0.0f, 1.45f, 0.0f));
  std::vector<vr::MeshInstance3D*> meshes;
  each_mesh(*hero, [&](vr::MeshInstance3D& mi) { meshes.push_back(&mi); });
  int surfaces = 0;
  for (size_t i = 0; i < meshes.size(); ++i) {
    vr::MeshInstance3D& mi = *meshes[i];
    const size_t count = mi.mesh ? mi.mesh->surface_count() : 0;
    for (size_t s = 0; s < count; ++s) {
      ++surfaces;
      const vr::Material* mat = mi.material_for(*mi.mesh, s).get();
      vr::out_line("RBF mesh=" + std::to_string(i) + " name=" + mi.name() + " surface=" + std::to_string(s) +
                   " tris=" + std::to_string(mi.mesh->surface_arrays(s).triangle_count()) + " " + material_text(mat));
    }
  }
  c.frames(2);
  bool ok = c.shot("rbfaces_all");
  for (size_t i = 0; i < meshes.size(); ++i) {
    if (!meshes[i]->visible()) continue;
    meshes[i]->hide();
    c.frames(1);
    ok = c.shot("rbfaces_without_" + std::to_string(i)) && ok;
    meshes[i]->show();
  }
  vr::out_line("RBF done meshes=" + std::to_string(meshes.size()) + " surfaces=" + std::to_string(surfaces));
  return ok ? 0 : 1;
}

namespace {

// A frame region shrunk by k (box filter) into a sheet cell of w x h.
void shrink_into(const vr::Rgba8Image& frame, int x0, int y0, int w, int h, int k, vr::Rgba8Image& sheet, int at_x,
                 int at_y) {
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int sum[3] = {0, 0, 0};
      for (int j = 0; j < k * k; ++j) {
        const int sx = std::clamp(x0 + k * x + j % k, 0, frame.width - 1);
        const int sy = std::clamp(y0 + k * y + j / k, 0, frame.height - 1);
        const uint8_t* p = &frame.pixels[(static_cast<size_t>(sy) * frame.width + sx) * 4];
        for (int ch = 0; ch < 3; ++ch) sum[ch] += p[ch];
      }
      uint8_t* d = &sheet.pixels[(static_cast<size_t>(at_y + y) * sheet.width + at_x + x) * 4];
      for (int ch = 0; ch < 3; ++ch) d[ch] = static_cast<uint8_t>(sum[ch] / (k * k));
      d[3] = 255;
    }
}

}  // namespace

int rbsheet(Capture& c) {
  // Contact sheets: each column one character, the rows idle, run, jump, roll and a ride
  // on a board (leaning half into a turn); the
  // whole cast, then a procedural man and woman (VZ_SHEET_FIGURES: figures only, every
  // hair style). VZ_SHEET_DIST, VZ_SHEET_LOOKY (the height looked at), VZ_SHEET_SHRINK,
  // VZ_SHEET_CELLW/H and VZ_SHEET_TURN (degrees) change the framing.
  Stage stage(c);
  Main& m = c.main();
  std::vector<std::pair<Record, bool>> who;
  const SheetSwitches& sw = c.sw.sheet;
  if (sw.figures_only) {
    // Procedural figures only: every hair style on a man and on a woman, the faces
    // changing with them so the bearded ones come round too.
    for (const int64_t gender : {0, 1})
      for (int64_t hair = 0; hair < 6; ++hair) {
        Record r = Character::defaults();
        r.set("gender", gender);
        r.set("hair", hair);
        r.set("face", (hair + 3) % 5);
        who.emplace_back(r, true);
      }
  } else {
    for (const std::string& id : m.data().RB_CAST.ids()) who.emplace_back(m.data().rig_params(id), false);
    Record man = Character::defaults(), woman = Character::defaults();
    woman.set("gender", int64_t{1});
    woman.set("hair", int64_t{2});
    man.set("hair", int64_t{1});
    who.emplace_back(man, true);
    who.emplace_back(woman, true);
  }
  const vec3 at = stage.base();
  const float turn = vr::deg_to_rad(static_cast<float>(sw.turn_deg));
  const int per_sheet = 10;
  const int cell_w = sw.cell_w, cell_h = sw.cell_h, shrink = sw.shrink;
  const float dist = static_cast<float>(sw.dist);
  const float look_y = static_cast<float>(sw.look_y);
  const char* rows[] = {"idle", "run", "jump", "roll", "ride"};
  constexpr int ROWS = 5;
  // The ride's board, under whoever's turn it is.
  vr::Node3D* board = m.lobby().root->add_child(WorldKit::make_board("neon"));
  board->set_position(stage.base());
  board->set_rotation(vec3(0.0f, turn, 0.0f));
  board->hide();
  bool ok = true;
  vr::Rgba8Image sheet;
  int sheet_no = 0, in_sheet = 0;
  auto flush = [&]() {
    if (in_sheet == 0) return;
    ok = save_sheet(c, "rbsheet_" + std::to_string(sheet_no++), sheet) && ok;
    in_sheet = 0;
  };
  // VZ_SHEET_FROM=n starts at the n-th character (39 and 40 are the figures).
  const size_t from = static_cast<size_t>(sw.from);
  if (from > 0) who.erase(who.begin(), who.begin() + static_cast<std::ptrdiff_t>(std::min(from, who.size())));
  // VZ_SHEET_COUNT=n keeps the first n of those.
  if (sw.count >= 1 && static_cast<size_t>(sw.count) < who.size()) who.resize(static_cast<size_t>(sw.count));
  for (size_t k = 0; k < who.size(); ++k) {
    const auto& [rec, procedural] = who[k];
    if (in_sheet == 0) {
      // The last sheet is only as wide as the characters left for it.
      sheet.width = cell_w * static_cast<int>(std::min<size_t>(per_sheet, who.size() - k));
      sheet.height = cell_h * ROWS;
      sheet.pixels.assign(static_cast<size_t>(sheet.width) * sheet.height * 4, 0);
    }
    ActorBase* a = stage.add(rec, at, procedural);
    a->set_rotation(vec3(0.0f, turn, 0.0f));
    stage.look(at + vec3(0.0f, look_y + 0.15f, dist), at + vec3(0.0f, look_y, 0.0f));
    for (int r = 0; r < ROWS; ++r) {
      const std::string row = rows[r];
      board->set_visible(row == "ride");
      a->set_position(at + vec3(0.0f, row == "ride" ? WorldKit::BOARD_DECK_TOP : 0.0f, 0.0f));
      // Idle settles, the run reaches its speed, the jump nears its top, the roll is
      // half way over.
      const int warm = row == "idle" ? 30 : row == "run" ? 20 : row == "jump" ? 28 : row == "roll" ? 17 : 40;
      if (row == "jump") a->play("run", Capture::DT, 13.0f);
      for (int i = 0; i < warm; ++i) {
        if (row == "jump") a->jump();
        else if (row == "roll") a->play("roll", Capture::DT, 0.0f);
        else if (row == "ride") a->ride(Capture::DT, 0.5f);
        else a->play(row, Capture::DT, row == "run" ? 13.0f : 0.0f);
        c.undrawn(1);
      }
      c.frames(1);
      vr::Rgba8Image frame;
      if (c.save_shots && c.app().read_pixels(frame))
        shrink_into(frame, frame.width / 2 - cell_w * shrink / 2, frame.height / 2 - cell_h * shrink / 2, cell_w, cell_h,
                    shrink, sheet, in_sheet * cell_w, r * cell_h);
      a->play("idle", Capture::DT, 0.0f);
    }
    a->hide();
    board->hide();
    vr::out_line(std::string("RBSHEET ") +
                 (procedural ? "figure gender=" + std::to_string(rec.whole("gender", 0)) : rec.text("avatar")) +
                 " sheet=" + std::to_string(sheet_no) + " column=" + std::to_string(in_sheet));
    if (++in_sheet == per_sheet) flush();
  }
  flush();
  board->queue_free();
  return ok ? 0 : 1;
}

}  // namespace game::modes
