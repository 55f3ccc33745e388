/*
 * Holds the fixed table of power-ups and answers lookups on it. Durations and prices go through
 * powerup_info, which uses the enum value as the row index, so the rows must stay in enum order;
 * ids are found by a scan instead.
 */
#include "game/data/powerups.h"

#include <algorithm>

namespace game {

const std::array<PowerUpInfo, POWERUP_COUNT>& powerup_table() {
  static const std::array<PowerUpInfo, POWERUP_COUNT> TABLE = {{
      {PowerUp::Magnet, "magnet", "المغناطيس", "يجذب العملات من كل المسارات", {10, 12, 14, 16, 18, 20},
       {500, 1200, 2500, 5000, 10000}},
      {PowerUp::Shoes, "shoes", "حذاء القفز", "قفزات بضعف الارتفاع فوق القطارات", {10, 12, 14, 16, 18, 20},
       {500, 1200, 2500, 5000, 10000}},
      {PowerUp::Double, "double", "النقاط المضاعفة", "كل نقطة تُحسب مرتين", {10, 12, 14, 16, 18, 20},
       {600, 1500, 3000, 6000, 12000}},
      {PowerUp::Jetpack, "jetpack", "الحقيبة النفاثة", "طيران فوق القطارات على خط من العملات", {9, 10, 11, 12, 13, 14},
       {800, 1800, 3500, 7000, 14000}},
  }};
  return TABLE;
}

const PowerUpInfo& powerup_info(PowerUp p) {
  const auto& t = powerup_table();
  const auto i = static_cast<size_t>(p);
  // A value outside the enum's four reads row 0, so the reference returned is valid for any input.
  return t[i < t.size() ? i : 0];
}

std::optional<PowerUp> powerup_of(std::string_view id) {
  for (const PowerUpInfo& info : powerup_table())
    if (id == info.id) return info.kind;
  return std::nullopt;
}

double powerup_seconds(PowerUp p, int64_t level) {
  return powerup_info(p).seconds[static_cast<size_t>(std::clamp<int64_t>(level, 0, UPGRADE_LEVELS))];
}

std::optional<int64_t> upgrade_price(PowerUp p, int64_t level) {
  // For the magnet, level 0 gives price[0], 500, and level 4 gives 10000; level 5 has nothing left
  // to buy.
  if (level < 0 || level >= UPGRADE_LEVELS) return std::nullopt;
  return powerup_info(p).price[static_cast<size_t>(level)];
}

}  // namespace game
