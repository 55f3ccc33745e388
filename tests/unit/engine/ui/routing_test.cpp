/*
 * Checks who receives an input event: a control, or the game behind the interface. Screen joins a
 * SceneTree, its UiLayer and a GameTouches node that counts what the controls left over, and every
 * event pushed is followed by a tree step that delivers it. The press decides the owner: a touch
 * taken by a control stays with the interface until its release, and one that nobody took stays
 * with the game. Pointer moves only change which button hovers. Later cases cover buttons freed in
 * mid-touch, the press spring, and panels that are shifted or closed to input.
 */
#include <doctest/doctest.h>

#include "engine/ui/button.h"
#include "engine/ui/containers.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_layer.h"

using namespace vr;

namespace {

// Stands in for the game: counts the touches no control consumed.
struct GameTouches : Node {
  int presses = 0, drags = 0, releases = 0;
  // A count that stays at zero therefore shows that a control consumed the touch. Keys and pointer
  // moves arrive without being counted.
  bool unhandled_input(const InputEvent& e) override {
    if (e.type == InputType::TouchPress) ++presses;
    if (e.type == InputType::TouchDrag) ++drags;
    if (e.type == InputType::TouchRelease) ++releases;
    return true;
  }
};

// The order of the members matters: ui, game and root are all initialised from tree, so it has to
// be declared first.
struct Screen {
  SceneTree tree;
  UiLayer ui{tree};
  GameTouches* game = tree.root()->add<GameTouches>();
  Control* root = tree.root()->add<Control>("ui");
  Screen() {
    // The root covers the whole canvas. With a Stop filter it would swallow every touch that
    // missed its children, and the game's counts would stay at zero.
    root->mouse_filter = MouseFilter::Pass;
    root->set_anchors_and_offsets_preset(Preset::FullRect);
  }
  // rel is the movement since the finger's last position and is not worked out here, so a drag has
  // to pass it along with p.
  void touch(InputType t, vec2 p, vec2 rel = vec2(0.0f), int finger = 0) {
    tree.push_input(InputEvent::touch(t, finger, p, rel));
    tree.step(0.016f);
  }
  void tap(vec2 p) {
    touch(InputType::TouchPress, p);
    touch(InputType::TouchRelease, p);
  }
};

// Offsets are edges, not a size, hence pos + size. The connected handler keeps the taps pointer,
// so the counter must live as long as the button can be pressed.
Button* button_at(Control* parent, vec2 pos, vec2 size, int* taps) {
  auto* b = parent->add<Button>("go");
  b->set_offsets(pos.x, pos.y, pos.x + size.x, pos.y + size.y);
  b->pressed.connect([taps] { ++*taps; });
  return b;
}

}  // namespace

TEST_CASE("a tap on a STOP button is consumed; on a PASS panel or an IGNORE label it reaches the game") {
  Screen s;
  int taps = 0;
  auto* panel = s.root->add<Panel>();
  panel->mouse_filter = MouseFilter::Pass;
  panel->set_offsets(0, 0, 720, 400);
  button_at(panel, vec2(100, 100), vec2(200, 60), &taps);
  auto* label = s.root->add<Label>("نص");
  label->set_offsets(0, 500, 720, 600);
  CHECK(label->mouse_filter == MouseFilter::Ignore);

  // The panel beneath lets touches pass, but the button is on top and takes this one first.
  s.tap(vec2(150, 120));
  CHECK(taps == 1);
  CHECK(s.game->presses == 0);
  CHECK(s.game->releases == 0);

  s.tap(vec2(500, 300));  // the panel
  s.tap(vec2(300, 550));  // the label
  s.tap(vec2(300, 900));  // nothing at all
  CHECK(taps == 1);
  CHECK(s.game->presses == 3);
  CHECK(s.game->releases == 3);

  // A STOP panel swallows what lands on it.
  panel->mouse_filter = MouseFilter::Stop;
  // The same point reached the game a moment ago; only the filter has changed, and the count stays
  // at 3.
  s.tap(vec2(500, 300));
  CHECK(s.game->presses == 3);
}

