#pragma once
// Settings: the player's own choices about how the game runs, kept in the profile
// under "settings". Every field has a default, and a field missing from the file keeps
// it, so a save written before a field existed loads as before (a field of the wrong
// type makes the save one the game keeps aside, see first_wrong_type). A new field needs a default here, a line in to_json, apply and FIELDS.

#include <string>

#include "engine/core/json.h"

namespace game {

struct Settings {
  bool sound = true;      // all sound: the music and the effects
  // The music's and the effects' own volumes, 0 (silent) ... 1 (full), under `sound`.
  double music_volume = 0.7;
  double effects_volume = 1.0;
  bool shadows = true;    // real shadows (off for slow devices)
  bool show_fps = false;  // frames per second in a corner
  // Picture quality: "high", "medium" or "low"; empty until the first start has measured
  // the device and chosen one.
  std::string quality;
  bool dynamic_resolution = true;  // the 3D view shrinks (to half) to keep frames on time

  bool operator==(const Settings&) const = default;

  // A volume as a mixer gain: the square of the setting, which a listener hears as an
  // even step along the slider.
  static float volume_gain(double volume);

  // The object stored in the save file; its keys sort like the rest of the file.
  vr::Json to_json() const;
  // Takes every field the object holds with the right type; keeps the rest.
  void apply(const vr::Json& object);
  // The first known field of the object whose value has the wrong type, "" when none.
  static std::string first_wrong_type(const vr::Json& object);
};

}  // namespace game
