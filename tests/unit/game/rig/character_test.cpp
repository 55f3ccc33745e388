/*
 * Builds figures from records and checks the joints, mesh pieces and colours that come out. Cases
 * find pieces by node name, position or albedo, so changing a colour or an offset can break a case
 * that uses it only to recognise a piece. Expected sizes and colours are written out here instead
 * of being read from the figure. Most cases need no scene tree; the rebuild case does, because it
 * counts nodes after a frame has passed. The last case stops at the look worked out from game data
 * and builds no figure.
 */
#include <doctest/doctest.h>

#include <algorithm>

#include "engine/scene/scene_tree.h"
#include "game/data/game_data.h"
#include "rig_test_util.h"

using namespace game;
using namespace rig_test;
using vr::Color;
using vr::vec3;

TEST_CASE("ankles stand 0.1 above the origin and soles just below it, whatever the size") {
  struct Case {
    int gender, height, build;
  };
  // Mixes the ends and the middle of height and build, since the leg's length must not move the
  // ankle.
  for (Case c : {Case{0, 2, 2}, Case{1, 0, 0}, Case{0, 0, 1}, Case{1, 2, 2}, Case{0, 1, 0}}) {
    CAPTURE(c.gender);
    CAPTURE(c.height);
    CAPTURE(c.build);
    Character ch;
    ch.setup(record_with({{"gender", c.gender}, {"height", c.height}, {"build", c.build}}));
    CHECK(ch.foot_l->global_position().y == doctest::Approx(0.1).epsilon(1e-5));
    CHECK(ch.foot_r->global_position().y == doctest::Approx(0.1).epsilon(1e-5));
    // The mesh's box is in its own space; only the global transform brings in the figure's size.
    const vr::Aabb sole = ch.sole->mesh->aabb().transformed(ch.sole->global_transform());
    CHECK(sole.min.y == doctest::Approx(-0.002).epsilon(1e-4));
  }
}

TEST_CASE("shoulders and crown heights of the medium male and female") {
  struct Case {
    int gender;
    float shoulder, crown;
  };
  for (Case c : {Case{0, 1.42f, 1.78f}, Case{1, 1.29f, 1.65f}}) {
    Character ch;
    ch.setup(record_with({{"gender", c.gender}}));
    // The epsilon is scaled by one plus the value, so 0.01 at 1.42 allows about 0.024 either way.
    CHECK(ch.look.shoulder_y == doctest::Approx(c.shoulder).epsilon(0.01));
    auto* skull = ch.head_pivot->find_child_as<vr::MeshInstance3D>("skull", false);
    REQUIRE(skull);
    const vr::Aabb box = skull->mesh->aabb().transformed(skull->global_transform());
    CHECK(box.max.y == doctest::Approx(c.crown).epsilon(0.01));
  }
}

TEST_CASE("outfits set sleeves, trousers, trims, belt and shoes") {
  const Color white(0.92f, 0.92f, 0.9f), gold(0.8f, 0.66f, 0.28f), navy(0.1f, 0.13f, 0.26f);
  // The palette entries the default record picks; the cases below set the outfit alone and rely on
  // them.
  const Color cloth = CLOTH[0], skin = SKIN[1];
  SUBCASE("outfit 0: bare arms, navy trousers, two white bands") {
    Character ch;
    ch.setup(record_with({{"outfit", 0}}));
    CHECK(near_color(ch.look.sleeve, skin));
    CHECK(near_color(ch.look.trouser, navy));
    // Trims are counted by colour, so another torso piece in the same colour would be counted with
    // them.
    CHECK(count_colored(ch.torso, white) == 2);
    CHECK(count_colored(ch.torso, gold) == 0);
  }
  SUBCASE("outfit 1: collar and three buttons, cloth sleeves") {
    Character ch;
    ch.setup(record_with({{"outfit", 1}}));
    CHECK(near_color(ch.look.sleeve, cloth));
    CHECK(near_color(ch.look.trouser, cloth.darkened(0.25f)));
    CHECK(count_colored(ch.torso, cloth.lightened(0.18f)) == 1);
    CHECK(count_colored(ch.torso, Color(0.85f, 0.85f, 0.82f)) == 3);
  }
  SUBCASE("outfit 2: gold straps, belt and bracelets, a shoulder plate, darker shoes") {
    Character ch;
    ch.setup(record_with({{"outfit", 2}}));
    CHECK(count_colored(ch.torso, gold) == 3);
    // The belt has a darker gold of its own and is not among the three above.
    CHECK(count_colored(ch.torso, Color(0.62f, 0.48f, 0.16f)) == 1);
    CHECK(count_colored(ch.fore_l, Color(0.8f, 0.66f, 0.28f)) == 1);
    CHECK(count_colored(ch.fore_r, Color(0.8f, 0.66f, 0.28f)) == 1);
    // The shoulder plate, told from the rest of the torso by its slightly darker cloth.
    CHECK(count_colored(ch.torso, cloth.darkened(0.2f)) == 1);
    CHECK(near_color(ch.look.shoe, Color(0.1f, 0.07f, 0.05f)));
    CHECK(near_color(ch.look.trouser, cloth.darkened(0.42f)));
  }
  SUBCASE("any other outfit: default trousers and belt with the gold straps, no plate or bracelet") {
    Character ch;
    // A number outside 0 to 2 is not clamped: as outfit 2 it would bring the plate and the
    // bracelets.
    ch.setup(record_with({{"outfit", 7}}));
    CHECK(count_colored(ch.torso, gold) == 3);
    CHECK(count_colored(ch.torso, Color(0.08f, 0.07f, 0.06f)) == 1);
    CHECK(count_colored(ch.fore_l, gold) == 0);
    CHECK(near_color(ch.look.shoe, Color(0.155f, 0.105f, 0.065f)));
  }
}

