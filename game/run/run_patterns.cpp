// The pattern table, tier by tier. Lanes a, b, c are 0, 1, 2 here; a pattern is placed in
// any order of the track's lanes. Metres run from a pattern's near end away from the
// runner; `at_s` adds seconds at the speed the pattern is met at, where a runner needs
// time rather than room (to land, to cross a lane, to get down from a roof).
//
// A "blocked" lane below is one no jump or roll gets through: a beam right in front of a
// train (the roll under it leaves the runner too low for the roof) or a barrier right in
// front of a beam (the jump over it is still in the air under the beam).

#include "game/run/run_patterns.h"

#include <cmath>

namespace game {

namespace {

constexpr int8_t A = 0, B = 1, C = 2;
using K = PieceKind;

Piece at(K kind, int8_t lane, float metres, int8_t count = 0, float seconds = 0.0f) {
  return Piece{kind, lane, metres, seconds, count};
}

std::vector<Pattern> make_table() {
  std::vector<Pattern> t;
  // --- tier 0: single pieces, coins to show the way over and under them ---
  t.push_back({"barrier", 0, 8, 0, {at(K::Barrier, A, 4), at(K::CoinArc, A, 4, 7)}});
  t.push_back({"beam", 0, 11, 0, {at(K::Beam, A, 6), at(K::Coins, A, 0, 8)}});
  t.push_back({"train", 0, 16, 0, {at(K::Train, A, 0), at(K::Coins, B, 0, 10)}});
  t.push_back({"ramp", 0, 26, 0,
               {at(K::RampTrain, A, 0), at(K::RampCoins, A, 0, 6), at(K::RoofCoins, A, 11, 10)}});
  t.push_back({"coin_lanes", 0, 9, 0,
               {at(K::Barrier, B, 5), at(K::Coins, A, 0, 6), at(K::Coins, C, 0, 6), at(K::CoinArc, B, 5, 5)}});
  t.push_back({"chest_train", 0, 16, 0, {at(K::Train, C, 0), at(K::Chest, B, 8), at(K::Coins, A, 0, 8)}});
  t.push_back({"high_coins", 0, 9, 0, {at(K::Barrier, A, 0), at(K::HighCoins, B, 4, 4)}});

  // --- tier 1: two lanes taken, a lane you cannot keep ---
  t.push_back({"two_trains", 1, 17.5f, 0,
               {at(K::Beam, A, 0), at(K::Train, A, 1.5f), at(K::Train, B, 0), at(K::Coins, C, 0, 10)}});
  t.push_back({"barrier_beam", 1, 8, 0,
               {at(K::Barrier, A, 2), at(K::Beam, B, 2), at(K::Coins, C, 0, 6), at(K::CoinArc, A, 2, 5)}});
  t.push_back({"zigzag", 1, 32, 0.35f,
               {at(K::Train, A, 0), at(K::Train, B, 16, 0, 0.35f), at(K::Coins, B, 0, 9),
                at(K::Coins, A, 18, 9, 0.35f)}});
  // A barrier and a beam one after the other: change lane and roll.
  t.push_back({"barrier_then_beam", 1, 16, 0,
               {at(K::Barrier, A, 2), at(K::Beam, A, 4), at(K::Beam, B, 4), at(K::Train, C, 0),
                at(K::Coins, B, 0, 8)}});
  t.push_back({"beam_before_train", 1, 17.5f, 0,
               {at(K::Beam, A, 0), at(K::Train, A, 1.5f), at(K::Barrier, C, 6), at(K::Coins, B, 0, 10),
                at(K::CoinArc, C, 6, 5)}});
  t.push_back({"double_barrier", 1, 8, 0,
               {at(K::Barrier, A, 3), at(K::Beam, A, 5), at(K::Barrier, B, 3), at(K::Coins, C, 0, 6),
                at(K::CoinArc, B, 3, 5)}});
  // A fast train comes down lane a, announced; the corridor keeps it clear.
  t.push_back({"fast_train", 1, 0, 0,
               {at(K::FastTrain, A, 0), at(K::Coins, B, 30, 8), at(K::Barrier, C, 50), at(K::CoinArc, C, 50, 5),
                at(K::Coins, C, 75, 8), at(K::Beam, B, 100), at(K::Coins, B, 120, 8)}});

  // --- tier 2: walls across all three lanes with one way through ---
  t.push_back({"wall_jump", 2, 28.5f, 0,
               {at(K::Beam, A, 11), at(K::Train, A, 12.5f), at(K::Beam, B, 11), at(K::Train, B, 12.5f),
                at(K::Barrier, C, 12), at(K::Coins, C, 0, 6), at(K::CoinArc, C, 12, 7)}});
  t.push_back({"wall_roll", 2, 25.5f, 0,
               {at(K::Beam, A, 8), at(K::Train, A, 9.5f), at(K::Barrier, B, 6), at(K::Beam, B, 8), at(K::Beam, C, 8),
                at(K::Coins, C, 0, 8)}});
  t.push_back({"barrier_wall", 2, 8, 0,
               {at(K::Barrier, A, 4), at(K::Barrier, B, 4), at(K::Barrier, C, 4), at(K::CoinArc, B, 4, 7)}});
  t.push_back({"beam_wall", 2, 11, 0,
               {at(K::Beam, A, 6), at(K::Beam, B, 6), at(K::Beam, C, 6), at(K::Coins, B, 0, 8)}});
  t.push_back({"ramp_run", 2, 42, 0,
               {at(K::RampTrain, A, 0), at(K::Carriage, A, 26), at(K::Train, B, 6), at(K::Carriage, B, 22),
                at(K::RampCoins, A, 0, 6), at(K::RoofCoins, A, 11, 20), at(K::Coins, C, 0, 12)}});
  t.push_back({"train_gate", 2, 16, 0,
               {at(K::Train, A, 0), at(K::Train, C, 0), at(K::Beam, B, 8), at(K::Coins, B, 0, 10)}});

  // --- tier 3: one wall after another, ramps over walls, fast trains among them ---
  t.push_back({"double_wall", 3, 54, 0.9f,
               {at(K::Beam, A, 11), at(K::Train, A, 12.5f), at(K::Beam, B, 11), at(K::Train, B, 12.5f),
                at(K::Barrier, C, 12), at(K::CoinArc, C, 12, 7),
                // then the way through is on the other side
                at(K::Beam, A, 36.5f, 0, 0.9f), at(K::Coins, A, 29, 6, 0.9f), at(K::Beam, B, 36.5f, 0, 0.9f),
                at(K::Train, B, 38, 0, 0.9f), at(K::Barrier, C, 34.5f, 0, 0.9f), at(K::Beam, C, 36.5f, 0, 0.9f)}});
  t.push_back({"ramp_over_wall", 3, 42, 0,
               {at(K::RampTrain, A, 0), at(K::Carriage, A, 26), at(K::Beam, B, 12), at(K::Train, B, 13.5f),
                at(K::Beam, C, 12), at(K::Train, C, 13.5f), at(K::RampCoins, A, 0, 6), at(K::RoofCoins, A, 11, 20)}});
  t.push_back({"maze", 3, 33, 0.6f,
               {at(K::Train, A, 0), at(K::Train, C, 0), at(K::Beam, B, 8), at(K::Coins, B, 0, 10),
                at(K::Train, B, 17, 0, 0.6f), at(K::Barrier, A, 21, 0, 0.6f), at(K::Beam, C, 21, 0, 0.6f),
                at(K::CoinArc, A, 21, 5, 0.6f)}});
  t.push_back({"fast_wall", 3, 0, 0,
               {at(K::FastTrain, A, 0), at(K::Coins, B, 30, 6), at(K::Barrier, B, 50), at(K::Beam, C, 50),
                at(K::Train, C, 75), at(K::Coins, B, 75, 10), at(K::Beam, B, 110), at(K::Barrier, C, 110),
                at(K::CoinArc, C, 110, 5)}});

  // --- tier 4: walls of every kind, back to back ---
  t.push_back({"gauntlet", 4, 43.5f, 0.8f,
               {at(K::Beam, A, 0), at(K::Train, A, 1.5f), at(K::Barrier, B, 0), at(K::Beam, B, 2), at(K::Barrier, C, 4),
                at(K::CoinArc, C, 4, 7), at(K::RampTrain, B, 17.5f, 0, 0.8f), at(K::Beam, A, 23.5f, 0, 0.8f),
                at(K::Train, A, 25, 0, 0.8f), at(K::Beam, C, 23.5f, 0, 0.8f), at(K::Train, C, 25, 0, 0.8f),
                at(K::RoofCoins, B, 28.5f, 8, 0.8f)}});
  t.push_back({"triple_wall", 4, 19, 0.9f,
               {at(K::Barrier, A, 4), at(K::Barrier, B, 4), at(K::Barrier, C, 4), at(K::CoinArc, A, 4, 7),
                at(K::Beam, A, 14, 0, 0.9f), at(K::Beam, B, 14, 0, 0.9f), at(K::Beam, C, 14, 0, 0.9f),
                at(K::Coins, C, 8, 8, 0.9f)}});
  return t;
}

}  // namespace

int tier_at(double distance) {
  int tier = 0;
  while (tier + 1 < TIERS && distance >= TIER_FROM[tier + 1]) ++tier;
  return tier;
}

const std::vector<Pattern>& patterns() {
  static const std::vector<Pattern> table = make_table();
  return table;
}

double pattern_length(const Pattern& p, double speed) { return p.length + p.length_s * speed; }

}  // namespace game
