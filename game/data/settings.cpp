/*
 * Moves the player's settings between the struct and a JSON object. apply hands each known key to
 * a helper that leaves the field alone when the value is absent or of the wrong type, so loading
 * never fails half way. first_wrong_type walks a table of the same keys to name such a value,
 * which apply passes over silently.
 */
#include "game/data/settings.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

void take_flag(const vr::Json& object, const char* key, bool& field) {
  auto it = object.find(key);
  if (it != object.end() && it->is_boolean()) field = it->get<bool>();
}

// A string outside the three levels is ignored here, yet first_wrong_type accepts it, since that
// checks only the type.
void take_level(const vr::Json& object, const char* key, std::string& field) {
  auto it = object.find(key);
  if (it == object.end() || !it->is_string()) return;
  const std::string v = it->get<std::string>();
  if (v == "high" || v == "medium" || v == "low") field = v;
}

// A volume between 0 and 1; a number outside is brought inside it.
void take_volume(const vr::Json& object, const char* key, double& field) {
  auto it = object.find(key);
  if (it == object.end() || !it->is_number()) return;
  const double v = it->get<double>();
  // The finite test comes first because clamp would let NaN through. 1.7 becomes 1.0 and -0.2
  // becomes 0.0.
  if (std::isfinite(v)) field = std::clamp(v, 0.0, 1.0);
}

enum class Kind { flag, text, number };
struct Field {
  const char* key;
  Kind kind;
};
// The order decides which key is reported first: with "shadows" and "sound" both wrong, it is
// "shadows".
const Field FIELDS[] = {{"dynamic_resolution", Kind::flag}, {"effects_volume", Kind::number},
                        {"music_volume", Kind::number},     {"quality", Kind::text},
                        {"shadows", Kind::flag},            {"show_fps", Kind::flag},
                        {"sound", Kind::flag}};

bool has_kind(const vr::Json& value, Kind kind) {
  switch (kind) {
    case Kind::flag: return value.is_boolean();
    case Kind::text: return value.is_string();
    case Kind::number: return value.is_number();
  }
  return false;
}

}  // namespace

float Settings::volume_gain(double volume) {
  // 0.5 gives a gain of 0.25; a value that is not finite gives silence.
  const double v = std::isfinite(volume) ? std::clamp(volume, 0.0, 1.0) : 0.0;
  return static_cast<float>(v * v);
}

std::string Settings::first_wrong_type(const vr::Json& object) {
  for (const Field& f : FIELDS) {
    auto it = object.find(f.key);
    if (it != object.end() && !has_kind(*it, f.kind)) return f.key;
  }
  return "";
}

vr::Json Settings::to_json() const {
  vr::Json j{{"dynamic_resolution", dynamic_resolution}, {"effects_volume", effects_volume},
             {"music_volume", music_volume}, {"shadows", shadows}, {"show_fps", show_fps}, {"sound", sound}};
  // Left out while empty, so a later load still finds no quality chosen.
  if (!quality.empty()) j["quality"] = quality;
  return j;
}

void Settings::apply(const vr::Json& object) {
  if (!object.is_object()) return;
  take_flag(object, "dynamic_resolution", dynamic_resolution);
  take_volume(object, "effects_volume", effects_volume);
  take_volume(object, "music_volume", music_volume);
  take_level(object, "quality", quality);
  take_flag(object, "shadows", shadows);
  take_flag(object, "show_fps", show_fps);
  take_flag(object, "sound", sound);
}

}  // namespace game