TEST_CASE("a trouser colour counts only where the outfit has no trousers of its own") {
  const Color red(0.7f, 0.1f, 0.1f);
  struct Case {
    int outfit;
    bool applies;
  };
  // Outfits 0 and 2 bring their own trousers, navy and dark cloth, so the record's red must lose
  // there. Outfit 5 has no styling of its own and takes it, as outfit 1 does.
  for (Case c : {Case{0, false}, Case{1, true}, Case{2, false}, Case{5, true}}) {
    CAPTURE(c.outfit);
    Character ch;
    ch.setup(record_with({{"outfit", c.outfit}, {"trouser", red}}));
    CHECK(near_color(ch.look.trouser, red) == c.applies);
    // The thigh carries the trouser colour.
    CHECK(count_colored(ch.leg_l, ch.look.trouser) == 1);
  }
}

TEST_CASE("rebuilding inside a tree leaves one body and one disc after the frame") {
  vr::SceneTree tree;
  auto* ch = tree.root()->add<Character>();
  ch->setup(Character::defaults());
  tree.step(0.016f);
  ch->setup(record_with({{"gender", 1}, {"hair", 3}}));
  // The second `setup` replaces the body inside a live tree. This step lets the old nodes go, so
  // the counts must come after it.
  tree.step(0.016f);
  int bodies = 0, discs = 0;
  for (const auto& c : ch->children()) {
    bodies += c->name() == "Body";
    discs += c->name() == "shadow";
  }
  CHECK(bodies == 1);
  CHECK(discs == 1);
  CHECK(ch->child_count() == 2);
  // One entry a hand. Lists not cleared by the rebuild would hold four, two of them pointing at
  // joints of the old body.
  CHECK(ch->fing_a.size() == 2);
  CHECK(ch->fing_b.size() == 2);
  // The material cache was emptied: every material in use belongs to this build.
  for (auto* p : pieces_of(ch))
    if (p != ch->shadow && p->material_override) {
      auto m = std::static_pointer_cast<vr::StandardMaterial>(p->material_override);
      // Two-sided materials, such as a wedge's, belong to their piece and are not in the cache, so
      // only back-culled ones are looked up.
      if (m->cull_mode == vr::CullMode::Back)
        CHECK(std::any_of(ch->mats.begin(), ch->mats.end(), [&](const auto& kv) { return kv.second == m; }));
    }
}

TEST_CASE("equal records make equal figures; walk alone changes nothing") {
  Character a, b;
  a.setup(record_with({{"walk", 0}}));
  b.setup(record_with({{"walk", 2}}));
  auto pa = pieces_of(&a), pb = pieces_of(&b);
  REQUIRE(pa.size() == pb.size());
  // Pairing by index works because both builds add their pieces in the same order.
  for (size_t i = 0; i < pa.size(); ++i) {
    CHECK(pa[i]->global_position() == pb[i]->global_position());
    CHECK(near_color(albedo(pa[i]), albedo(pb[i]), 1e-6f));
  }
  CHECK(pa.size() > 100);  // about 120 pieces
}

