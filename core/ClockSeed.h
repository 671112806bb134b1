#pragma once

#include <cstdint>

// The seed that the window takes from the clock at `msSinceMidnight`
// milliseconds after local midnight:
//   t = ms / 86400000, in 64-bit-mantissa extended precision, then double;
//   v = t * 86400 * 69069 * 69069 + 1, left to right, each step rounded to
//       extended precision;
//   the low 32 bits of v truncated to a 64-bit integer.
// Computed with integer arithmetic, so every platform gets the same seed,
// whatever its long double is.
int32_t ClockSeed(uint32_t msSinceMidnight);