TEST_CASE("the topmost control wins and a PASS screen over buttons keeps them from reacting") {
  Screen s;
  int below = 0, above = 0;
  button_at(s.root, vec2(0, 0), vec2(300, 300), &below);
  auto* dimmer = s.root->add<Panel>();
  dimmer->mouse_filter = MouseFilter::Pass;
  dimmer->set_anchors_and_offsets_preset(Preset::FullRect);
  button_at(dimmer, vec2(200, 200), vec2(100, 100), &above);
  s.tap(vec2(250, 250));
  // This point is on both the dimmer and the lower button. Pass hands the touch on to the game,
  // not to the sibling underneath.
  s.tap(vec2(50, 50));
  CHECK(above == 1);
  CHECK(below == 0);
  CHECK(s.game->presses == 1);  // the touch on the dimmer went on to the game
}

TEST_CASE("a button fires only for a touch that begins and ends on it, and not when disabled") {
  Screen s;
  int taps = 0;
  Button* b = button_at(s.root, vec2(100, 100), vec2(200, 60), &taps);
  s.touch(InputType::TouchPress, vec2(150, 120));
  CHECK(b->state() == ButtonState::Pressed);
  // Leaving the button drops its pressed look but not its hold on the touch, which is why the game
  // sees neither this drag nor the release.
  s.touch(InputType::TouchDrag, vec2(500, 500), vec2(350, 380));
  CHECK(b->state() == ButtonState::Normal);
  s.touch(InputType::TouchRelease, vec2(500, 500));
  CHECK(taps == 0);
  // Drags and the release of a consumed touch never reach the game.
  CHECK(s.game->drags == 0);
  CHECK(s.game->releases == 0);

  s.touch(InputType::TouchPress, vec2(600, 600));
  s.touch(InputType::TouchRelease, vec2(150, 120));  // began elsewhere
  CHECK(taps == 0);

  b->set_disabled(true);
  s.tap(vec2(150, 120));
  CHECK(taps == 0);
  CHECK(b->state() == ButtonState::Disabled);
  // The one press counted is the one at (600, 600); the tap on the disabled button added none.
  CHECK(s.game->presses == 1);  // a disabled button still takes its touches

  b->set_disabled(false);
  b->hide();
  s.tap(vec2(150, 120));
  CHECK(taps == 0);
  // A hidden button is not hit at all, unlike a disabled one, so this tap goes through to the
  // game.
  CHECK(s.game->presses == 2);
}

TEST_CASE("a touch that no control took stays with the game while it drags over buttons") {
  Screen s;
  int taps = 0;
  button_at(s.root, vec2(100, 100), vec2(200, 60), &taps);
  s.touch(InputType::TouchPress, vec2(400, 900));
  // The finger is now over the button, but ownership was settled at the press and is not looked up
  // again.
  s.touch(InputType::TouchDrag, vec2(150, 120), vec2(-250, -780));
  s.touch(InputType::TouchRelease, vec2(150, 120));
  CHECK(taps == 0);
  CHECK(s.game->presses == 1);
  CHECK(s.game->drags == 1);
  CHECK(s.game->releases == 1);
}

TEST_CASE("keys always reach the game") {
  Screen s;
  int taps = 0;
  // The button fills the whole canvas, so it would take a touch anywhere; a key has no position to
  // be caught by.
  button_at(s.root, vec2(0, 0), vec2(720, 1280), &taps);
  struct Keys : Node {
    int n = 0;
    // The && keeps n from counting other events, and ++n > 0 makes the result true for each key.
    bool unhandled_input(const InputEvent& e) override { return e.type == InputType::Key && ++n > 0; }
  };
  auto* keys = s.tree.root()->add<Keys>();
  s.tree.push_input(InputEvent::key_event(Key::Left, true));
  s.tree.step(0.016f);
  CHECK(keys->n == 1);
}

