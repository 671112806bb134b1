#pragma once

// The draws of the two stamping phases of the generator, all at once: every
// draw of a phase follows from the phase's first state without waiting on
// the draw before it.

#include <cstdint>

#include "core/GenerationRules.h"
#include "core/MyRandom.h"

namespace phase_draws {

// The state k draws after state s is A_k * s + C_k (mod 2^32), so every
// draw of a phase follows from the phase's first state at once, without
// waiting on the draw before it: many draws at a time.
constexpr int kPhaseDraws = 800;  // each stamping phase
struct TJumps {
  uint32_t Mul[kPhaseDraws] = {}, Add[kPhaseDraws] = {};  // k + 1 draws on
  constexpr TJumps() {
    uint32_t mul = 1, add = 0;
    for (int k = 0; k < kPhaseDraws; ++k) {
      mul *= TMyRandom::Multiplier;
      add = add * TMyRandom::Multiplier + TMyRandom::Increment;
      Mul[k] = mul;
      Add[k] = add;
    }
  }
};
inline constexpr TJumps kJumps;

// The spans of the draws of a phase, in order.
struct TSpans {
  uint32_t v[kPhaseDraws] = {};
};

// draws[k] = trunc(draw k * spans[k]) (NextBelow) for the draws that
// follow `state`; returns the state after the last of them. (The fast
// path's DrawAll, FastPath.h, takes many draws a step.)
inline uint32_t DrawAll(uint32_t state, const TSpans& spans,
                        uint32_t (&draws)[kPhaseDraws]) {
  for (int k = 0; k < kPhaseDraws; ++k) {
    const uint32_t next = kJumps.Mul[k] * state + kJumps.Add[k];
    draws[k] = static_cast<uint32_t>(uint64_t{next} * spans.v[k] >> 32);
  }
  return kJumps.Mul[kPhaseDraws - 1] * state + kJumps.Add[kPhaseDraws - 1];
}

inline constexpr TSpans kHeightSpans = [] {
  TSpans s;
  for (int i = 0; i < kPeaks; ++i) {
    s.v[2 * i] = kPeakY.Span;
    s.v[2 * i + 1] = kPeakX.Span;
  }
  for (int i = 0; i < kHills; ++i) {
    s.v[2 * kPeaks + 3 * i] = kHillRadius.Span;
    s.v[2 * kPeaks + 3 * i + 1] = kHillY.Span;
    s.v[2 * kPeaks + 3 * i + 2] = kHillX.Span;
  }
  return s;
}();
static_assert(2 * kPeaks + 3 * kHills == kPhaseDraws);
inline constexpr TSpans kAriditySpans = [] {
  TSpans s;
  for (int b = 0; b < kBelts; ++b)
    for (int i = 0; i < kBeltStamps; ++i) {
      s.v[2 * (kBeltStamps * b + i)] = kBeltY[b].Span;
      s.v[2 * (kBeltStamps * b + i) + 1] = kBeltX.Span;
    }
  return s;
}();
static_assert(2 * kBelts * kBeltStamps == kPhaseDraws);

}  // namespace phase_draws
