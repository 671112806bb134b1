#pragma once

#include <cstdint>

// The one source of randomness of map generation: a 32-bit linear
// congruential generator whose whole state is one word, so that a seed
// reproduces a map exactly.
class TMyRandom {
 public:
  static constexpr uint32_t Multiplier = 69069;
  static constexpr uint32_t Increment = 1;

  uint32_t Seed = 0;

  void SetSeed(uint32_t value) { Seed = value; }

  // Advances the state and returns the new state / 2^32, in [0, 1).
  // The quotient has at most 32 significant bits, so it is exact in double.
  double Next() {
    Seed = Seed * Multiplier + Increment;
    return Seed / 4294967296.0;
  }

  // trunc(Next() * span) in integers. The same number for every span up to
  // 2^21: draw * span then needs at most 53 bits and is exact in double.
  uint32_t NextBelow(uint32_t span) {
    Seed = Seed * Multiplier + Increment;
    return static_cast<uint32_t>(uint64_t{Seed} * span >> 32);
  }
};
