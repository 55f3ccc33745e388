#include "game/data/settings.h"

namespace game {

namespace {

void take_flag(const vr::Json& object, const char* key, bool& field) {
  auto it = object.find(key);
  if (it != object.end() && it->is_boolean()) field = it->get<bool>();
}

void take_level(const vr::Json& object, const char* key, std::string& field) {
  auto it = object.find(key);
  if (it == object.end() || !it->is_string()) return;
  const std::string v = it->get<std::string>();
  if (v == "high" || v == "medium" || v == "low") field = v;
}

}  // namespace

vr::Json Settings::to_json() const {
  vr::Json j{{"dynamic_resolution", dynamic_resolution}, {"shadows", shadows}, {"show_fps", show_fps}, {"sound", sound}};
  if (!quality.empty()) j["quality"] = quality;
  return j;
}

void Settings::apply(const vr::Json& object) {
  if (!object.is_object()) return;
  take_flag(object, "dynamic_resolution", dynamic_resolution);
  take_level(object, "quality", quality);
  take_flag(object, "shadows", shadows);
  take_flag(object, "show_fps", show_fps);
  take_flag(object, "sound", sound);
}

}  // namespace game
