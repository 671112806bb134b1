#include "core/ClockSeed.h"

#include <bit>

namespace {

// A positive number m * 2^e with a 64-bit mantissa whose top bit is set (or
// m == 0): the x87 extended format without its range limits, which these
// values never come near.
struct Extended {
  uint64_t m = 0;
  int e = 0;
};

constexpr uint64_t kTop = uint64_t{1} << 63;

// Rounds the value (m with `round` the next bit and `sticky` any bit below
// it) to nearest, ties to even; a carry out of 64 bits is renormalised.
Extended RoundMantissa(uint64_t m, int e, bool round, bool sticky) {
  if (round && (sticky || (m & 1))) {
    if (++m == 0) return {kTop, e + 1};
  }
  return {m, e};
}

// a / b for 1 <= b < 2^32: the integer part and three 32-bit chunks of the
// fraction give 96 fraction bits, and a / b >= 2^-32 when a > 0, so at
// least 64 significant bits and a round bit are among them.
Extended Quotient(uint32_t a, uint32_t b) {
  if (a == 0) return {};
  uint64_t r = a % b;
  uint64_t chunks[4] = {a / b, 0, 0, 0};
  for (int i = 1; i < 4; ++i) {
    chunks[i] = (r << 32) / b;
    r = (r << 32) % b;
  }
  const uint64_t hi = chunks[0] << 32 | chunks[1];  // hi != 0
  const uint64_t lo = chunks[2] << 32 | chunks[3];
  const int lz = std::countl_zero(hi);
  const uint64_t m = lz ? hi << lz | lo >> (64 - lz) : hi;
  const uint64_t rest = lo << lz;  // the bits below the mantissa
  return RoundMantissa(m, -32 - lz, rest >> 63, (rest << 1) != 0 || r != 0);
}

// Rounds to the 53-bit mantissa of a double and back to the wide format.
Extended ToDouble(Extended x) {
  const uint64_t dropped = x.m & 0x7FF;
  const Extended y =
      RoundMantissa(x.m >> 11, x.e + 11, dropped & 0x400, dropped & 0x3FF);
  if (y.m == 0) return {};
  if (y.m >> 53) return {kTop, y.e + 53 - 63};  // carried into bit 53
  return {y.m << 11, y.e - 11};
}

Extended MultiplySmall(Extended x, uint32_t c) {  // x * c, c > 0
  if (x.m == 0) return {};
  // The exact product, 96 bits: hi:lo.
  const uint64_t low = (x.m & 0xFFFFFFFF) * c;
  const uint64_t high = (x.m >> 32) * c + (low >> 32);
  const uint64_t hi = high >> 32;
  const uint64_t lo = high << 32 | (low & 0xFFFFFFFF);
  const int shift = static_cast<int>(
      std::bit_width(hi));           // bits of hi moving into the mantissa
  if (shift == 0) return {lo, x.e};  // c == 1
  const uint64_t mantissa = hi << (64 - shift) | lo >> shift;
  const bool round = (lo >> (shift - 1)) & 1;
  const bool sticky = (lo & ((uint64_t{1} << (shift - 1)) - 1)) != 0;
  return RoundMantissa(mantissa, x.e + shift, round, sticky);
}

Extended PlusOne(Extended x) {
  if (x.m == 0) return {kTop, -63};
  // Here the value is at least 2^(e+63) with e < 0 for every millisecond
  // count (v < 2^56), so 1 falls on a bit of the mantissa.
  const int position = -x.e;  // 1 == 2^position units of 2^e
  const uint64_t one = uint64_t{1} << position;
  const uint64_t sum = x.m + one;
  if (sum >= x.m) return {sum, x.e};
  // Carry out of 64 bits: shift right by one and round the lost bit.
  return RoundMantissa(kTop | sum >> 1, x.e + 1, sum & 1, false);
}

int64_t Truncate(Extended x) {  // toward zero; x < 2^63
  if (x.e <= -64) return 0;
  return static_cast<int64_t>(x.e < 0 ? x.m >> -x.e : x.m << x.e);
}

}  // namespace

int32_t ClockSeed(uint32_t msSinceMidnight) {
  Extended v = ToDouble(Quotient(msSinceMidnight, 86400000));
  v = MultiplySmall(v, 86400);
  v = MultiplySmall(v, 69069);
  v = MultiplySmall(v, 69069);
  v = PlusOne(v);
  return static_cast<int32_t>(static_cast<uint32_t>(Truncate(v)));
}
