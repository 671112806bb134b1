/*
 * Finds which compiled variants of the hot loops the running processor can execute and settles
 * which one is used. Detection builds a list from the baseline upwards, kept for the life of the
 * process, and its last entry is the default choice. A pin, shared by all threads, overrides that
 * default. RunCloned reads the outcome through ActiveClone at each call, so a new pin takes effect
 * from the next call on.
 */
#include "core/Clones.h"

#include <atomic>
#if defined(VORLUNE_FAST_PATH_X86)
#include <cpuid.h>
#endif
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The clones this build has: the fast path's targets (core/CMakeLists.txt
// says which it compiles).
std::vector<TClone> Built() {
  std::vector<TClone> built{TClone::Baseline};
#if defined(VORLUNE_FAST_PATH_X86)
  built.insert(built.end(),
               {TClone::Sse4, TClone::Avx2, TClone::Avx3, TClone::Avx3Dl});
#elif defined(VORLUNE_FAST_PATH_STATIC)
  built.push_back(TClone::Vector);
#endif
  return built;
}

#if defined(VORLUNE_FAST_PATH_X86)
// Two features Clang's __builtin_cpu_supports does not know, from cpuid.
bool HasF16c() {
  unsigned a, b, c, d;
  // __get_cpuid returns 0 when the processor lacks the leaf, and the && then keeps the unset c
  // from being read.
  return __get_cpuid(1, &a, &b, &c, &d) && (c >> 29 & 1);
}
bool HasVaes() {
  unsigned a, b, c, d;
  return __get_cpuid_count(7, 0, &a, &b, &c, &d) && (c >> 9 & 1);
}
#endif

std::vector<TClone> Detect() {
  std::vector<TClone> here{TClone::Baseline};
#if defined(VORLUNE_FAST_PATH_X86)
  __builtin_cpu_init();
  // Takes ints because __builtin_cpu_supports returns some nonzero int, not necessarily 1.
  const auto has = [](std::initializer_list<int> features) {
    for (const int f : features)
      if (!f) return false;
    return true;
  };
  // What Highway's targets are compiled for (its x86 target attributes).
  if (!has({__builtin_cpu_supports("ssse3"), __builtin_cpu_supports("sse4.1"),
            __builtin_cpu_supports("sse4.2"), __builtin_cpu_supports("popcnt"),
            __builtin_cpu_supports("pclmul"), __builtin_cpu_supports("aes")}))
    return here;
  // Each level is added only after all lower ones passed, so the list stays in ascending order: a
  // processor with AVX-512 but no F16C ends at {Baseline, Sse4}.
  here.push_back(TClone::Sse4);
  if (!has({__builtin_cpu_supports("avx2"), __builtin_cpu_supports("bmi"),
            __builtin_cpu_supports("bmi2"), __builtin_cpu_supports("fma"),
            HasF16c()}))
    return here;
  here.push_back(TClone::Avx2);
  if (!has({__builtin_cpu_supports("avx512f"),
            __builtin_cpu_supports("avx512bw"),
            __builtin_cpu_supports("avx512cd"),
            __builtin_cpu_supports("avx512dq"),
            __builtin_cpu_supports("avx512vl")}))
    return here;
  here.push_back(TClone::Avx3);
  if (!has({__builtin_cpu_supports("avx512vnni"),
            __builtin_cpu_supports("vpclmulqdq"),
            __builtin_cpu_supports("avx512vbmi"),
            __builtin_cpu_supports("avx512vbmi2"), HasVaes(),
            __builtin_cpu_supports("avx512vpopcntdq"),
            __builtin_cpu_supports("avx512bitalg"),
            __builtin_cpu_supports("gfni")}))
    return here;
  here.push_back(TClone::Avx3Dl);
#elif defined(VORLUNE_FAST_PATH_STATIC)
  here.push_back(TClone::Vector);  // the build's own instruction set
#endif
  return here;
}

// Baseline is 0, so "none" has to be negative for a pinned baseline to count as a pin.
std::atomic<int> pinned{-1};  // none

}  // namespace

std::span<const TClone> ClonesHere() {
  static const std::vector<TClone> here = Detect();
  return here;
}

std::span<const TClone> ClonesBuilt() {
  static const std::vector<TClone> built = Built();
  return built;
}

TClone ActiveClone() {
  const int clone = pinned.load(std::memory_order_relaxed);
  // back() is valid because Detect starts its list with Baseline.
  return clone >= 0 ? static_cast<TClone>(clone) : ClonesHere().back();
}

bool ActiveCloneHasBmi2() {
#ifdef VORLUNE_HAS_CLONES
  const TClone c = ActiveClone();
  // Named one by one because Vector follows Avx3Dl in the enum, so a >= Avx2 test would include
  // it.
  return c == TClone::Avx2 || c == TClone::Avx3 || c == TClone::Avx3Dl;
#else
  return false;
#endif
}

void PinClone(TClone clone) {
  for (const TClone c : ClonesHere())
    if (c == clone) {
      // Relaxed order is enough: the number is the whole message, and no other data is published
      // with it.
      pinned.store(static_cast<int>(clone), std::memory_order_relaxed);
      return;
    }
  // Thrown before any store, so an earlier pin stays in force.
  throw std::invalid_argument(std::string("this processor cannot run the ") +
                              NameOf(clone) + " clone");
}

const char* NameOf(TClone clone) {
  switch (clone) {
    case TClone::Sse4:
      return "sse4";
    case TClone::Avx2:
      return "avx2";
    case TClone::Avx3:
      return "avx3";
    case TClone::Avx3Dl:
      return "avx3_dl";
    case TClone::Vector:
#if defined(__aarch64__)
      return "neon";
#elif defined(__wasm__)
      return "wasm";
#else
      return "vector";
#endif
    case TClone::Baseline:
      break;
  }
  return "baseline";
}
