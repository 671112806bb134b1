/*
 * Detects once which instruction sets the processor supports and picks the one RunCloned
 * dispatches to. The list is built in ascending order, so its last entry is the default; a pin,
 * checked against that list, overrides it in every thread.
 */
#include "core/Clones.h"

#include <atomic>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

std::vector<TClone> Detect() {
  std::vector<TClone> here{TClone::Baseline};
#ifdef VORLUNE_HAS_CLONES
  // Fills the CPU data the checks below read, which may not be ready during static initialisation.
  __builtin_cpu_init();
  // (Every processor with AVX2 has these too.)
  if (!__builtin_cpu_supports("avx2") || !__builtin_cpu_supports("popcnt") ||
      !__builtin_cpu_supports("bmi") || !__builtin_cpu_supports("bmi2"))
    return here;
  here.push_back(TClone::Avx2);
  if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
      __builtin_cpu_supports("avx512cd") &&
      __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512vl"))
    here.push_back(TClone::X86_64_V4);
#endif
  return here;
}

// Enumerators start at 0, so -1 matches no clone.
std::atomic<int> pinned{-1};  // none

}  // namespace

std::span<const TClone> ClonesHere() {
  static const std::vector<TClone> here = Detect();
  return here;
}

TClone ActiveClone() {
  const int clone = pinned.load(std::memory_order_relaxed);
  return clone >= 0 ? static_cast<TClone>(clone) : ClonesHere().back();
}

void PinClone(TClone clone) {
  for (const TClone c : ClonesHere())
    if (c == clone) {
      pinned.store(static_cast<int>(clone), std::memory_order_relaxed);
      return;
    }
  // Reached before any store, so an earlier pin stays in force.
  throw std::invalid_argument(std::string("this processor cannot run the ") +
                              NameOf(clone) + " clone");
}

const char* NameOf(TClone clone) {
  switch (clone) {
    case TClone::Avx2:
      return "avx2";
    case TClone::X86_64_V4:
      return "x86-64-v4";
    case TClone::Baseline:
      break;
  }
  return "baseline";
}
