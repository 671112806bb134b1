#pragma once

#include <span>
#include <utility>

// The hot loops of generation are compiled once for each instruction set
// below and the best one the processor runs is chosen when they are first
// called. Every clone computes the same bits; a test pins each in turn to
// hold it to the plain rules on the machine it runs on.
//
// Baseline is the portable C++ of every machine. On x86-64 the fast path
// (core/FastPath.h, written once over Highway) is compiled for SSE4,
// AVX2, AVX-512 (Avx3) and AVX-512 with the Ice Lake and Zen 4 additions
// (Avx3Dl); on aarch64 (NEON) and WebAssembly with SIMD128 for the one
// instruction set the build targets (Vector).
enum class TClone { Baseline, Sse4, Avx2, Avx3, Avx3Dl, Vector };

// The clones this processor can run, the baseline first and the best last.
std::span<const TClone> ClonesHere();

// Every clone this build has, whether this processor runs it or not: the
// tests name those it cannot run.
std::span<const TClone> ClonesBuilt();

// The clone the generation runs: the best one here unless one is pinned.
TClone ActiveClone();

// Makes every later generation run `clone`, which must be one of
// ClonesHere(); for tests and benchmarks.
void PinClone(TClone clone);

const char* NameOf(TClone clone);

#if defined(__x86_64__) && defined(__ELF__) && \
    (defined(__GNUC__) || defined(__clang__))
#define VORLUNE_HAS_CLONES 1
namespace clones {
// Body, with everything it calls inlined, compiled for one instruction set.
template <auto Body, class... A>
__attribute__((target("avx2,popcnt,bmi,bmi2"), flatten)) auto OnAvx2(A&&... a) {
  return Body(std::forward<A>(a)...);
}
template <auto Body, class... A>
__attribute__((target("arch=x86-64-v4"), flatten)) auto OnX86_64_V4(A&&... a) {
  return Body(std::forward<A>(a)...);
}
}  // namespace clones
#endif

// Whether the active clone has BMI2's pext and pdep (every x86 clone from
// AVX2 on), which the classification's lanes need.
bool ActiveCloneHasBmi2();

// Runs Body (a function of this file) compiled for the active clone's
// instruction set, where the compiler's own code gains from it.
template <auto Body, class... A>
auto RunCloned(A&&... a) {
#ifdef VORLUNE_HAS_CLONES
  switch (ActiveClone()) {
    case TClone::Avx3:
    case TClone::Avx3Dl:
      return clones::OnX86_64_V4<Body>(std::forward<A>(a)...);
    case TClone::Avx2:
      return clones::OnAvx2<Body>(std::forward<A>(a)...);
    default:
      break;
  }
#endif
  return Body(std::forward<A>(a)...);
}