TEST_CASE("dragging across a button inside a scroll scrolls instead of tapping") {
  Screen s;
  auto* scroll = s.root->add<ScrollContainer>();
  scroll->vertical = false;
  scroll->set_offsets(0, 100, 300, 300);
  auto* row = scroll->add<HBoxContainer>();
  // One counter serves all five buttons, so a tap that reaches any of them shows up.
  int taps = 0;
  for (int i = 0; i < 5; ++i) {
    auto* b = row->add<Button>("x");
    b->custom_minimum_size = vec2(150, 100);
    b->pressed.connect([&taps] { ++taps; });
  }
  s.touch(InputType::TouchPress, vec2(100, 150));
  s.touch(InputType::TouchDrag, vec2(96, 150), vec2(-4, 0));  // under the threshold
  // Crossing the threshold takes the touch away from the button. The first 4 pixels are not made
  // up for, so the scroll ends at 36 + 40 = 76 and not at the full 80 the finger travelled.
  s.touch(InputType::TouchDrag, vec2(60, 150), vec2(-36, 0));
  s.touch(InputType::TouchDrag, vec2(20, 150), vec2(-40, 0));
  s.touch(InputType::TouchRelease, vec2(20, 150));
  CHECK(taps == 0);
  CHECK(scroll->scroll().x == doctest::Approx(76.0f));
  CHECK(s.game->presses == 0);
  // A short tap inside the scroll still taps.
  s.tap(vec2(100, 150));
  CHECK(taps == 1);
}

TEST_CASE("a control freed while a finger holds it does not break the touch") {
  Screen s;
  int taps = 0;
  Button* b = button_at(s.root, vec2(100, 100), vec2(200, 60), &taps);
  s.touch(InputType::TouchPress, vec2(150, 120));
  // queue_free() waits for the next step, so the button goes while finger 0 is still down. From
  // there on b must not be read. The rest of the touch is dropped and not passed to the game,
  // which never saw its press.
  b->queue_free();
  s.tree.step(0.016f);
  s.touch(InputType::TouchDrag, vec2(160, 120), vec2(10, 0));
  s.touch(InputType::TouchRelease, vec2(160, 120));
  CHECK(taps == 0);
  CHECK(s.game->releases == 0);
}

namespace {

// Each state gets a StyleBox of its own, so comparing pointers tells which style was chosen.
Button* styled_button(Control* parent, vec2 pos, vec2 size, int* taps) {
  Button* b = button_at(parent, pos, size, taps);
  b->style_normal = std::make_shared<StyleBox>();
  b->style_hover = std::make_shared<StyleBox>();
  b->style_pressed = std::make_shared<StyleBox>();
  return b;
}

void move(Screen& s, vec2 p) {
  s.tree.push_input(InputEvent::pointer_move(p));
  s.tree.step(0.016f);
}

}  // namespace

TEST_CASE("a resting mouse gives the button under it the hover look, and takes it away when it leaves") {
  Screen s;
  int taps = 0;
  Button* a = styled_button(s.root, vec2(100, 100), vec2(200, 60), &taps);
  Button* b = styled_button(s.root, vec2(100, 300), vec2(200, 60), &taps);
  a->add<Label>("نص")->set_offsets(0, 0, 200, 60);  // text over the button is transparent
  s.ui.layout();

  move(s, vec2(150, 120));
  CHECK(a->state() == ButtonState::Hover);
  CHECK(a->style_for(a->state()) == a->style_hover);
  CHECK(s.ui.hovered_button() == a);
  move(s, vec2(150, 320));
  CHECK(a->state() == ButtonState::Normal);
  CHECK(b->state() == ButtonState::Hover);
  move(s, vec2(600, 900));
  CHECK(b->state() == ButtonState::Normal);
  CHECK(s.ui.hovered_button() == nullptr);

  // Pressing with the mouse shows the pressed look; after the release it hovers again.
  move(s, vec2(150, 120));
  s.touch(InputType::TouchPress, vec2(150, 120));
  CHECK(a->state() == ButtonState::Pressed);
  // The button returns to Hover with no new move, since the pointer's last place is still on it.
  s.touch(InputType::TouchRelease, vec2(150, 120));
  CHECK(a->state() == ButtonState::Hover);
  CHECK(taps == 1);

  // Moving is not a touch: the game sees no press, drag or release, and nothing taps.
  CHECK(s.game->presses == 0);
  CHECK(s.game->drags == 0);
  CHECK(s.game->releases == 0);
  CHECK_FALSE(InputEvent::pointer_move(vec2(0.0f)).is_touch());
}

