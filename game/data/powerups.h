#pragma once
// The run's power-ups and the upgrades the shop sells for them: each power-up lasts
// longer at each of five bought levels (level 0 is what every player starts with).
// Plain data whose order is the shop's: the table never changes while the game runs.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace game {

enum class PowerUp : uint8_t { Magnet, Shoes, Double, Jetpack };
inline constexpr int POWERUP_COUNT = 4;
inline constexpr int UPGRADE_LEVELS = 5;  // levels 1 to 5 are bought, in order

struct PowerUpInfo {
  PowerUp kind;
  const char* id;    // the save's and the mission table's name for it
  const char* name;  // what the player reads
  const char* desc;
  std::array<double, UPGRADE_LEVELS + 1> seconds;  // how long it lasts at levels 0-5
  std::array<int64_t, UPGRADE_LEVELS> price;       // gold for levels 1-5
};

const std::array<PowerUpInfo, POWERUP_COUNT>& powerup_table();
const PowerUpInfo& powerup_info(PowerUp p);
// The power-up with that id; nullopt for any other text.
std::optional<PowerUp> powerup_of(std::string_view id);
// How long the power-up lasts at `level` (held to 0-5).
double powerup_seconds(PowerUp p, int64_t level);
// The price of the level after `level`; nullopt once the last level is owned (or for a
// level outside 0-4).
std::optional<int64_t> upgrade_price(PowerUp p, int64_t level);

}  // namespace game
