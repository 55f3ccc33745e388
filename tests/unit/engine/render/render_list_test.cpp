/*
 * Builds small node trees, flattens them with collect_view into a ViewList and checks which
 * camera, environment, lights and draw items come out. Most cases share the World fixture: nodes
 * go under its root, collect() walks the tree, and the test then reads the list. That list is
 * reused by later collects, so the checks also rely on each walk replacing the previous result.
 * The remaining cases cover the gathering of sub-viewports, the feature bits of a material, and
 * the signature that tells whether a view needs drawing again.
 */
#include <doctest/doctest.h>

#include <functional>

#include "engine/render/camera.h"
#include "engine/render/environment.h"
#include "engine/render/light.h"
#include "engine/render/render_list.h"
#include "engine/render/sub_viewport.h"
#include "engine/render/visual_instance.h"

using namespace vr;

namespace {

// Holds a tree together with the options and the list it is collected into. opt.default_material
// points at the fallback member of the same object, so a copied or moved World would still point
// into the old one.
struct World {
  Node root{"root"};
  StandardMaterial fallback;
  ViewList list;
  CollectOptions opt;
  World() {
    opt.default_material = &fallback;
    opt.aspect = 1.0f;
  }
  // The position is set before look_at because the aim is worked out from where the camera stands.
  // Without a parent the camera goes under the root, and the order of the calls is then its tree
  // order.
  Camera3D* camera(vec3 pos, vec3 target, Node* parent = nullptr) {
    auto* c = (parent ? parent : &root)->add<Camera3D>();
    c->set_position(pos);
    c->look_at(target);
    return c;
  }
  // A unit cube centred on its position, so it reaches 0.5 to each side; the culling and light
  // range numbers below depend on that size.
  MeshInstance3D* box(vec3 pos, MaterialPtr m = nullptr, Node* parent = nullptr) {
    auto* mi = (parent ? parent : &root)->add<MeshInstance3D>(make_box_mesh(vec3(1.0f)), std::move(m));
    mi->set_position(pos);
    return mi;
  }
  void collect() { collect_view(&root, opt, list); }
};

}  // namespace

TEST_CASE("the view's camera is the one made current last, else the first in tree order") {
  World w;
  auto* a = w.camera(vec3(0, 0, 5), vec3(0));
  auto* b = w.camera(vec3(5, 0, 0), vec3(0));
  w.collect();
  CHECK(w.list.camera == a);
  // Ending on a gives the same answer as tree order would, so this step shows that the later of
  // two calls wins. Making b current again afterwards shows that the call also outranks tree
  // order.
  b->make_current();
  a->make_current();
  w.collect();
  CHECK(w.list.camera == a);
  b->make_current();
  w.collect();
  CHECK(w.list.camera == b);
}

TEST_CASE("the first environment in tree order governs; sub-views keep their own world") {
  World w;
  w.camera(vec3(0, 0, 5), vec3(0));
  auto e1 = std::make_shared<Environment>(), e2 = std::make_shared<Environment>();
  // e1 sits one level deeper than e2 but is met first in a depth-first walk, so the check tells
  // tree order apart from nearness to the root.
  auto* group = w.root.add<Node>();
  group->add<WorldEnvironment>()->environment = e1;
  w.root.add<WorldEnvironment>()->environment = e2;
  auto* sv = w.root.add<SubViewport>();
  auto e3 = std::make_shared<Environment>();
  sv->add<WorldEnvironment>()->environment = e3;
  auto* inner_cam = w.camera(vec3(0, 0, 3), vec3(0), sv);
  // Even made current, this camera counts just within the sub-viewport's world. The main view must
  // still pick the root's camera, and the box under sv must stay out of its draw items.
  inner_cam->make_current();
  w.box(vec3(0), nullptr, sv);
  w.collect();
  CHECK(w.list.environment == e1.get());
  CHECK(w.list.camera != inner_cam);  // a view's camera never steals the main world
  CHECK(w.list.opaque.empty());
  // Collecting from the sub-viewport itself makes it the root of its own world. The same list is
  // passed again, so whatever the main view left in it has to be replaced.
  collect_view(sv, w.opt, w.list);
  CHECK(w.list.environment == e3.get());
  CHECK(w.list.camera == inner_cam);
  CHECK(w.list.opaque.size() == 1);
}

