/*
 * Checks the power-up table as a whole instead of pinning its numbers, so durations and prices can
 * be tuned while their order holds. Ids, kinds and table entries must lead to one another.
 */
#include <doctest/doctest.h>

#include <set>
#include <string>

#include "game/data/powerups.h"

using namespace game;

TEST_CASE("each power-up lasts longer at every level and each next level costs more") {
  std::set<std::string> ids;
  for (const PowerUpInfo& p : powerup_table()) {
    INFO(p.id);
    CHECK(ids.insert(p.id).second);
    CHECK(powerup_of(p.id) == p.kind);
    // Comparing addresses requires the lookup to return the table's own entry, not a copy.
    CHECK(&powerup_info(p.kind) == &p);
    for (int l = 1; l <= UPGRADE_LEVELS; ++l) CHECK(powerup_seconds(p.kind, l) > powerup_seconds(p.kind, l - 1));
    for (int l = 1; l < UPGRADE_LEVELS; ++l) CHECK(*upgrade_price(p.kind, l) > *upgrade_price(p.kind, l - 1));
  }
  CHECK(ids.size() == POWERUP_COUNT);
}

TEST_CASE("levels outside the table are held to it; unknown ids name no power-up") {
  CHECK(powerup_seconds(PowerUp::Magnet, -3) == powerup_seconds(PowerUp::Magnet, 0));
  CHECK(powerup_seconds(PowerUp::Magnet, 99) == powerup_seconds(PowerUp::Magnet, UPGRADE_LEVELS));
  // At the top level there is no next level to buy, so no price.
  CHECK_FALSE(upgrade_price(PowerUp::Jetpack, UPGRADE_LEVELS).has_value());
  CHECK_FALSE(upgrade_price(PowerUp::Jetpack, -1).has_value());
  CHECK_FALSE(powerup_of("Magnet").has_value());
  CHECK_FALSE(powerup_of("").has_value());
}