TEST_CASE("cached materials are shared per colour and roughness; lofts and wedges own theirs") {
  Character ch;
  ch.setup(Character::defaults());
  auto m1 = ch._mat(Color(0.5f, 0.5f, 0.5f), 0.8f);
  CHECK(ch._mat(Color(0.5f, 0.5f, 0.5f, 0.3f), 0.8f) == m1);  // alpha ignored
  CHECK(ch._mat(Color(0.5f, 0.5f, 0.5f), 0.7f) != m1);
  CHECK(m1->specular == 0.0f);
  // Both wedges get the same arguments, so sharing by colour and roughness would show as one
  // material.
  auto* w1 = ch._wedge_z(ch.root, 0.1f, 0.1f, 0, 0.2f, 0.08f, 0.02f, Color(0.5f, 0.5f, 0.5f), vec3(0.0f), 0.8f);
  auto* w2 = ch._wedge_z(ch.root, 0.1f, 0.1f, 0, 0.2f, 0.08f, 0.02f, Color(0.5f, 0.5f, 0.5f), vec3(0.0f), 0.8f);
  CHECK(w1->material_override != w2->material_override);
  CHECK(std::static_pointer_cast<vr::StandardMaterial>(w1->material_override)->cull_mode == vr::CullMode::Off);
}

TEST_CASE("hair styles, back volume and beard") {
  struct Case {
    int gender, face, hair;
    bool back_volume, beard;
  };
  const Case cases[] = {
      {1, 0, 5, false, false}, {1, 0, 2, true, false},  {1, 3, 0, true, false},   // females: never a beard
      {0, 3, 4, false, true},  {0, 4, 11, false, true}, {0, 2, 0, false, false},  // bearded male faces 3 and 4
  };
  for (const Case& c : cases) {
    CAPTURE(c.gender);
    CAPTURE(c.face);
    CAPTURE(c.hair);
    Character ch;
    ch.setup(record_with({{"gender", c.gender}, {"face", c.face}, {"hair", c.hair}}));
    // Colours repeat every six hair numbers: 11 % 6 gives entry 5.
    const Color hc = HAIR[static_cast<size_t>(c.hair % 6)];
    // The back volume is the one hair piece at (0, 0.128, -0.044).
    bool back = false, beard = false;
    for (const auto& p : ch.head_pivot->children()) {
      auto* mi = dynamic_cast<vr::MeshInstance3D*>(p.get());
      if (!mi) continue;
      // Colour alone would match other hair pieces; the position picks out this one.
      if (near_color(albedo(mi), hc) && glm::distance(mi->position(), vec3(0, 0.128f, -0.044f)) < 1e-5f) back = true;
      if (mi->name() == "beard") {
        beard = true;
        // The beard takes entry 0 even with hair 4 or 11, so it does not follow the hair's colour.
        CHECK(near_color(albedo(mi), HAIR[0]));
      }
    }
    CHECK(back == c.back_volume);
    CHECK(beard == c.beard);
  }
}

TEST_CASE("hair 11 is the bald style in the darkest colour; brows still take it") {
  Character ch;
  ch.setup(record_with({{"hair", 11}}));
  CHECK(ch.look.hair == 5);
  // Only the brows (two boxes an eye) carry the brow colour; no hair piece is left.
  CHECK(count_colored(ch.head_pivot, HAIR[5].lightened(0.1f)) == 4);
  // The brows are lightened by 0.1, which keeps them out of this count; a match here would be a
  // leftover piece of hair.
  CHECK(count_colored(ch.head_pivot, HAIR[5]) == 0);
}

TEST_CASE("face presets change head, jaw and eye spacing together; eye size follows gender") {
  Character a, b, f;
  a.setup(record_with({{"face", 0}}));
  b.setup(record_with({{"face", 2}}));
  f.setup(record_with({{"face", 0}, {"gender", 1}}));
  CHECK(a.head_pivot->scale().x == doctest::Approx(0.808f));
  CHECK(b.head_pivot->scale().x == doctest::Approx(0.894f));
  CHECK(b.head_pivot->scale().y == doctest::Approx(1.03f));
  // The female factor multiplies the preset instead of replacing it: 0.808 * 0.95 is about 0.768.
  // The jaw below does the same with 0.86.
  CHECK(f.head_pivot->scale().x == doctest::Approx(0.808f * 0.95f));
  auto jaw_x = [](Character& c) { return c.head_pivot->find_child_as<vr::MeshInstance3D>("jaw", false)->scale().x; };
  CHECK(jaw_x(a) == doctest::Approx(0.94f));
  CHECK(jaw_x(b) == doctest::Approx(1.05f));
  CHECK(jaw_x(f) == doctest::Approx(0.94f * 0.86f));
  // The eye white sits at x = +-eye_gap.
  auto white_x = [](Character& c) {
    for (const auto& p : c.head_pivot->children())
      if (auto* mi = dynamic_cast<vr::MeshInstance3D*>(p.get()); mi && near_color(albedo(mi), Color(0.9f, 0.89f, 0.87f)))
        return std::abs(mi->position().x);
    // No distance can be negative, so a missing eye white fails the checks below.
    return -1.0f;
  };
  CHECK(white_x(a) == doctest::Approx(0.029f));
  // This offset is inside the scaled head. Face 2 has the smaller number but the wider head: 0.028
  // * 0.894 is about 0.0250, against 0.029 * 0.808, about 0.0234, for face 0.
  CHECK(white_x(b) == doctest::Approx(0.028f));
}

