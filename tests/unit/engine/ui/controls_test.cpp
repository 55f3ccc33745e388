// The switch and the slider: what a tap or a drag does to them, either way round.

#include <doctest/doctest.h>

#include "engine/ui/slider.h"
#include "engine/ui/toggle_switch.h"
#include "engine/ui/ui_layer.h"

using namespace vr;

namespace {

struct Canvas {
  SceneTree tree;
  UiLayer ui{tree};
  Control* root = tree.root()->add<Control>("ui");
  explicit Canvas(bool right_to_left) {
    root->mouse_filter = MouseFilter::Pass;
    root->set_anchors_and_offsets_preset(Preset::FullRect);
    root->layout_direction = right_to_left ? LayoutDirection::RightToLeft : LayoutDirection::LeftToRight;
  }
  void touch(InputType t, vec2 p) {
    tree.push_input(InputEvent::touch(t, 0, p));
    tree.step(0.016f);
  }
};

}  // namespace

TEST_CASE("a switch flips on a tap, says so once, and slides its knob") {
  Canvas c(true);
  auto* sw = c.root->add<ToggleSwitch>(false);
  sw->set_offsets(100, 100, 184, 146);
  std::vector<bool> told;
  sw->toggled.connect([&](bool on) { told.push_back(on); });
  c.touch(InputType::TouchPress, vec2(140, 120));
  c.touch(InputType::TouchRelease, vec2(140, 120));
  CHECK(sw->on());
  CHECK(told == std::vector<bool>{true});
  CHECK(sw->knob_position() < 1.0f);  // on its way
  for (int i = 0; i < 20; ++i) c.tree.step(0.016f);
  CHECK(sw->knob_position() == doctest::Approx(1.0f));
  // A press that slides off before it lets go flips nothing.
  c.touch(InputType::TouchPress, vec2(140, 120));
  c.touch(InputType::TouchRelease, vec2(400, 400));
  CHECK(sw->on());
  // Set from the profile: no signal, no slide.
  sw->set_on(false);
  CHECK(sw->knob_position() == 0.0f);
  CHECK(told.size() == 1);
}

TEST_CASE("a slider takes the value under the finger, mirrored right to left") {
  for (bool rtl : {false, true}) {
    CAPTURE(rtl);
    Canvas c(rtl);
    auto* s = c.root->add<Slider>(0.5f);
    // 330 wide: the knob's centre travels 300 pixels, from 115 to 415.
    s->set_offsets(100, 100, 430, 140);
    std::vector<float> changed, released;
    s->changed.connect([&](float v) { changed.push_back(v); });
    s->released.connect([&](float v) { released.push_back(v); });
    c.touch(InputType::TouchPress, vec2(190, 120));  // a quarter along from the left
    CHECK(s->value() == doctest::Approx(rtl ? 0.75f : 0.25f));
    c.touch(InputType::TouchDrag, vec2(600, 120));  // past the end: held at it
    CHECK(s->value() == doctest::Approx(rtl ? 0.0f : 1.0f));
    c.touch(InputType::TouchRelease, vec2(600, 120));
    CHECK(changed.size() == 2);
    REQUIRE(released.size() == 1);
    CHECK(released[0] == s->value());
    s->set_value(3.0f);
    CHECK(s->value() == 1.0f);
  }
}
