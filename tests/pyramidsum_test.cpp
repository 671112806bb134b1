#include "core/PyramidSum.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <random>

#include "reference/PlainRules.h"

// Summed pyramids equal pyramids stamped one by one: for any radius and
// amount inside the grid, and when the 16-bit budget runs out the sum
// refuses the stamp, which is then stamped directly.
TEST(PyramidSum, EqualsStampingOneByOne) {
  std::mt19937 rng(12345);  // fixed: the same cases on every run
  auto summed = std::make_unique<TGenMap>();
  auto stamped = std::make_unique<TGenMap>();
  for (int round = 0; round < 50; ++round) {
    auto sum = std::make_unique<TPyramidSum>();
    int refused = 0;
    for (int i = 0; i < 300; ++i) {
      const int32_t r = std::uniform_int_distribution<int32_t>(1, 32)(rng);
      const int32_t x = std::uniform_int_distribution<int32_t>(-40, 135)(rng);
      const int32_t y = std::uniform_int_distribution<int32_t>(-40, 103)(rng);
      // Mostly small steps, now and then one that no 16-bit sum can hold.
      const int32_t amount =
          i % 16 ? std::uniform_int_distribution<int32_t>(-9, 9)(rng)
                 : std::uniform_int_distribution<int32_t>(INT32_MIN,
                                                          INT32_MAX)(rng);
      stamped->StampHeight(x, y, r, amount);
      if (!sum->Add(x, y, r, amount)) {
        summed->StampHeight(x, y, r, amount);
        ++refused;
      }
    }
    sum->WriteTo(summed->Height, TPyramidSum::AddToIt);
    ASSERT_EQ(
        0, std::memcmp(summed->Height, stamped->Height, sizeof summed->Height))
        << "round " << round;
    // Both ways were taken: some stamps summed, some refused.
    EXPECT_GT(refused, 0);
    EXPECT_LT(refused, 300);
  }
}
