// Differential fuzz target: the seed text conversion (and the tool's
// ranges, built on it) against a second, deliberately plain reading of the
// rules. Any input on which they disagree is a crash with both answers.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "core/SeedText.h"
#include "search/SearchError.h"
#include "search/SeedRange.h"

namespace {

// The rules one by one, with the library's own string tools and no cleverness:
// leading spaces (U+0020 only); one optional sign; decimal digits, or hex
// digits after "$", "x", "X", "0x" or "0X"; nothing after the digits;
// leading zeros do not count; a decimal value within the 32-bit signed
// range; at most eight significant hex digits, read as a 32-bit pattern and
// negated modulo 2^32 after "-".
std::optional<int32_t> PlainSeed(std::string_view text) {
  const size_t start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return std::nullopt;
  std::string_view rest = text.substr(start);

  bool minus = false;
  if (rest.front() == '+' || rest.front() == '-') {
    minus = rest.front() == '-';
    rest.remove_prefix(1);
  }

  bool hex = false;
  for (std::string_view prefix : {"0x", "0X", "$", "x", "X"}) {
    if (rest.substr(0, prefix.size()) == prefix) {
      hex = true;
      rest.remove_prefix(prefix.size());
      break;
    }
  }
  const std::string_view digits = hex ? "0123456789abcdefABCDEF" : "0123456789";
  if (rest.empty() || rest.find_first_not_of(digits) != std::string_view::npos)
    return std::nullopt;

  const size_t first = rest.find_first_not_of('0');
  const std::string significant(
      first == std::string_view::npos ? "0" : rest.substr(first));
  if (hex) {
    if (significant.size() > 8) return std::nullopt;
    uint32_t pattern = std::stoul(significant, nullptr, 16);
    if (minus) pattern = 0 - pattern;
    return static_cast<int32_t>(pattern);
  }
  if (significant.size() > 10) return std::nullopt;
  long long value = std::stoll(significant);
  if (minus) value = -value;
  if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(value);
}

std::optional<int32_t> Converted(std::string_view text) {
  try {
    return StrToSeed(text);
  } catch (const EConvertError& e) {
    // The error carries the whole text, NUL bytes and all.
    if (e.Text() != text) std::abort();
    return std::nullopt;
  }
}

std::string Shown(std::optional<int32_t> v) {
  return v ? std::to_string(*v) : std::string("(rejected)");
}

void Disagree(std::string_view what, std::string_view text,
              std::optional<int32_t> expected, std::optional<int32_t> got) {
  std::fprintf(stderr, "%.*s of \"", static_cast<int>(what.size()),
               what.data());
  for (unsigned char c : text) std::fprintf(stderr, "\\x%02x", c);
  std::fprintf(stderr, "\": expected %s, got %s\n", Shown(expected).c_str(),
               Shown(got).c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::optional<int32_t> expected = PlainSeed(text);
  const std::optional<int32_t> got = Converted(text);
  if (expected != got) Disagree("StrToSeed", text, expected, got);

  // A text without ".." is one seed to the tool as well.
  if (text.find("..") == std::string::npos) {
    std::optional<int32_t> seed;
    try {
      const TSeedRange range = ParseSeedRange(text);
      if (range.First != range.Last) std::abort();
      seed = static_cast<int32_t>(range.First);
    } catch (const TSearchError& e) {
      if (e.Fault != TSearchError::NotASeed || e.Text != text) std::abort();
    }
    if (expected != seed) Disagree("ParseSeedRange", text, expected, seed);
  }
  return 0;
}
