#pragma once
// Button: a style box and a text colour for each state (normal, hover, pressed,
// disabled) and a `pressed` signal raised when a touch that began on the button ends on
// it. A disabled button ignores taps (it still takes them, so nothing beneath reacts).
// Buttons never take keyboard focus: keys always go on to the game.
//
// A press shows: the button sinks a little while held and springs back when let go,
// and every press that lands on an enabled button calls the program's press sound.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/scene/motion.h"
#include "engine/scene/signal.h"
#include "engine/ui/label.h"
#include "engine/ui/style_box.h"

namespace vr {

enum class ButtonState { Normal, Hover, Pressed, Disabled };

class Button : public Control {
 public:
  explicit Button(std::string text = "", std::string name = "Button");

  const std::string& text() const { return text_; }
  // Setting the text it already shows does nothing (no copy, no new layout).
  void set_text(const std::string& t);
  void set_text(std::string&& t);

  FontPtr font;
  float font_size = 0.0f;
  StyleBoxPtr style_normal, style_hover, style_pressed, style_disabled;
  Color font_color{1, 1, 1, 1};
  Color font_hover_color{1, 1, 1, 1};
  Color font_pressed_color{1, 1, 1, 1};
  Color font_disabled_color{0.5f, 0.5f, 0.5f, 1};
  float text_padding = 12.0f;  // each side of the text

  bool disabled() const { return disabled_; }
  void set_disabled(bool d);
  ButtonState state() const;
  const StyleBoxPtr& style_for(ButtonState s) const;
  Color font_color_for(ButtonState s) const;

  Signal<> pressed;
  // A mouse rests over the button without pressing it; set by the interface layer.
  bool hovered = false;

  vec2 content_minimum_size() const override;
  void draw(CanvasDrawList& list, float opacity) const override;
  bool gui_input(const InputEvent& e) override;
  void touch_cancelled() override;

  // Runs the tap's action as if tapped (for scripted tours and tests); nothing when disabled.
  void tap();

  // How far the button is pressed in, 0 (at rest) to 1, past 0 briefly as it springs back.
  float press_depth() const { return press_.value(); }
  void process(float dt) override;

  // Called at every press that lands on an enabled button, whichever it is (the game
  // plays its tap there); null plays nothing.
  static void set_press_sound(std::function<void()> sound);
  // Plays it (the other pressable controls share it).
  static void play_press_sound();

 private:
  const TextLayout& _layout() const;
  std::string text_;
  uint64_t text_version_ = 0;  // bumped by every real change of the text
  bool disabled_ = false;
  bool held_ = false;     // a touch began here and is still down
  bool inside_ = false;   // that touch is over the button
  Motion press_;
  mutable TextLayout layout_;
  mutable const Font* layout_font_ = nullptr;
  mutable FontPtr layout_font_hold_;
  mutable float layout_size_ = -1.0f;
  mutable uint64_t layout_text_version_ = ~uint64_t{0};
};

}  // namespace vr
