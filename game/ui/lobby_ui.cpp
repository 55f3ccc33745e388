#include "game/ui/lobby_ui.h"

#include <algorithm>
#include <functional>
#include <string_view>

#include "engine/scene/scene_tree.h"
#include "game/ui/lobby_kit.h"
#include "game/ui/lobby_text.h"
#include "game/ui/lobby_widgets.h"

namespace game {

using vr::Color;
using vr::MouseFilter;

namespace {
constexpr Color SHADE{0.02f, 0.03f, 0.06f};
}  // namespace

LobbyUI::LobbyUI(GameData* data) : vr::Node("LobbyUI"), data_(data ? data : &game_data()) {}
LobbyUI::~LobbyUI() = default;

std::string LobbyUI::_num(int64_t v) { return format_number(v); }

void LobbyUI::build() {
  if (built_) return;
  built_ = true;
  auto r = full_screen("Root", MouseFilter::Pass);
  r->theme = std::make_shared<vr::Theme>();
  r->theme->default_font = kit::font("bold");
  r->theme->default_font_size = 26;
  // Every row of every screen reads from the right, as Arabic does.
  r->layout_direction = vr::LayoutDirection::RightToLeft;
  root = put(this, std::move(r));

  _build_vignette();
  _build_lobby();
  _build_shop();
  _build_splash();
  _build_stick();
  _build_hud();
  _build_board_hud();
  _build_result();
  _build_missions();
  _build_chest_panel();
  _build_settings();
  _build_quit();
  _build_fps_corner();
  shop->hide();
}

void LobbyUI::_build_vignette() {
  auto v = std::make_unique<vr::GradientRect>("Vignette");
  v->set_anchors_and_offsets_preset(vr::Preset::FullRect);
  v->stops = {{0.0f, SHADE.with_alpha(0.0f)}, {1.0f, SHADE.with_alpha(0.92f)}};
  v->vertical = true;
  v->mouse_filter = MouseFilter::Ignore;
  put(root, std::move(v));
}

// --- shared helpers ---

std::unique_ptr<vr::Control> LobbyUI::_chip(const vr::TexturePtr& icon, int64_t value, Color accent) {
  auto chip = kit::panel(Color(0.05f, 0.07f, 0.11f, 0.78f), 18, 1, Color(1, 1, 1, 0.12f));
  chip->custom_minimum_size = vr::vec2(112, 44);
  auto row = kit::hbox(8);
  row->alignment = vr::BoxAlign::Center;
  auto ic = kit::icon_rect(icon, 26);
  ic->size_flags_vertical = vr::SIZE_SHRINK_CENTER;
  put(row.get(), std::move(ic));
  auto val = kit::label(std::to_string(value), 22, accent, "bold");
  centre_text(*val);
  put(row.get(), std::move(val));
  put(chip.get(), std::move(row));
  return chip;
}

void LobbyUI::_refresh_currency() {
  if (gold_lbl) gold_lbl->set_text(std::to_string(data_->gold));
  if (dia_lbl) dia_lbl->set_text(std::to_string(data_->diamonds));
}

void LobbyUI::_refresh_best() {
  if (best_lbl) best_lbl->set_text("أفضل نتيجة  " + _num(data_->best_score));
}

void LobbyUI::_toast(const std::string& text) {
  if (!root) return;
  // On a rounded backing in the kit's panel colour, so it reads over the bright hall;
  // it grows past the 320 x 40 box only for a long message.
  auto back = kit::panel(kit::PANEL.with_alpha(0.94f), 20, 1, Color(1, 1, 1, 0.12f));
  back->set_name("Toast");
  back->style->padding = vr::vec4(18, 4, 18, 6);
  back->mouse_filter = MouseFilter::Ignore;
  place(*back, 0.5f, 0.5f, 0.5f, 0.5f, -160, -20, 160, 20);
  back->grow_horizontal = back->grow_vertical = vr::Grow::Both;
  auto l = kit::label(text, 22, kit::WHITE, "bold");
  centre_text(*l);
  put(back.get(), std::move(l));
  vr::Control* toast = put(root, std::move(back));
  vr::SceneTree* t = tree();
  if (!t) return;  // outside a tree there is no clock; the toast simply stays
  // Runs on the game clock even while the run is paused, so no toast is left hanging.
  t->create_tween(toast)
      .run_while_paused()
      .wait(1.1f)
      .property([toast](float a) { toast->opacity = a; }, 1.0f, 0.0f, 0.5f)
      .call([toast] { toast->queue_free(); });
}

// --- splash ---

void LobbyUI::_build_splash() {
  auto s = full_screen("Splash", MouseFilter::Pass);
  put(s.get(), dimmer(SHADE.with_alpha(0.45f), MouseFilter::Stop));

  // Darkest at the very top, where the 3D hall's ceiling is busiest, clearing toward
  // the middle so the hall shows through below the title.
  auto strip = std::make_unique<vr::GradientRect>("TopStrip");
  place(*strip, 0, 0, 1, 0, 0, 0, 0, 520);
  strip->stops = {{0.0f, SHADE.with_alpha(0.92f)}, {1.0f, SHADE.with_alpha(0.0f)}};
  strip->mouse_filter = MouseFilter::Ignore;
  put(s.get(), std::move(strip));

  auto col = kit::vbox(4);
  place(*col, 0, 0, 1, 0, 0, 96, 0, 96);
  add_title_lines(col.get(), {30, 46, 78, 12, 0.5f, 6, 24, Color(0.04f, 0.05f, 0.09f, 0.95f),
                              Color(0.88f, 0.92f, 0.99f)});
  put(s.get(), std::move(col));

  auto bottom = kit::vbox(10);
  place(*bottom, 0, 1, 1, 1, 34, -190, -34, -60);
  auto enter = kit::button("اضغط للدخول", 34, "primary");
  enter->custom_minimum_size.y = 84;
  enter_button = put(bottom.get(), std::move(enter));
  enter_button->pressed.connect([this] { enter_pressed.emit(); });
  auto note = kit::label("مجاني • يشتغل بلا إنترنت • للهاتف", 17, kit::MUTED);
  centre_text(*note);
  put(bottom.get(), std::move(note));
  put(s.get(), std::move(bottom));
  splash = put(root, std::move(s));
}

void LobbyUI::show_splash(bool on) {
  if (splash) splash->set_visible(on);
}

// --- lobby overlay ---

void LobbyUI::_build_lobby() {
  auto l = full_screen("Lobby", MouseFilter::Pass);

  auto band = std::make_unique<vr::Panel>("Header");
  band->style = kit::style(Color(0.035f, 0.045f, 0.075f), 0);
  place(*band, 0, 0, 1, 0, 0, 0, 0, 218);
  band->mouse_filter = MouseFilter::Pass;
  put(l.get(), std::move(band));

  auto head = kit::vbox(0);
  head->alignment = vr::BoxAlign::Center;
  place(*head, 0, 0, 1, 0, 24, 34, -24, 206);
  // The lines need a little more than the band's 172 pixels; grow evenly so the chips
  // stay on the band.
  head->grow_vertical = vr::Grow::Both;
  add_title_lines(head.get(), {22, 34, 62, 10, 0.45f, 5, 21, Color(0.05f, 0.06f, 0.1f, 0.95f),
                               Color(0.86f, 0.9f, 0.98f)});
  put(head.get(), kit::hsep(6));
  auto money = kit::hbox(10);
  money->alignment = vr::BoxAlign::Center;
  vr::Control* gold_chip = put(money.get(), _chip(kit::icon_coin(), data_->gold, COIN_ACCENT));
  vr::Control* dia_chip =
      put(money.get(), _chip(kit::icon_diamond(), data_->diamonds, DIAMOND_ACCENT));
  gold_lbl = first_label(gold_chip);
  dia_lbl = first_label(dia_chip);
  put(head.get(), std::move(money));
  put(l.get(), std::move(head));
  gear_button = put(l.get(), _gear_button());
  gear_button->pressed.connect([this] { show_settings(true); });

  auto plate = kit::panel(Color(0.05f, 0.07f, 0.11f, 0.62f), 16, 1, kit::GOLD.with_alpha(0.35f));
  place(*plate, 0.5f, 0, 0.5f, 0, -132, 228, 132, 278);
  plate->grow_horizontal = plate->grow_vertical = vr::Grow::Both;
  auto lines = kit::vbox(0);
  lines->alignment = vr::BoxAlign::Center;
  auto name = kit::label("فيسكو", 26, kit::WHITE, "bold");
  centre_text(*name);
  plate_name = put(lines.get(), std::move(name));
  auto sub = kit::label("البطل الأساسي", 16, kit::MUTED);
  centre_text(*sub);
  plate_sub = put(lines.get(), std::move(sub));
  put(plate.get(), std::move(lines));
  put(l.get(), std::move(plate));
  refresh_hero_plate();

  auto block = kit::vbox(10);
  place(*block, 0, 1, 1, 1, 18, -268, -18, -22);
  auto best = kit::label("", 22, kit::WHITE, "bold");
  centre_text(*best);
  best_lbl = put(block.get(), std::move(best));
  _refresh_best();
  auto play = kit::button("العب", 40, "primary");
  play->custom_minimum_size.y = 82;
  play_button = put(block.get(), std::move(play));
  play_button->pressed.connect([this] { play_pressed.emit(); });

  struct TileDef {
    const char* text;
    int row;
    std::function<void()> open;
  };
  const TileDef defs[] = {
      {"المتجر", 1, [this] { show_shop(true); }},
      {"الشخصيات", 1, [this] { show_shop(true, "characters"); }},
      {"الأزياء", 1, [this] { show_shop(true, "outfits"); }},
      {"الرقصات", 1, [this] { show_shop(true, "dances"); }},
      {"القطارات", 1, [this] { show_shop(true, "trains"); }},
      {"الصناديق", 2, [this] { show_chest_panel(true); }},
      {"المهام", 2, [this] { show_missions(true); }},
  };
  vr::BoxContainer* row1 = put(block.get(), kit::hbox(8));
  auto row2_box = kit::hbox(8);
  row2_box->alignment = vr::BoxAlign::Center;
  vr::BoxContainer* row2 = put(block.get(), std::move(row2_box));
  tiles.clear();
  for (const TileDef& d : defs) {
    auto tile = kit::button(d.text, 19, "ghost");
    if (d.row == 1) {
      tile->custom_minimum_size.y = 62;
      tile->size_flags_horizontal = vr::SIZE_EXPAND_FILL;
    } else {
      tile->custom_minimum_size = vr::vec2(140, 62);
    }
    vr::Button* b = put(d.row == 1 ? row1 : row2, std::move(tile));
    b->pressed.connect(d.open);
    tiles.push_back(b);
  }
  shop_tile = tiles[0];
  // The block's lines need a few pixels more than its 246; it grows upward so the tiles
  // keep their 22 pixels from the bottom edge, and the prompt moves up with its top.
  const float block_top = 22.0f + std::max(246.0f, block->minimum_size().y);
  block->offset_top = -block_top;
  put(l.get(), std::move(block));

  auto prompt = kit::button("افتح", 22, "teal");
  const float prompt_bottom = std::max(268.0f, block_top + 6.0f);
  place(*prompt, 0.5f, 1, 0.5f, 1, -140, -prompt_bottom - 62, 140, -prompt_bottom);
  prompt->grow_horizontal = vr::Grow::Both;
  prompt->hide();
  prompt_btn = put(l.get(), std::move(prompt));
  prompt_btn->pressed.connect([this] { _on_prompt(); });

  lobby = put(root, std::move(l));
}

void LobbyUI::show_lobby(bool on) {
  if (!lobby) return;
  if (on) {
    _refresh_best();
    _refresh_currency();
  }
  lobby->set_visible(on);
}

void LobbyUI::refresh_hero_plate() {
  if (!plate_name || !plate_sub) return;
  HeroPlateLines lines = hero_plate_lines(*data_);
  plate_name->set_text(lines.name);
  plate_sub->set_text(lines.sub);
}

// --- joystick and kiosk prompt ---

void LobbyUI::_build_stick() {
  auto base = std::make_unique<vr::Panel>("StickBase");
  auto look = std::make_shared<vr::StyleBox>();
  look->fill = Color(1, 1, 1, 0.1f);
  look->set_corner_radius_all(90);
  look->set_border_width_all(2);
  look->border_color = Color(1, 1, 1, 0.18f);
  base->style = look;
  // Fixed at (60, 980) of the 1280-high canvas, kept at that distance from the bottom.
  place(*base, 0, 1, 0, 1, 60, 980 - 1280, 240, 980 - 1280 + 180);
  base->mouse_filter = MouseFilter::Ignore;
  base->hide();
  auto knob = std::make_unique<vr::Panel>("StickKnob");
  auto knob_look = std::make_shared<vr::StyleBox>();
  knob_look->fill = kit::GOLD.with_alpha(0.85f);
  knob_look->set_corner_radius_all(42);
  knob->style = knob_look;
  place(*knob, 0, 0, 0, 0, 48, 48, 48 + 84, 48 + 84);
  knob->mouse_filter = MouseFilter::Ignore;
  stick_knob = put(base.get(), std::move(knob));
  stick_base = put(root, std::move(base));
}

void LobbyUI::set_stick(vr::vec2 v, bool active) {
  if (!stick_base || !stick_knob) return;
  stick_base->set_visible(active);
  if (!active) return;
  const vr::vec2 at = vr::vec2(48.0f) + 48.0f * v;
  place(*stick_knob, 0, 0, 0, 0, at.x, at.y, at.x + 84, at.y + 84);
}

void LobbyUI::set_prompt(const std::string& title) {
  if (!prompt_btn) return;
  if (title.empty()) {
    prompt_btn->hide();
    return;
  }
  // Called every roaming frame: rewrite the text only when the kiosk changes.
  static constexpr std::string_view OPEN = "افتح ";
  const std::string& shown = prompt_btn->text();
  if (!(shown.size() == OPEN.size() + title.size() && shown.starts_with(OPEN) && shown.ends_with(title)))
    prompt_btn->set_text(std::string(OPEN) + title);
  prompt_btn->show();
}

void LobbyUI::_on_prompt() {
  if (!prompt_btn) return;
  const std::string& text = prompt_btn->text();
  const std::string tab = prompt_tab(text);
  if (!tab.empty())
    show_shop(true, tab);
  else if (text.find("المهام") != std::string::npos)  // the mission board
    show_missions(true);
  else
    _toast("قريباً");
}

}  // namespace game