TEST_CASE("each eye layer lies in front of the one behind it at the eye's centre") {
  Character ch;
  ch.setup(Character::defaults());
  const Color iris = EYE_COL[0];
  // Listed from back to front; the comparison at the end depends on this order.
  const Color layers[] = {SKIN[1].darkened(0.06f), Color(0.9f, 0.89f, 0.87f), iris, Color(0.02f, 0.02f, 0.03f)};
  // The socket and white sit on the head, iris and pupil on the eye's gaze joint.
  std::vector<std::pair<vr::MeshInstance3D*, vr::mat4>> pieces;
  // Index 1 is the eye on the +x side, the one the search below keeps.
  for (const vr::Node3D* holder : {ch.head_pivot, ch.eye_gaze[1]})
    for (const auto& p : holder->children())
      if (auto* mi = dynamic_cast<vr::MeshInstance3D*>(p.get()))
        pieces.emplace_back(mi, (holder == ch.head_pivot ? vr::mat4(1.0f) : holder->transform()) * mi->transform());
  std::vector<float> fronts;
  for (Color c : layers)
    for (const auto& [mi, to_head] : pieces) {
      // Column 3 is the piece's place in head space. Pieces on the gaze joint were carried through
      // that joint's transform, so all four layers are compared in the same space.
      const vr::vec3 at(to_head[3]);
      // One side and the eye's exact height leave out the other eye and pieces that merely share a
      // colour.
      if (at.x > 0 && near_color(albedo(mi), c) && std::abs(at.y - 0.138f) < 1e-4f) {
        // The face looks along +z, so the largest z is the layer's front.
        fronts.push_back(mi->mesh->aabb().transformed(to_head).max.z);
        break;
      }
    }
  // A layer that was not found would shift the list and compare the wrong neighbours.
  REQUIRE(fronts.size() == 4);
  // The gap of 0.0002 matters as much as the order: surfaces almost level with each other can
  // flicker when drawn.
  for (size_t i = 1; i < fronts.size(); ++i) CHECK(fronts[i] > fronts[i - 1] + 0.0002f);
}

TEST_CASE("weapons: a holder on the right forearm, replaced and removed") {
  Character ch;
  ch.setup(Character::defaults());
  struct Case {
    const char* kind;
    size_t pieces;
  };
  // All kinds go through the same figure, so pieces left from the last weapon would spoil the next
  // count. The unknown `wand` still gets a holder and keeps its name, but has no pieces.
  for (Case c : {Case{"knife", 3}, Case{"sword", 5}, Case{"club", 4}, Case{"pistol", 4}, Case{"spear", 3}, Case{"wand", 0}}) {
    CAPTURE(c.kind);
    ch.set_weapon(c.kind);
    REQUIRE(ch.weapon_node);
    CHECK(ch.weapon_node->parent() == ch.fore_r);
    CHECK(ch.weapon_node->child_count() == c.pieces);
    CHECK(ch.weapon_kind == c.kind);
  }
  ch.set_weapon("");
  CHECK(ch.weapon_node == nullptr);
  // The holder is off the forearm at once; no tree step is run here.
  CHECK(ch.fore_r->find_child("weapon", false) == nullptr);
}

TEST_CASE("a worn outfit's colours dress the figure; without one the presets stay") {
  game::GameData gd;
  for (const char* who : {"lina", "phantom"}) {
    CAPTURE(who);
    const game::FigureLook plain = game::figure_look(gd.dressed_params(who, "default"));
    // The default outfit changes nothing: dressed and undressed parameters give the same cloth.
    CHECK(plain.cloth == game::figure_look(gd.rig_params(who)).cloth);
    const game::FigureLook royal = game::figure_look(gd.dressed_params(who, "royal"));
    // Both characters must reach these same colours, since the outfit replaces their own presets.
    CHECK(royal.cloth == vr::Color(0.36f, 0.24f, 0.78f));
    CHECK(royal.trouser == vr::Color(0.16f, 0.1f, 0.34f));
    CHECK(royal.shoe == vr::Color(0.98f, 0.84f, 0.35f));
    CHECK(royal.skin_c == plain.skin_c);  // skin and hair are the character's own
    // An unknown outfit name falls back to the character's plain look.
    CHECK(game::figure_look(gd.dressed_params(who, "no_such_outfit")).cloth == plain.cloth);
  }
}
