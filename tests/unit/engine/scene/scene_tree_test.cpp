/*
 * Exercises the scene tree: ownership and freeing of nodes, inherited visibility, metadata,
 * timers, tweens, signals, input and 3D transforms. Most cases build nodes under tree.root(), call
 * step() with a chosen time and look at what ran. Input and frees are queued and take effect
 * during a step, so nothing can be checked before one has run. Probe nodes write their calls to a
 * log owned by the test, which makes the order visible.
 */
#include <doctest/doctest.h>

#include <string>
#include <vector>

#include "engine/scene/node3d.h"
#include "engine/scene/scene_tree.h"

using namespace vr;

namespace {

// Records process calls and destruction into a shared log.
struct Probe : Node {
  // Borrowed from the test. The destructor writes to it too, so the log must outlive the tree; the
  // tests declare it first and so it is destroyed last.
  std::vector<std::string>* log;
  bool consume = false;
  Probe(std::string n, std::vector<std::string>* l) : Node(std::move(n)), log(l) {}
  ~Probe() override { log->push_back("~" + name()); }
  void process(float) override { log->push_back(name()); }
  bool unhandled_input(const InputEvent&) override {
    log->push_back("in:" + name());
    return consume;
  }
};

}  // namespace

TEST_CASE("process runs in tree order, parents first") {
  std::vector<std::string> log;
  SceneTree tree;
  auto* a = tree.root()->add<Probe>("a", &log);
  a->add<Probe>("a1", &log);
  a->add<Probe>("a2", &log);
  tree.root()->add<Probe>("b", &log);
  tree.step(1.0f / 60);
  // Compared while the tree is still alive, so no destruction entries are in the log yet. a1 and
  // a2 come before b because a whole branch runs before the next sibling.
  CHECK(log == std::vector<std::string>{"a", "a1", "a2", "b"});
}

TEST_CASE("a node freed during a frame stays until the frame ends, and takes its children") {
  std::vector<std::string> log;
  SceneTree tree;
  auto* a = tree.root()->add<Probe>("a", &log);
  a->add<Probe>("a1", &log);
  bool seen_after_free = false;
  // A delay of zero makes the timer fire within the very next step, the same one that frees the
  // node.
  tree.create_timer(0.0f, [&] {
    // Timers run after process, before frees: the node is still there.
    seen_after_free = tree.root()->find_child("a1") != nullptr;
  });
  a->queue_free();
  a->queue_free();  // twice is harmless
  CHECK(a->is_queued_for_deletion());
  CHECK(tree.root()->find_child("a") == a);
  tree.step(0.016f);
  CHECK(seen_after_free);
  CHECK(tree.root()->child_count() == 0);
  // Queued nodes are not processed; children go with the parent.
  CHECK(log == std::vector<std::string>{"a1", "~a", "~a1"});
}

TEST_CASE("a queued child of a queued parent is freed once") {
  std::vector<std::string> log;
  SceneTree tree;
  auto* a = tree.root()->add<Probe>("a", &log);
  auto* a1 = a->add<Probe>("a1", &log);
  // Both are in the queue, and freeing the parent would destroy the child as well. The child must
  // not be deleted a second time, whichever is handled first.
  a1->queue_free();
  a->queue_free();
  tree.step(0.016f);
  CHECK(std::count(log.begin(), log.end(), "~a1") == 1);
}

TEST_CASE("remove_child hands ownership back at once") {
  std::vector<std::string> log;
  SceneTree tree;
  auto* a = tree.root()->add<Probe>("a", &log);
  // The caller owns the node from here, so the raw pointer a stays valid as long as owned holds
  // it. A second removal finds no such child and returns null.
  std::unique_ptr<Node> owned = tree.root()->remove_child(a);
  REQUIRE(owned);
  CHECK(owned->parent() == nullptr);
  CHECK_FALSE(owned->is_inside_tree());
  CHECK(tree.root()->remove_child(a) == nullptr);
  tree.root()->add_child(std::move(owned));
  CHECK(a->is_inside_tree());
}

TEST_CASE("visibility is inherited") {
  SceneTree tree;
  auto* a = tree.root()->add<Node>("a");
  auto* b = a->add<Node>("b");
  CHECK(b->is_visible_in_tree());
  a->hide();
  // visible() reports the node's own flag, which hiding the parent leaves alone;
  // is_visible_in_tree() takes the ancestors into account.
  CHECK(b->visible());
  CHECK_FALSE(b->is_visible_in_tree());
}