TEST_CASE("hover reaches only the button a tap would reach") {
  Screen s;
  int taps = 0;
  Button* under = styled_button(s.root, vec2(0, 0), vec2(300, 300), &taps);
  auto* cover = s.root->add<Panel>();
  cover->set_offsets(0, 0, 150, 300);
  // The cover lies over the left half only. Stop and Pass differ in whether the game gets a tap,
  // but both keep it from the button below, so neither may let that button hover.
  for (MouseFilter filter : {MouseFilter::Stop, MouseFilter::Pass}) {
    cover->mouse_filter = filter;
    s.ui.layout();
    move(s, vec2(50, 50));  // on the cover
    CHECK_FALSE(under->hovered);
    move(s, vec2(250, 50));  // beside it
    CHECK(under->hovered);
    move(s, vec2(50, 50));
    CHECK_FALSE(under->hovered);
  }
  cover->mouse_filter = MouseFilter::Ignore;
  s.ui.layout();
  move(s, vec2(50, 50));
  CHECK(under->hovered);
  under->set_disabled(true);
  CHECK(under->state() == ButtonState::Disabled);
  under->hide();
  // The point is still inside the button's rectangle, so it is being hidden that ends the hover.
  move(s, vec2(60, 50));
  CHECK_FALSE(under->hovered);
}

TEST_CASE("a hovered button freed under the mouse is let go without being touched") {
  Screen s;
  int taps = 0;
  Button* b = styled_button(s.root, vec2(100, 100), vec2(200, 60), &taps);
  s.ui.layout();
  move(s, vec2(150, 120));
  // Without a real hover to begin with, the final check would pass whatever happened.
  REQUIRE(b->hovered);
  b->queue_free();
  s.tree.step(0.016f);
  s.ui.layout();
  move(s, vec2(600, 900));
  // Only the layer is asked, as b was freed by the step above.
  CHECK(s.ui.hovered_button() == nullptr);
}

TEST_CASE("a press sinks the button and plays the press sound; letting go springs it back past rest") {
  Screen s;
  int taps = 0, sounds = 0;
  // The sound is shared by all buttons and this handler refers to a local counter. It has to be
  // cleared at the end, or a press in another test would call into a variable that is gone.
  Button::set_press_sound([&] { ++sounds; });
  Button* b = button_at(s.root, vec2(100, 100), vec2(200, 60), &taps);
  s.touch(InputType::TouchPress, vec2(150, 130));
  for (int i = 0; i < 5; ++i) s.tree.step(0.016f);
  CHECK(b->press_depth() == doctest::Approx(1.0f));
  CHECK(sounds == 1);
  s.touch(InputType::TouchRelease, vec2(150, 130));
  // The lowest depth is tracked on every step because the spring has settled by the end, and the
  // last value alone would not show that it went below zero.
  float lowest = 1.0f;
  for (int i = 0; i < 30; ++i) {
    s.tree.step(0.016f);
    lowest = std::min(lowest, b->press_depth());
  }
  CHECK(taps == 1);
  CHECK(lowest < -0.02f);  // the spring overshoots
  CHECK(b->press_depth() == doctest::Approx(0.0f));
  // A disabled button neither sinks nor sounds.
  b->set_disabled(true);
  s.tap(vec2(150, 130));
  CHECK(sounds == 1);
  CHECK(b->press_depth() == doctest::Approx(0.0f));
  Button::set_press_sound(nullptr);
}

TEST_CASE("a control's translation moves where it is hit; one that takes no input lets touches through") {
  Screen s;
  int taps = 0;
  auto* panel = s.root->add<Panel>();
  panel->set_offsets(0, 0, 720, 400);
  Button* b = button_at(panel, vec2(100, 100), vec2(200, 60), &taps);
  // The shift carries the children along: the button is now hit from y 400 to 460, and its old
  // place at y 130 is above the panel, so that tap goes to the game.
  panel->translation = vec2(0, 300);  // slid down, as a sheet on its way in
  s.tap(vec2(150, 130));
  CHECK(taps == 0);
  CHECK(s.game->presses == 1);
  s.tap(vec2(150, 430));
  CHECK(taps == 1);
  CHECK(b->global_position() == vec2(100, 400));
  // This closes the whole subtree to input: the button is still in place but no longer takes the
  // tap.
  panel->input_enabled = false;  // on its way out
  s.tap(vec2(150, 430));
  CHECK(taps == 1);
  CHECK(s.game->presses == 2);
}
