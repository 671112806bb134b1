#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

// Raised when a text is not a seed. It carries the whole text, so that
// each program says it in its own words and language; what() says it in
// English (NotASeed).
class EConvertError : public std::runtime_error {
 public:
  explicit EConvertError(std::string_view text);
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

// Strict seed text conversion: leading U+0020 spaces, one optional sign,
// then decimal digits (leading zeros are not octal) or up to eight
// significant hex digits after "$", "x", "X", "0x" or "0X", read as a 32-bit
// two's-complement pattern. Nothing may follow, not even a NUL byte.
// Throws EConvertError.
int32_t StrToSeed(std::string_view text);

// What is said in English of a text that is no seed: "'TEXT' is not a seed
// (...)".
std::string NotASeed(std::string_view text);

// A count in plain decimal digits (at most 18), or nothing.
std::optional<int64_t> ParseCount(std::string_view text);
