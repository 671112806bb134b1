#include "core/ClockSeed.h"

#include <gtest/gtest.h>

#include <cfloat>

TEST(ClockSeed, MidnightGivesOne) { EXPECT_EQ(ClockSeed(0), 1); }

TEST(ClockSeed, SixOClockIsTheExactProduct) {
  // t = 0.25 exactly, and every product is exact.
  const uint64_t exact = 21600ULL * 69069 * 69069 + 1;
  EXPECT_EQ(ClockSeed(6 * 3600000),
            static_cast<int32_t>(static_cast<uint32_t>(exact)));
}

#if LDBL_MANT_DIG == 64
namespace {

// The formula in the hardware's own extended precision, as a reference;
// with `doubleDivision` the division is done in double instead.
int32_t ClockSeedLongDouble(uint32_t ms, bool doubleDivision = false) {
  const double t =
      doubleDivision ? ms / 86400000.0 : static_cast<double>(ms / 86400000.0L);
  long double v = static_cast<long double>(t) * 86400.0L;
  v = v * 69069.0L;
  v = v * 69069.0L;
  v = v + 1.0L;
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(v)));
}

}  // namespace

TEST(ClockSeed, EqualsExtendedPrecisionForEveryMillisecondOfADay) {
  int mismatches = 0;
  int doubleDivisionDiffers = 0;
  for (uint32_t ms = 0; ms < 86400000; ++ms) {
    const int32_t seed = ClockSeed(ms);
    if (seed != ClockSeedLongDouble(ms) && ++mismatches <= 5)
      ADD_FAILURE() << "ms " << ms << ": " << seed << " vs "
                    << ClockSeedLongDouble(ms);
    if (seed != ClockSeedLongDouble(ms, true)) ++doubleDivisionDiffers;
  }
  EXPECT_EQ(mismatches, 0);
  // The reference is sharp enough to tell the division's precision apart.
  EXPECT_GT(doubleDivisionDiffers, 0);
}
#endif
