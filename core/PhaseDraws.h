#pragma once

// The draws of the two stamping phases of the generator, all at once: every
// draw of a phase follows from the phase's first state without waiting on
// the draw before it.

#include <cstdint>

#include "core/Clones.h"
#include "core/GenerationRules.h"
#include "core/MyRandom.h"

#ifdef VORLUNE_HAS_CLONES
#include <immintrin.h>
#endif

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
// follow `state`; returns the state after the last of them.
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

#ifdef VORLUNE_HAS_CLONES
// DrawAll with AVX2 (the clones), 8 draws a step: a draw is the high half of
// its state times its span, 32 x 32 -> 64 bits, which AVX2 multiplies for the
// even and the odd lanes apart (the compiler, left to itself, widens both
// to 64 bits and multiplies those, three times slower).
__attribute__((target("avx2"))) inline uint32_t DrawAllWide(
    uint32_t state, const TSpans& spans, uint32_t (&draws)[kPhaseDraws]) {
  static_assert(kPhaseDraws % 8 == 0);
  const __m256i first = _mm256_set1_epi32(static_cast<int>(state));
  for (int k = 0; k < kPhaseDraws; k += 8) {
    const auto* mul = reinterpret_cast<const __m256i*>(kJumps.Mul + k);
    const auto* add = reinterpret_cast<const __m256i*>(kJumps.Add + k);
    const __m256i next =
        _mm256_add_epi32(_mm256_mullo_epi32(_mm256_loadu_si256(mul), first),
                         _mm256_loadu_si256(add));
    const __m256i span =
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(spans.v + k));
    const __m256i even = _mm256_srli_epi64(_mm256_mul_epu32(next, span), 32);
    const __m256i odd = _mm256_mul_epu32(_mm256_srli_epi64(next, 32),
                                         _mm256_srli_epi64(span, 32));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(draws + k),
                        _mm256_blend_epi32(even, odd, 0xAA));
  }
  return kJumps.Mul[kPhaseDraws - 1] * state + kJumps.Add[kPhaseDraws - 1];
}
#endif

}  // namespace phase_draws