TEST_CASE("sub-views nested in another view's world are drawn before it") {
  Node root;
  auto* outer = root.add<SubViewport>("outer");
  // The plain node in between shows that nesting is found at depth, not just among direct
  // children. A walk from the root meets outer first, yet inner must come out first, so that its
  // picture is ready when outer's world is drawn.
  auto* inner = outer->add<Node>()->add<SubViewport>("inner");
  std::vector<SubViewport*> subs;
  collect_sub_viewports(&root, subs);
  REQUIRE(subs.size() == 2);
  CHECK(subs[0] == inner);
  CHECK(subs[1] == outer);
}

TEST_CASE("sub-views under a hidden node are not drawn") {
  Node root;
  auto* panel = root.add<Node>("panel");
  panel->add<SubViewport>("portrait");
  auto* shown = root.add<SubViewport>("shown");
  std::vector<SubViewport*> subs;
  collect_sub_viewports(&root, subs);
  CHECK(subs.size() == 2);
  // Only the panel is hidden, not the sub-viewport below it, so the result depends on inherited
  // visibility. The vector still holds two entries here; a size of one afterwards shows that the
  // call starts it afresh.
  panel->hide();
  collect_sub_viewports(&root, subs);
  REQUIRE(subs.size() == 1);
  CHECK(subs[0] == shown);
}

TEST_CASE("hidden and off-frustum meshes are culled; shadow-only meshes only cast") {
  World w;
  w.camera(vec3(0, 0, 5), vec3(0));
  auto* sun = w.root.add<DirectionalLight3D>();
  sun->shadow = true;
  w.box(vec3(0));
  w.box(vec3(0, 0, 20));  // behind the camera: culled, still a caster
  w.box(vec3(1, 0, 0))->hide();
  w.box(vec3(-1, 0, 0))->cast_shadow = ShadowCasting::ShadowsOnly;
  auto* no_shadow = w.box(vec3(0, 1, 0));
  no_shadow->cast_shadow = ShadowCasting::Off;
  // Drawn are the boxes at the origin and at y = 1, which makes two. Casting are the one at the
  // origin, the one behind the camera and the shadow-only one, which makes three; the hidden box
  // is in neither list.
  w.collect();
  CHECK(w.list.opaque.size() == 2);
  CHECK(w.list.casters.size() == 3);
  CHECK(w.list.shadow_light == sun);
  // Preparing the world: the hidden and culled ones draw and cast as well.
  w.opt.everything = true;
  // The box behind the camera and the hidden one now join both lists. The shadow-only box still is
  // not drawn and the one with shadows off still does not cast, so each list holds four of the
  // five.
  w.collect();
  CHECK(w.list.opaque.size() == 4);
  CHECK(w.list.casters.size() == 4);
}

TEST_CASE("opaque items group by material; transparent ones sort back to front") {
  World w;
  w.camera(vec3(0, 0, 10), vec3(0));
  auto m1 = std::make_shared<StandardMaterial>(), m2 = std::make_shared<StandardMaterial>();
  // The two materials are added in turn, so drawing in tree order would change material five times
  // over the six boxes. A single change proves that they were grouped.
  for (int i = 0; i < 3; ++i) {
    w.box(vec3(i, 0, 0), m1);
    w.box(vec3(-i, 0, 0), m2);
  }
  auto glass = std::make_shared<StandardMaterial>();
  glass->transparency = Transparency::AlphaBlend;
  // From the camera at z = 10 this box is 6 away and the other 14. The nearer one is added first,
  // so tree order alone would give the wrong blending order.
  auto* near = w.box(vec3(0, 0, 4), glass);
  auto* far = w.box(vec3(0, 0, -4), glass);
  w.collect();
  REQUIRE(w.list.opaque.size() == 6);
  int switches = 0;
  for (size_t i = 1; i < w.list.opaque.size(); ++i)
    switches += w.list.opaque[i].material != w.list.opaque[i - 1].material;
  CHECK(switches == 1);
  REQUIRE(w.list.transparent.size() == 2);
  CHECK(w.list.transparent[0].node == far);
  CHECK(w.list.transparent[1].node == near);
  // Render priority outranks depth.
  auto front = std::make_shared<StandardMaterial>();
  front->transparency = Transparency::AlphaBlend;
  // The lower priority draws first, so the nearer box now comes before the farther one, the
  // reverse of the depth order checked above.
  front->render_priority = -1;
  near->material_override = front;
  w.collect();
  CHECK(w.list.transparent[0].node == near);
}

