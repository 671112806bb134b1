/*
 * Pins down which texts StrToSeed turns into a 32-bit seed and which it refuses with
 * EConvertError. Two parameterized suites run over tables, one pairing texts with values and one
 * listing texts that must throw, and a separate test covers NUL bytes inside the text.
 */
#include "core/SeedText.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

struct Accepted {
  const char* text;
  int32_t seed;
};

class SeedTextAccepts : public ::testing::TestWithParam<Accepted> {};
class SeedTextRejects : public ::testing::TestWithParam<const char*> {};

}  // namespace

TEST_P(SeedTextAccepts, Converts) {
  EXPECT_EQ(StrToSeed(GetParam().text), GetParam().seed);
}

// Hex digits give a 32-bit pattern that is read as signed: $FFFFFFFF is -1, and a minus in front
// turns it into 1. Leading zeros do not count towards the length.
INSTANTIATE_TEST_SUITE_P(
    Table, SeedTextAccepts,
    ::testing::Values(
        Accepted{"12", 12}, Accepted{" 12", 12}, Accepted{"   -12", -12},
        Accepted{"+12", 12}, Accepted{"007", 7}, Accepted{"0", 0},
        Accepted{"-0", 0}, Accepted{"000000000000000000000042", 42},
        Accepted{"2147483647", INT32_MAX}, Accepted{"-2147483648", INT32_MIN},
        Accepted{"$10", 16}, Accepted{"0x10", 16}, Accepted{"0X10", 16},
        Accepted{"x10", 16}, Accepted{"X10", 16}, Accepted{"$aBc", 0xabc},
        Accepted{"-$1", -1}, Accepted{"$FFFFFFFF", -1},
        Accepted{"$80000000", INT32_MIN}, Accepted{"-$80000000", INT32_MIN},
        Accepted{"-$FFFFFFFF", 1}, Accepted{"+0x7fffffff", INT32_MAX},
        Accepted{"$000000001", 1}, Accepted{"$0000000000000", 0}));

TEST_P(SeedTextRejects, ThrowsWithTheWholeTextInTheMessage) {
  const std::string text = GetParam();
  try {
    StrToSeed(text);
    FAIL() << "accepted '" << text << "'";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Text(), text);
    EXPECT_EQ(e.what(), NotASeed(text));
  }
}

// The whole text is judged, a NUL byte and what follows it too.
TEST(SeedText, ANulByteIsNoEndOfText) {
  EXPECT_THROW(StrToSeed(std::string("12\0", 3)), EConvertError);
  // The length is passed because the constructor would otherwise stop at the NUL. An octal escape
  // takes at most three digits, so this is '1', '2', NUL, '3'.
  EXPECT_THROW(StrToSeed(std::string("12\0003", 4)), EConvertError);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SeedTextRejects,
    ::testing::Values("", " ", "   ", "12 ", "\t12", "1 2", "+", "-", "+-1",
                      "--1", "- 1", "$", "0x", "x", "-$", "00x10", "0$10",
                      "$100000000", "$G", "0x1g", "2147483648", "-2147483649",
                      "99999999999999999999999", "1e3", "1.0", "１２", "12\n",
                      "0b1", "$-1"));
