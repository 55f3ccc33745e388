/*
 * Builds the settings sheet and turns each touch on it into a profile change. build() makes the
 * sheet with an empty column, and refresh() throws the column's rows away and makes them anew from
 * data().settings, so the rows keep nothing of their own between openings. Each handler copies the
 * settings, changes one field, hands the copy to change_settings and then emits SETTINGS. The
 * volume sliders also write straight into the live settings while they are dragged.
 */
#include "game/ui/settings_screen.h"

#include <string>

#include "engine/ui/slider.h"
#include "engine/ui/toggle_switch.h"
#include "game/ui/lobby_kit.h"
#include "game/ui/lobby_ui.h"
#include "game/ui/lobby_widgets.h"

namespace game {

using vr::Color;
using vr::MouseFilter;

namespace {

// The pointer to a member lets one loop read and write whichever bool a row stands for, so another
// switch needs only another entry in the table.
struct SettingDef {
  const char* title;
  const char* note;
  bool Settings::*field;
};

constexpr float SHEET_HEIGHT = 600;

const SettingDef SETTING_DEFS[] = {
    {"الصوت", "الموسيقى والمؤثرات معاً", &Settings::sound},
    {"الظلال", "أطفئها إذا كان جهازك بطيئاً", &Settings::shadows},
    {"عرض الإطارات في الثانية", "رقم صغير في زاوية الشاشة", &Settings::show_fps},
};

}  // namespace

SettingsScreen::SettingsScreen(LobbyUI& ui) : Screen(ui, "Settings", MouseFilter::Stop) {}

void SettingsScreen::build() {
  SheetParts parts =
      bottom_sheet(*this, "الإعدادات", "اختر ما يناسب جهازك", {SHEET_HEIGHT, 10, 12}, MouseFilter::Stop);
  rows_ = named("setting_rows", put(parts.column, kit::vbox(10)));
  // The slide is 600 + 12 = 612 pixels down, more than the sheet's own height. It shares
  // SHEET_HEIGHT with the layout, so both change together.
  set_motion(parts.backdrop, parts.sheet, vr::vec2(0, SHEET_HEIGHT + 12));
  start_hidden();
}

namespace {

// A settings row: the words at the right edge, then `control` (the switch or the choice).
std::unique_ptr<vr::Control> setting_row(const char* title_text, const char* note_text,
                                         std::unique_ptr<vr::Control> control) {
  auto words = kit::vbox(2);
  auto title = kit::label(title_text, 22, kit::WHITE, "bold");
  title->horizontal_alignment = vr::TextAlign::Right;
  put(words.get(), std::move(title));
  auto note = kit::label(note_text, 15, kit::MUTED);
  note->horizontal_alignment = vr::TextAlign::Right;
  put(words.get(), std::move(note));
  // Keeps the control at its own height, centred beside the words, instead of stretched to the
  // row's.
  control->size_flags_vertical = vr::SIZE_SHRINK_CENTER;
  auto row = sheet_row("Setting", std::move(words), std::move(control));
  // Every row is named "Setting"; the title in the meta tells them apart.
  row->set_meta("title", std::string(title_text));
  return row;
}

// `level` is what settings.quality stores and is compared with, while `text` is only shown.
struct QualityDef {
  const char* level;
  const char* text;
};
// Best first, so the finest picture stands next to the words.
const QualityDef QUALITY_LEVELS[] = {{"high", "عالية"}, {"medium", "متوسطة"}, {"low", "منخفضة"}};

}  // namespace

void SettingsScreen::refresh() {
  if (!rows_) return;
  discard_children(rows_);
  for (const SettingDef& def : SETTING_DEFS) {
    // The switch itself shows the state: teal with its knob at the on end, or grey.
    auto toggle = std::make_unique<vr::ToggleSwitch>(data().settings.*def.field, "Toggle");
    toggle->on_color = kit::TEAL;
    bool Settings::*field = def.field;
    toggle->toggled.connect([this, field](bool on) {
      // The copy is taken at the tap, not when the row was built, so changes made since then in
      // other fields are kept.
      Settings changed = data().settings;
      changed.*field = on;
      data().change_settings(changed);
      ui().profile_changed.emit(ProfileChange::SETTINGS);
    });
    put(rows_, setting_row(def.title, def.note, std::move(toggle)));
  }

  // Picture quality: one of three; a device not measured yet shows the finest, which is
  // what it draws.
  const std::string current = data().settings.quality.empty() ? "high" : data().settings.quality;
  auto choice = kit::hbox(6);
  choice->set_name("Quality");
  for (const QualityDef& q : QUALITY_LEVELS) {
    // A stored level that matches none of the three leaves every button in the ghost look.
    const bool chosen = current == q.level;
    auto b = kit::button(q.text, 18, chosen ? "teal" : "ghost");
    b->set_name("Level");
    b->set_meta("level", std::string(q.level));
    b->custom_minimum_size = vr::vec2(92, 52);
    const std::string level = q.level;
    b->pressed.connect([this, level] {
      Settings changed = data().settings;
      changed.quality = level;
      data().change_settings(changed);
      // The chosen look is fixed when a button is made, so the rows are rebuilt to move the teal
      // to the new level. A switch shows its own state and needs no rebuild.
      refresh();
      ui().profile_changed.emit(ProfileChange::SETTINGS);
    });
    put(choice.get(), std::move(b));
  }
  put(rows_, setting_row("جودة الصورة", "الأدنى أسرع على الأجهزة البطيئة", std::move(choice)));
  _add_volume_rows();
}

namespace {

struct VolumeDef {
  const char* title;
  const char* note;
  double Settings::*field;
};

const VolumeDef VOLUME_DEFS[] = {
    {"الموسيقى", "ألحان القاعة والخرائط", &Settings::music_volume},
    {"المؤثرات", "الأزرار والقطع النقدية والخطوات", &Settings::effects_volume},
};

}  // namespace

void SettingsScreen::_add_volume_rows() {
  // The player hears the level move with the knob; it is saved once the finger lets go.
  for (const VolumeDef& def : VOLUME_DEFS) {
    auto slider = std::make_unique<vr::Slider>(static_cast<float>(data().settings.*def.field), "Volume");
    slider->fill_color = kit::TEAL;
    slider->custom_minimum_size = vr::vec2(190, 0);
    double Settings::*field = def.field;
    // Writes the live settings in place, without change_settings, so listeners can read the new
    // level during the drag. Calling refresh() here would discard the slider under the finger.
    slider->changed.connect([this, field](float v) {
      data().settings.*field = v;
      ui().profile_changed.emit(ProfileChange::SETTINGS);
    });
    slider->released.connect([this, field](float v) {
      Settings changed = data().settings;
      changed.*field = v;
      data().change_settings(changed);
      ui().profile_changed.emit(ProfileChange::SETTINGS);
    });
    put(rows_, setting_row(def.title, def.note, std::move(slider)));
  }
}

}  // namespace game