TEST_CASE("a draw gets up to eight omni lights, the nearest in range") {
  World w;
  w.camera(vec3(0, 0, 10), vec3(0));
  w.box(vec3(0));
  for (int i = 0; i < 12; ++i) {
    auto* o = w.root.add<OmniLight3D>();
    // The lights stand at x = 1 to 12 and the box's face at x = 0.5. With a range of 6 those at 1
    // to 6 reach it, which gives the count of six.
    o->set_position(vec3(1.0f + i, 0, 0));
    o->range = 6.0f;  // the lights past x = 6.5 do not reach the box
  }
  w.collect();
  REQUIRE(w.list.opaque.size() == 1);
  const DrawItem& d = w.list.opaque[0];
  CHECK(d.omni_count == 6);
  // The entries are indices of lights. The lights were added by growing distance, so the i-th
  // nearest is also the i-th in the tree.
  for (int i = 0; i < d.omni_count; ++i) CHECK(d.omni[i] == i);
}

TEST_CASE("material features follow the material's settings") {
  auto features = [](auto setup, bool skinned = false, bool instanced = false) {
    StandardMaterial m;
    setup(m);
    // The instanced flag is passed for both of the last two arguments, so a single switch covers
    // instancing and its per-instance colour.
    return material_features(m, skinned, instanced, instanced);
  };
  CHECK((features([](StandardMaterial&) {}) & FEAT_BLEND) == 0);
  CHECK((features([](StandardMaterial& m) { m.transparency = Transparency::AlphaBlend; }) & FEAT_BLEND) != 0);
  CHECK((features([](StandardMaterial& m) { m.blend_mode = BlendMode::Add; }) & FEAT_ADDITIVE) != 0);
  uint32_t f = features(
      [](StandardMaterial& m) {
        // An unshaded surface has no use for normals or shadows, so those bits must stay clear
        // even though a normal texture is set. Skinning and instance colour do not depend on
        // lighting and stay on.
        m.unshaded = true;
        m.normal_texture = Texture::from_image(Image(2, 2));
      },
      true, true);
  CHECK((f & FEAT_NORMAL_MAP) == 0);
  CHECK((f & FEAT_RECEIVE_SHADOWS) == 0);
  CHECK((f & FEAT_SKINNED) != 0);
  CHECK((f & FEAT_INSTANCE_COLOR) != 0);
}

