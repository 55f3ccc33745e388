#include <doctest/doctest.h>

#include "engine/ui/slider.h"
#include "tests/unit/game/ui/lobby_fixture.h"

using namespace lobby_test;

namespace {

// The slider of the settings row titled `title`.
vr::Slider* volume_slider(LobbyUI& ui, const std::string& title) {
  for (const auto& c : ui.element("setting_rows")->children()) {
    if (!c->visible() || c->is_queued_for_deletion() || c->meta_string("title") != title) continue;
    std::vector<vr::Slider*> found;
    collect(c.get(), found);
    return found.size() == 1 ? found[0] : nullptr;
  }
  return nullptr;
}

}  // namespace

TEST_CASE("settings sheet: the volume sliders are heard as they move and saved when let go") {
  Lobby l;
  l.to_lobby();
  int told = 0;
  l.ui->profile_changed.connect([&](ProfileChange what) { told += what == ProfileChange::SETTINGS; });
  l.tap(l.el("gear"));
  REQUIRE(l.ui->showing("settings"));
  vr::Slider* music = volume_slider(*l.ui, "الموسيقى");
  vr::Slider* effects = volume_slider(*l.ui, "المؤثرات");
  REQUIRE(music);
  REQUIRE(effects);
  CHECK(music->value() == doctest::Approx(Settings{}.music_volume));
  CHECK(effects->value() == doctest::Approx(Settings{}.effects_volume));

  // Right to left: the right end is silence. The finger goes down at the middle and
  // slides to the right end; each move is heard at once, the file waits for the release.
  l.layer.layout();
  const vec2 at = music->global_position(), size = music->size();
  const vec2 mid = at + size * 0.5f, right = vec2(at.x + size.x + 20.0f, mid.y);
  l.touch(vr::InputType::TouchPress, mid);
  CHECK(l.data.settings.music_volume == doctest::Approx(0.5).epsilon(0.1));
  l.touch(vr::InputType::TouchDrag, right, right - mid);
  CHECK(l.data.settings.music_volume == 0.0);
  CHECK(told >= 2);
  GameData before_release;
  before_release.load_game();
  CHECK(before_release.settings.music_volume == doctest::Approx(Settings{}.music_volume));

  l.touch(vr::InputType::TouchRelease, right);
  GameData reloaded;
  reloaded.load_game();
  CHECK(reloaded.settings.music_volume == 0.0);
  CHECK(reloaded.settings.effects_volume == doctest::Approx(Settings{}.effects_volume));
  CHECK(reloaded.settings.sound);
  CHECK(effects->value() == doctest::Approx(Settings{}.effects_volume));
}
