#include <gtest/gtest.h>

#include "core/MyRandom.h"

namespace {

// The state whose successor is `next`: 69069 is odd, so it has an inverse
// modulo 2^32.
uint32_t StateBefore(uint32_t next) {
  constexpr uint32_t kInverse = 2783094533u;
  static_assert(69069u * kInverse == 1u);
  return (next - 1u) * kInverse;
}

}  // namespace

TEST(MyRandom, ReturnsTheNewStateOverTwoToThe32) {
  TMyRandom random;
  random.SetSeed(0);
  EXPECT_EQ(random.Next(), 1 / 4294967296.0);
  EXPECT_EQ(random.Seed, 1u);
  EXPECT_EQ(random.Next(), 69070 / 4294967296.0);
  EXPECT_EQ(random.Seed, 69070u);
}

TEST(MyRandom, LargestValueIsBelowOneAndZeroOccurs) {
  TMyRandom random;
  random.SetSeed(StateBefore(4294967295u));
  const double largest = random.Next();
  EXPECT_EQ(largest, 4294967295 / 4294967296.0);
  EXPECT_LT(largest, 1.0);

  random.SetSeed(StateBefore(0));
  EXPECT_EQ(random.Next(), 0.0);
}

TEST(MyRandom, TwoInstancesSeededAlikeAgree) {
  TMyRandom a, b;
  a.SetSeed(4294967295u);
  b.SetSeed(static_cast<uint32_t>(-1));
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(a.Next(), b.Next());
}

TEST(MyRandom, NextBelowIsTheTruncatedScaledDraw) {
  // Every span Generate uses, a few larger ones, over states spread across
  // the whole range (and its ends).
  for (uint32_t span : {2u, 3u, 4u, 38u, 54u, 68u, 88u, 96u, 1000u, 1u << 21}) {
    TMyRandom a, b;
    for (uint32_t start : {0u, 1u, 4294967295u, 2649428714u}) {
      a.SetSeed(start);
      b.SetSeed(start);
      for (int i = 0; i < 20000; ++i)
        ASSERT_EQ(a.NextBelow(span), static_cast<uint32_t>(b.Next() * span))
            << "span " << span << " state " << b.Seed;
    }
  }
}