TEST_CASE("lights and environments under a hidden node neither light nor shade; shown again, they count") {
  World w;
  w.camera(vec3(0, 0, 5), vec3(0));
  w.box(vec3(0));
  // The lobby's atmosphere under its own group, a run's after it, as the game builds them.
  auto* lobby = w.root.add<Node3D>("lobby");
  auto lobby_env = std::make_shared<Environment>(), run_env = std::make_shared<Environment>();
  lobby->add<WorldEnvironment>()->environment = lobby_env;
  auto* lobby_sun = lobby->add<DirectionalLight3D>();
  lobby_sun->shadow = true;
  auto* lamp = lobby->add<OmniLight3D>();
  lamp->range = 10.0f;
  auto* run = w.root.add<Node3D>("run");
  run->add<WorldEnvironment>()->environment = run_env;
  auto* run_sun = run->add<DirectionalLight3D>();
  run_sun->shadow = true;
  auto* fill = run->add<DirectionalLight3D>();

  // Two shadowed suns in view: the first in tree order casts, the second only lights.
  w.collect();
  CHECK(w.list.environment == lobby_env.get());
  CHECK(w.list.shadow_light == lobby_sun);
  CHECK(w.list.directionals.size() == 3);
  CHECK(w.list.omnis.size() == 1);
  REQUIRE(w.list.opaque.size() == 1);
  CHECK(w.list.opaque[0].omni_count == 1);

  lobby->hide();
  w.collect();
  CHECK(w.list.environment == run_env.get());
  CHECK(w.list.shadow_light == run_sun);
  // The size is required before the two entries are read. They keep tree order, the run's sun
  // ahead of its fill light.
  REQUIRE(w.list.directionals.size() == 2);
  CHECK(w.list.directionals[0] == run_sun);
  CHECK(w.list.directionals[1] == fill);
  CHECK(w.list.omnis.empty());
  CHECK(w.list.opaque[0].omni_count == 0);

  // A hidden shadowed sun hands the shadows to the next one that shows.
  lobby->show();
  // Just the sun is hidden this time, so the lobby's environment and lamp count again while the
  // shadows pass to the run's sun.
  lobby_sun->hide();
  w.collect();
  CHECK(w.list.environment == lobby_env.get());
  CHECK(w.list.shadow_light == run_sun);
  CHECK(w.list.omnis.size() == 1);
}

TEST_CASE("a mirroring transform is marked so its faces keep winding outward; billboards never are") {
  auto board = std::make_shared<StandardMaterial>();
  board->billboard = true;
  // An odd number of negative axes flips the winding: (1, -2, 1) multiplies to -2 and is mirrored,
  // while (-1, -1, 1) multiplies to 1 and is merely a turn. The last row repeats a mirroring scale
  // with a billboard material and expects no mark.
  struct Case {
    vec3 scale;
    bool billboard;
    bool mirrored;
  } cases[] = {
      {vec3(1, 1, 1), false, false},  {vec3(-1, 1, 1), false, true}, {vec3(1, -2, 1), false, true},
      {vec3(-1, -1, 1), false, false}, {vec3(-1, -1, -1), false, true}, {vec3(-1, 1, 1), true, false},
  };
  for (const Case& c : cases) {
    CAPTURE(c.scale);
    World one;
    one.camera(vec3(0, 0, 10), vec3(0));
    one.box(vec3(0), c.billboard ? board : nullptr)->set_scale(c.scale);
    one.collect();
    REQUIRE(one.list.opaque.size() == 1);
    CHECK(one.list.opaque[0].mirrored == c.mirrored);
  }
}

TEST_CASE("a view's signature changes with what it shows, and only then") {
  World w;
  w.camera(vec3(0, 0, 5), vec3(0));
  auto mat = std::make_shared<StandardMaterial>();
  MeshInstance3D* b = w.box(vec3(0), mat);
  w.collect();
  const uint64_t first = view_signature(w.list);
  w.collect();
  CHECK(view_signature(w.list) == first);  // nothing changed: the still picture stands
  struct Change {
    const char* what;
    std::function<void()> apply, undo;
  };
  const Change changes[] = {
      {"moved", [&] { b->set_position(vec3(0.2f, 0, 0)); }, [&] { b->set_position(vec3(0)); }},
      {"tinted", [&] { mat->albedo_color = Color(1, 0, 0); }, [&] { mat->albedo_color = Color(1, 1, 1); }},
      {"hidden", [&] { b->hide(); }, [&] { b->show(); }},
      {"new mesh", [&] { b->mesh = make_box_mesh(vec3(2.0f)); }, [] {}},
  };
  for (const Change& c : changes) {
    CAPTURE(c.what);
    // The previous round's undo ran after its last collect, so the list is refreshed before the
    // baseline is taken. The new mesh has no undo, which is harmless as it comes last.
    w.collect();
    const uint64_t before = view_signature(w.list);
    c.apply();
    w.collect();
    CHECK(view_signature(w.list) != before);
    c.undo();
  }
}
