/*
 * Turns text into seeds and counts, and words the complaint about text that is no seed. StrToSeed
 * strips spaces, then one sign, then a hex prefix, and reads what is left as hex or decimal; on
 * failure it throws EConvertError with the untouched text. ParseCount reports failure by an empty
 * result instead.
 */
#include "core/SeedText.h"

#include "io/Quoted.h"

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

EConvertError::EConvertError(std::string_view text)
    : std::runtime_error(NotASeed(text)), text_(text) {}

std::string NotASeed(std::string_view text) {
  return Quoted(text) +
         " is not a seed (a whole number from -2147483648 to 2147483647, "
         "or up to 8 hex digits after $ or 0x)";
}

std::optional<int64_t> ParseCount(std::string_view text) {
  // Eighteen nines stay below 2^63, so the loop needs no overflow check.
  if (text.empty() || text.size() > 18) return std::nullopt;
  int64_t n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  return n;
}

int32_t StrToSeed(std::string_view text) {
  std::string_view s = text;
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);

  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }

  bool hex = false;
  if (!s.empty() &&
      (s.front() == '$' || s.front() == 'x' || s.front() == 'X')) {
    hex = true;
    s.remove_prefix(1);
  } else if (s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    hex = true;
    s.remove_prefix(2);
  }
  if (s.empty()) throw EConvertError(text);

  if (hex) {
    uint32_t pattern = 0;
    int significant = 0;
    for (char c : s) {
      const int digit = HexDigit(c);
      if (digit < 0) throw EConvertError(text);
      // Leading zeros are free: "$000000001" is 1, but a ninth digit after the first nonzero one
      // throws before the shift can drop bits.
      if (significant > 0 || digit != 0) ++significant;
      if (significant > 8) throw EConvertError(text);
      pattern = pattern << 4 | static_cast<uint32_t>(digit);
    }
    // Negation wraps modulo 2^32: "-$1" gives the pattern FFFFFFFF, seed -1, the same as
    // "$FFFFFFFF".
    if (negative) pattern = 0u - pattern;
    return static_cast<int32_t>(pattern);
  }

  // The magnitude is capped just above 2^31, so it never overflows however
  // many digits follow.
  const int64_t limit = negative ? 2147483648LL : 2147483647LL;
  int64_t magnitude = 0;
  for (char c : s) {
    if (c < '0' || c > '9') throw EConvertError(text);
    magnitude = magnitude * 10 + (c - '0');
    if (magnitude > limit) throw EConvertError(text);
  }
  // Negated while still 64 bits wide, since 2147483648 itself does not fit an int32_t.
  return static_cast<int32_t>(negative ? -magnitude : magnitude);
}
