// Included right after HWY_BEFORE_NAMESPACE() in each fast path source, once
// per target (no include guard): every processor of the x86 targets counts
// bits in one instruction, popcnt, which Highway's target strings leave out
// (each count would then be a call).
#if HWY_ARCH_X86 && HWY_TARGET != HWY_SCALAR
#if HWY_COMPILER_CLANG
#pragma clang attribute push(__attribute__((target("popcnt"))), \
                             apply_to = function)
#else
#pragma GCC target("popcnt")
#endif
#endif