TEST_CASE("metadata reads with fallbacks") {
  Node n;
  n.set_meta("tier", int64_t{2});
  n.set_meta("kind", std::string("coin"));
  CHECK(n.meta_int("tier") == 2);
  CHECK(n.meta_string("kind") == "coin");
  // The key exists but holds a string, so the fallback is returned and no conversion is tried.
  CHECK(n.meta_int("kind", -1) == -1);
  CHECK(n.meta_string("absent", "x") == "x");
}

TEST_CASE("timers fire once on the game clock; pausable ones wait while paused") {
  SceneTree tree;
  int fired = 0, always = 0;
  tree.create_timer(0.75f, [&] { ++fired; });
  tree.create_timer(0.75f, [&] { ++always; }, /*run_while_paused=*/true);
  for (int i = 0; i < 44; ++i) tree.step(1.0f / 60);  // 0.733 s
  CHECK(fired == 0);
  tree.set_paused(true);
  // The clock of the pausable timer stops at 0.733 s, while the other one runs on to 0.9 s and
  // fires.
  for (int i = 0; i < 10; ++i) tree.step(1.0f / 60);
  CHECK(fired == 0);
  CHECK(always == 1);
  tree.set_paused(false);
  // One more step brings the time to 0.75 s, which summed floats may miss by a hair; the second
  // takes it clearly past.
  for (int i = 0; i < 2; ++i) tree.step(1.0f / 60);
  CHECK(fired == 1);
  for (int i = 0; i < 100; ++i) tree.step(1.0f / 60);
  CHECK(fired == 1);
  CHECK(always == 1);
  // Timers that have fired are removed, not just left idle.
  CHECK(tree.timer_count() == 0);
}

TEST_CASE("a cancelled timer and a timer bound to a freed node never fire") {
  SceneTree tree;
  int fired = 0;
  int id = tree.create_timer(0.1f, [&] { ++fired; });
  tree.cancel_timer(id);
  auto* n = tree.root()->add<Node>("n");
  // The last argument ties the timer to n. The node is freed at the end of the first step, at 0.02
  // s, well before the timer is due; the loop then runs to 0.4 s to give both timers time to fire.
  tree.create_timer(0.1f, [&] { ++fired; }, false, n);
  n->queue_free();
  for (int i = 0; i < 20; ++i) tree.step(0.02f);
  CHECK(fired == 0);
}

TEST_CASE("tweens wait, interpolate linearly and call in sequence") {
  SceneTree tree;
  float alpha = 1.0f;
  bool done = false;
  tree.create_tween().wait(1.1f).property([&](float v) { alpha = v; }, 1.0f, 0.0f, 0.5f).call([&] { done = true; });
  tree.step(1.0f);
  CHECK(alpha == 1.0f);
  // One step may cross from one stage into the next: 0.1 s finishes the wait and the remaining
  // 0.25 s goes to the fade, half of its 0.5 s.
  tree.step(0.35f);  // 1.35 s: 0.25 s into the fade
  CHECK(alpha == doctest::Approx(0.5f));
  CHECK_FALSE(done);
  // The step that completes the fade also runs the call after it, without waiting for another
  // frame.
  tree.step(0.25f);
  CHECK(alpha == doctest::Approx(0.0f));
  CHECK(done);
  tree.step(0.1f);
  CHECK(tree.tween_count() == 0);
}

TEST_CASE("parallel tween steps run together") {
  SceneTree tree;
  vec3 a(0.0f), b(0.0f);
  tree.create_tween()
      .property([&](vec3 v) { a = v; }, vec3(0), vec3(1), 0.35f)
      .parallel()
      .property([&](vec3 v) { b = v; }, vec3(0), vec3(2), 0.35f);
  // Half of the 0.35 s has passed. Run one after the other, b would still be at zero here.
  tree.step(0.175f);
  CHECK(a.x == doctest::Approx(0.5f));
  CHECK(b.x == doctest::Approx(1.0f));
}

TEST_CASE("signals call receivers in connection order") {
  Signal<int> s;
  std::vector<int> got;
  s.connect([&](int v) { got.push_back(v); });
  int id = s.connect([&](int v) { got.push_back(v * 10); });
  s.connect([&](int v) { got.push_back(v * 100); });
  s.emit(1);
  // Removing the middle receiver leaves the other two in their order, so the second emit adds 2
  // and 200.
  s.disconnect(id);
  s.emit(2);
  CHECK(got == std::vector<int>{1, 10, 100, 2, 200});
}

