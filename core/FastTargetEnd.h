// Included right before HWY_AFTER_NAMESPACE(), once per target: the end of
// FastTargetBegin.h's addition.
#if HWY_ARCH_X86 && HWY_TARGET != HWY_SCALAR && HWY_COMPILER_CLANG
#pragma clang attribute pop
#endif
