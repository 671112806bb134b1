#pragma once

#include <span>
#include <utility>

// The hot loops of generation are compiled once for each instruction set
// below and the best one the processor runs is chosen when they are first
// called. Every clone computes the same bits; a test pins each in turn to
// hold it to the plain rules on the machine it runs on.
enum class TClone { Baseline, Avx2, X86_64_V4 };

// The clones this processor can run, the baseline first and the best last.
std::span<const TClone> ClonesHere();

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

// Runs Body (a function of this file) as the active clone.
template <auto Body, class... A>
auto RunCloned(A&&... a) {
#ifdef VORLUNE_HAS_CLONES
  switch (ActiveClone()) {
    case TClone::X86_64_V4:
      return clones::OnX86_64_V4<Body>(std::forward<A>(a)...);
    case TClone::Avx2:
      return clones::OnAvx2<Body>(std::forward<A>(a)...);
    case TClone::Baseline:
      break;
  }
#endif
  return Body(std::forward<A>(a)...);
}