TEST_CASE("unhandled input reaches the last-added node first and stops when consumed") {
  std::vector<std::string> log;
  SceneTree tree;
  tree.root()->add<Probe>("world", &log);
  auto* overlay = tree.root()->add<Probe>("overlay", &log);
  overlay->consume = true;
  tree.push_input(InputEvent::touch(InputType::TouchPress, 0, vec2(10, 10)));
  tree.step(0.016f);
  // Probes also log their process calls under the bare name, so the input entries are counted by
  // their prefix.
  CHECK(std::count(log.begin(), log.end(), "in:overlay") == 1);
  CHECK(std::count(log.begin(), log.end(), "in:world") == 0);

  // The interface layer sees events first and may take them.
  log.clear();
  // Returning true takes the event, so not even the topmost node hears of it.
  tree.gui_input = [](const InputEvent&) { return true; };
  tree.push_input(InputEvent::touch(InputType::TouchPress, 0, vec2(10, 10)));
  tree.step(0.016f);
  CHECK(std::count(log.begin(), log.end(), "in:overlay") == 0);
}

TEST_CASE("held keys are polled from the tree") {
  SceneTree tree;
  tree.push_input(InputEvent::key_event(Key::Left, true));
  // The pushed event reaches the key state during the step, so the poll comes after it.
  tree.step(0.016f);
  CHECK(tree.is_key_pressed(Key::Left));
  tree.push_input(InputEvent::key_event(Key::Left, false));
  tree.step(0.016f);
  CHECK_FALSE(tree.is_key_pressed(Key::Left));
}

TEST_CASE("global transforms follow the parent chain through plain nodes") {
  SceneTree tree;
  auto* a = tree.root()->add<Node3D>("a");
  a->set_position(vec3(1, 0, 0));
  a->set_rotation(vec3(0, PI / 2, 0));
  auto* plain = a->add<Node>("plain");
  auto* b = plain->add<Node3D>("b");
  b->set_position(vec3(0, 0, -2));
  // A quarter turn about y carries the child's (0, 0, -2) to (-2, 0, 0), and adding the parent's x
  // = 1 gives -1. The plain node between them has no transform and must pass its parent's through.
  vec3 g = b->global_position();
  CHECK(g.x == doctest::Approx(-1.0f));
  CHECK(g.z == doctest::Approx(0.0f).epsilon(1e-5));
  a->set_position(vec3(5, 1, 0));  // moving the parent moves the cached child
  CHECK(b->global_position().x == doctest::Approx(3.0f));
  CHECK(b->global_position().y == doctest::Approx(1.0f));
}

TEST_CASE("look_at and turn_toward under a rotated parent") {
  SceneTree tree;
  auto* parent = tree.root()->add<Node3D>("p");
  parent->set_rotation(vec3(0, 0.7f, 0));
  parent->set_position(vec3(2, 0, 0));
  auto* cam = parent->add<Node3D>("cam");
  cam->set_position(vec3(0, 3, 4));
  vec3 target(0, 1.2f, -4.0f);
  // The target is in world space while the camera's own rotation is relative to its turned parent,
  // so look_at has to undo the parent's 0.7 radians. Forward is -z, and a dot product of 1 means
  // both directions agree.
  cam->look_at(target);
  vec3 fwd = glm::normalize(transform_dir(cam->global_transform(), vec3(0, 0, -1)));
  vec3 want = glm::normalize(target - cam->global_position());
  CHECK(glm::dot(fwd, want) == doctest::Approx(1.0f).epsilon(1e-4));

  auto* hero = parent->add<Node3D>("hero");
  hero->turn_toward(vec3(10, 5, 3));
  vec3 f = transform_dir(hero->global_transform(), vec3(0, 0, -1));
  vec3 to = vec3(10, 5, 3) - hero->global_position();
  // turn_toward turns about the vertical alone, so the target's height is dropped before
  // comparing, and the hero's forward must stay level.
  to.y = 0;
  CHECK(f.y == doctest::Approx(0.0f).epsilon(1e-6));
  CHECK(glm::dot(glm::normalize(f), glm::normalize(to)) == doctest::Approx(1.0f).epsilon(1e-4));
}
