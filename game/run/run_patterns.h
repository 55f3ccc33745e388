#pragma once
// The pattern table: what a run lays ahead of the runner, one pattern after another, from
// easy single pieces at the start to walls and combinations far on. A pattern is a list
// of pieces in lanes a, b, c (any of the six orders of the track's lanes when placed) at
// distances behind its near end — metres, plus seconds at the speed it is placed at for
// the room a runner needs between two of its parts.
//
// Every pattern leaves a way through from any lane: each one is played through by the
// perfect search in the tests, at the start speed and at the cap.

#include <cstdint>
#include <vector>

namespace game {

enum class PieceKind : uint8_t {
  Train,      // a train's near end here, 16 m long
  Carriage,   // a train coupled right behind the last train of its lane: one long roof
  RampTrain,  // a ramp up from the ground here, and a train right behind it
  FastTrain,  // a fast train at the pattern's far end; its lane stays clear all the way
  Barrier,    // a barrier here (jump)
  Beam,       // a beam here (roll)
  Coins,      // a line of coins from here on, 1.5 m apart, at a runner's middle
  HighCoins,  // the same, a jump's height up
  CoinArc,    // coins over the jump that clears a barrier here, at the placing speed
  RoofCoins,  // coins along a train roof from here on
  RampCoins,  // coins up a ramp whose near end is here
  Chest,
};

struct Piece {
  PieceKind kind;
  int8_t lane;      // 0, 1, 2: the pattern's lanes a, b, c
  float at;         // metres behind the pattern's near end
  float at_s = 0;   // and this many seconds at the placing speed
  int8_t count = 0; // coins
};

struct Pattern {
  const char* name;
  int tier;        // the first tier it comes in
  float length;    // metres from its near end to its far end...
  float length_s;  // ...plus this many seconds at the placing speed
  std::vector<Piece> pieces;
};

// The tiers begin at these distances (metres); a pattern of a later tier never comes
// earlier.
inline constexpr double TIER_FROM[] = {0.0, 250.0, 900.0, 2000.0, 4000.0};
inline constexpr int TIERS = 5;
int tier_at(double distance);

const std::vector<Pattern>& patterns();
// A pattern's extent at a speed, metres.
double pattern_length(const Pattern& p, double speed);

}  // namespace game
