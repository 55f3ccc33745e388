// The settings sheet (sound, shadows, frames per second) behind the header's gear, the
// quit question, and the frames-per-second corner.

#include <cmath>
#include <cstdio>

#include "engine/render/image.h"
#include "game/ui/lobby_kit.h"
#include "game/ui/lobby_ui.h"
#include "game/ui/lobby_widgets.h"

namespace game {

using vr::Color;
using vr::MouseFilter;

namespace {

// A gear: eight square teeth round a ring with a hole, white on clear.
vr::TexturePtr gear_icon() {
  // Drawn on the first call and kept for the rest of the program, so later gear buttons share one
  // texture.
  static vr::TexturePtr cached;
  if (cached) return cached;
  constexpr int S = 64;
  vr::Image img(S, S, Color(0, 0, 0, 0));
  constexpr float PI = 3.14159265f;
  for (int y = 0; y < S; ++y)
    for (int x = 0; x < S; ++x) {
      // Measured from the pixel's centre to the middle of the 64-pixel image, which makes the gear
      // symmetrical.
      const float dx = static_cast<float>(x) + 0.5f - 32.0f, dy = static_cast<float>(y) + 0.5f - 32.0f;
      const float r = std::hypot(dx, dy);
      // The angle runs from -PI to PI. Below, adding a full turn keeps fmod's input positive, and
      // the extra PI/8 puts a tooth's middle, sector 0.5, at angle 0.
      const float a = std::atan2(dy, dx);
      // Teeth: the outer radius steps up on eight sectors.
      const float sector = std::fmod(a + 2.0f * PI + PI / 8.0f, PI / 4.0f) / (PI / 4.0f);
      // A tooth fills the middle 40 percent of its 45-degree sector, which is 18 degrees.
      const float outer = sector > 0.3f && sector < 0.7f ? 29.0f : 22.0f;
      // Distance to the nearer rim, outer or hole: positive inside the metal, negative outside it.
      const float edge = std::min(outer - r, r - 9.0f);
      if (edge <= -0.5f) continue;
      // Fades the rim over one pixel. Between teeth, r = 22.2 gives an edge of -0.2 and an alpha
      // of 0.3; from half a pixel inside, the alpha is 1.
      const float alpha = std::min(1.0f, edge + 0.5f);
      img.set_pixel(x, y, Color(0.92f, 0.94f, 0.98f, alpha));
    }
  cached = vr::Texture::from_image(std::move(img));
  return cached;
}

// One switch row. The member pointer names the bool it controls, so a single handler can read and
// flip any of them.
struct SettingDef {
  const char* title;
  const char* note;
  bool Settings::*field;
};

// Rows appear in this order. A further on/off setting needs a bool in Settings and a line here;
// _fill_settings() does the rest.
const SettingDef SETTING_DEFS[] = {
    {"الصوت", "المؤثرات ووقع الخطوات", &Settings::sound},
    {"الظلال", "أطفئها إذا كان جهازك بطيئاً", &Settings::shadows},
    {"عرض الإطارات في الثانية", "رقم صغير في زاوية الشاشة", &Settings::show_fps},
};

}  // namespace

// Returns the button unattached: the caller takes ownership and connects its press. The icon's
// 36-pixel box is centred by offsets of 18 on each side.
std::unique_ptr<vr::Button> LobbyUI::_gear_button() {
  auto gear = kit::button("", 20, "ghost");
  gear->set_name("Gear");
  // Top left: the mirror of where a left-to-right screen keeps its settings.
  place(*gear, 0, 0, 0, 0, 16, 16, 16 + 62, 16 + 58);
  auto icon = kit::icon_rect(gear_icon(), 36);
  place(*icon, 0.5f, 0.5f, 0.5f, 0.5f, -18, -18, 18, 18);
  put(gear.get(), std::move(icon));
  return gear;
}

// Builds the frame of the sheet only, hidden and with an empty setting_rows; the switches are made
// by _fill_settings() each time the sheet opens. The sheet hangs from the bottom edge, 400 high
// with a 12-pixel gap beneath it.
void LobbyUI::_build_settings() {
  auto s = full_screen("Settings", MouseFilter::Stop);
  put(s.get(), dimmer(Color(0.02f, 0.03f, 0.05f, 0.62f), MouseFilter::Stop));

  auto sheet = kit::panel(Color(0.045f, 0.058f, 0.098f, 0.985f), 28, 2, kit::GOLD.with_alpha(0.3f));
  sheet->set_name("Sheet");
  place(*sheet, 0, 1, 1, 1, 10, -12 - 400, -10, -12);
  auto margin = std::make_unique<vr::MarginContainer>();
  margin->set_margins(18, 16, 18, 14);
  margin->mouse_filter = MouseFilter::Pass;
  auto col = kit::vbox(12);

  // Filled in by sheet_header(), so the press can only be connected after that call.
  vr::Button* close = nullptr;
  put(col.get(), sheet_header("الإعدادات", &close));
  close->pressed.connect([this] { show_settings(false); });
  put(col.get(), sheet_subtitle("اختر ما يناسب جهازك"));
  setting_rows = put(col.get(), kit::vbox(10));

  put(margin.get(), std::move(col));
  put(sheet.get(), std::move(margin));
  put(s.get(), std::move(sheet));
  s->hide();
  settings_panel = put(root, std::move(s));
}

// Rebuilds every row from the current settings instead of patching the old ones. It runs when the
// sheet opens and after each switch, and does nothing before _build_settings() has made the
// column.
void LobbyUI::_fill_settings() {
  if (!setting_rows) return;
  // Without this, each refill would add a second set of rows under the first.
  discard_children(setting_rows);
  for (const SettingDef& def : SETTING_DEFS) {
    const bool on = data_->settings.*def.field;
    auto row = kit::panel(Color(0.085f, 0.105f, 0.155f), 16, 1, Color(1, 1, 1, 0.08f));
    row->set_name("Setting");
    // All rows share the name "Setting"; the title stored here tells them apart.
    row->set_meta("title", std::string(def.title));
    row->style->padding = vr::vec4(14, 10, 14, 10);
    auto line = kit::hbox(12);

    // The words first, so they stand at the right edge; the switch follows them.
    auto words = kit::vbox(2);
    words->size_flags_horizontal = vr::SIZE_EXPAND_FILL;
    auto title = kit::label(def.title, 22, kit::WHITE, "bold");
    title->horizontal_alignment = vr::TextAlign::Right;
    put(words.get(), std::move(title));
    auto note = kit::label(def.note, 15, kit::MUTED);
    note->horizontal_alignment = vr::TextAlign::Right;
    put(words.get(), std::move(note));
    put(line.get(), std::move(words));

    // The caption and colour show the present state, not what a press would do.
    auto toggle = kit::button(on ? "تشغيل" : "إيقاف", 20, on ? "teal" : "ghost");
    toggle->set_name("Toggle");
    toggle->custom_minimum_size = vr::vec2(120, 52);
    toggle->size_flags_vertical = vr::SIZE_SHRINK_CENTER;
    vr::Button* b = put(line.get(), std::move(toggle));
    bool Settings::*field = def.field;
    b->pressed.connect([this, field] {
      // The flip comes first, since saving, the rebuilt rows and the corner all read the setting.
      // Listeners of settings_changed run last and find the new value in place.
      data_->settings.*field = !(data_->settings.*field);
      data_->save_game();
      _fill_settings();
      _refresh_fps_corner();
      settings_changed.emit();
    });
    put(row.get(), std::move(line));
    put(setting_rows, std::move(row));
  }
}

void LobbyUI::show_settings(bool on) {
  if (!settings_panel) return;
  settings_panel->set_visible(on);
  if (on) _fill_settings();
}

// --- quit question ---

void LobbyUI::_build_quit() {
  auto q = full_screen("Quit", MouseFilter::Stop);
  put(q.get(), dimmer(Color(0.02f, 0.03f, 0.05f, 0.7f), MouseFilter::Stop));

  auto box = kit::panel(Color(0.05f, 0.065f, 0.105f, 0.99f), 28, 2, kit::GOLD.with_alpha(0.4f));
  box->set_name("Question");
  box->style->padding = vr::vec4(26, 22, 26, 24);
  // A box of 500 by 192 round the screen's centre; it grows evenly to all sides if its contents
  // need more.
  place(*box, 0.5f, 0.5f, 0.5f, 0.5f, -250, -96, 250, 96);
  box->grow_horizontal = box->grow_vertical = vr::Grow::Both;
  auto col = kit::vbox(22);
  auto title = kit::label("خروج؟", 40, kit::WHITE, "black");
  centre_text(*title);
  put(col.get(), std::move(title));

  // "Yes" is read first, at the right.
  auto row = kit::hbox(14);
  auto yes = kit::button("نعم", 28, "primary");
  yes->custom_minimum_size.y = 72;
  yes->size_flags_horizontal = vr::SIZE_EXPAND_FILL;
  vr::Button* yb = put(row.get(), std::move(yes));
  // Only announces the answer: quitting is left to whoever listens, and the question stays up.
  yb->pressed.connect([this] { quit_confirmed.emit(); });
  auto no = kit::button("لا", 28, "ghost");
  no->custom_minimum_size.y = 72;
  no->size_flags_horizontal = vr::SIZE_EXPAND_FILL;
  vr::Button* nb = put(row.get(), std::move(no));
  nb->pressed.connect([this] { show_quit(false); });
  put(col.get(), std::move(row));

  put(box.get(), std::move(col));
  put(q.get(), std::move(box));
  q->hide();
  quit_panel = put(root, std::move(q));
}

void LobbyUI::show_quit(bool on) {
  if (quit_panel) quit_panel->set_visible(on);
}

bool LobbyUI::quit_open() const { return quit_panel && quit_panel->visible(); }

// Checks the same five panels as close_top_sheet(), so a new sheet has to join both. Panels not
// built yet are null and count as closed.
bool LobbyUI::covers_lobby() const {
  for (const vr::Control* c : {shop, missions_panel, chest_panel, settings_panel, quit_panel})
    if (c && c->visible()) return true;
  return false;
}

// Closes at most one sheet per call and tells whether it did. With the quit question open over the
// settings, the first call closes the question, the second the settings, and the third returns
// false if nothing else is open.
bool LobbyUI::close_top_sheet() {
  // Later screens are drawn above earlier ones, so the last open one is on top.
  if (quit_open()) {
    show_quit(false);
    return true;
  }
  if (settings_panel && settings_panel->visible()) {
    show_settings(false);
    return true;
  }
  if (chest_panel && chest_panel->visible()) {
    show_chest_panel(false);
    return true;
  }
  if (missions_panel && missions_panel->visible()) {
    show_missions(false);
    return true;
  }
  if (shop && shop->visible()) {
    show_shop(false);
    return true;
  }
  return false;
}

// --- frames per second ---

void LobbyUI::_build_fps_corner() {
  auto l = kit::label("", 14, kit::MUTED, "bold");
  l->set_name("FPS");
  // Top centre, above the lobby's title and the run's chips alike.
  place(*l, 0.5f, 0, 0.5f, 0, -80, 2, 80, 22);
  l->horizontal_alignment = vr::TextAlign::Center;
  fps_lbl = put(root, std::move(l));
  // The label takes its visibility from the saved setting right away, not only after the first
  // toggle.
  _refresh_fps_corner();
}

void LobbyUI::_refresh_fps_corner() {
  if (fps_lbl) fps_lbl->set_visible(data_->settings.show_fps);
}

// Counts frames only while the label is visible, so a player who has it off pays for nothing but
// this test.
void LobbyUI::process(float dt) {
  if (!fps_lbl || !fps_lbl->visible()) return;
  fps_time_ += dt;
  ++fps_frames_;
  // The window closes on the first frame at or past half a second, and its real length is the
  // divisor: 20 frames in 0.52 s give 38.
  if (fps_time_ < 0.5f) return;
  // Twice a second is often enough to read and keeps the label from churning.
  const int fps = static_cast<int>(std::lround(static_cast<float>(fps_frames_) / fps_time_));
  // Cleared before the unchanged-value test below; otherwise a steady rate would let the window
  // grow and the average would lag behind.
  fps_time_ = 0.0f;
  fps_frames_ = 0;
  if (fps == fps_shown_) return;
  fps_shown_ = fps;
  // Large enough: a 32-bit int takes at most 11 characters, the text after it 12 bytes in UTF-8,
  // and the terminator one.
  char buf[48];
  std::snprintf(buf, sizeof buf, "%d إطار/ث", fps);
  fps_lbl->set_text(buf);
}

}  // namespace game
