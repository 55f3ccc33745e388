/*
 * Lays a theme's stage settings over a StageLook that starts with its defaults. Three small
 * readers, for texts, colours and numbers, write a field only when its key is present, so a
 * partial record changes just what it names. Lamps and windows are read the same way from records
 * nested in the stage one.
 */
#include "game/world/stage_look.h"

namespace game {

StageLook StageLook::of(const Record& theme) {
  StageLook k;
  const Record& s = theme.record("stage");
  if (s.empty()) return k;
  // An empty text counts as missing, so a theme cannot clear a texture name with "".
  const auto text = [&](const char* key, std::string& into) {
    if (s.has(key) && !s.text(key).empty()) into = s.text(key);
  };
  const auto colour = [&](const Record& r, const char* key, vr::Color& into) {
    if (r.has(key)) into = r.color(key, into);
  };
  const auto number = [&](const Record& r, const char* key, float& into) {
    if (r.has(key)) into = static_cast<float>(r.number(key, into));
  };
  text("ballast", k.ballast);
  text("ballast_normal", k.ballast_normal);
  colour(s, "ballast_tint", k.ballast_tint);
  text("verge", k.verge);
  text("verge_normal", k.verge_normal);
  colour(s, "verge_tint", k.verge_tint);
  text("wall", k.wall);
  text("wall_normal", k.wall_normal);
  colour(s, "wall_tint", k.wall_tint);
  colour(s, "stone_tint", k.stone_tint);
  text("platform", k.platform);
  text("platform_normal", k.platform_normal);
  colour(s, "platform_tint", k.platform_tint);
  colour(s, "canopy_tint", k.canopy_tint);
  // The default goes in as the fallback here, so no check for the key is needed.
  k.plants = s.flag("plants", k.plants);
  const Record& lamps = s.record("lamps");
  colour(lamps, "color", k.lamp_color);
  number(lamps, "energy", k.lamp_energy);
  number(lamps, "range", k.lamp_range);
  const Record& windows = s.record("windows");
  colour(windows, "color", k.window_color);
  number(windows, "energy", k.window_energy);
  colour(s, "tunnel_glow", k.tunnel_glow);
  return k;
}

}  // namespace game
