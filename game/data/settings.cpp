#include "game/data/settings.h"

namespace game {

namespace {

void take_flag(const vr::Json& object, const char* key, bool& field) {
  auto it = object.find(key);
  if (it != object.end() && it->is_boolean()) field = it->get<bool>();
}

}  // namespace

vr::Json Settings::to_json() const { return vr::Json{{"shadows", shadows}, {"show_fps", show_fps}, {"sound", sound}}; }

void Settings::apply(const vr::Json& object) {
  if (!object.is_object()) return;
  take_flag(object, "shadows", shadows);
  take_flag(object, "show_fps", show_fps);
  take_flag(object, "sound", sound);
}

}  // namespace game
