#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

// Raised when a text is not an integer; the message is the one the window
// shows, with the whole text quoted.
class EConvertError : public std::runtime_error {
 public:
  explicit EConvertError(std::string_view text);
  // The text, whole, for messages in other words.
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

// Strict seed text conversion: leading U+0020 spaces, one optional sign,
// then decimal digits (leading zeros are not octal) or up to eight
// significant hex digits after "$", "x", "X", "0x" or "0X", read as a 32-bit
// two's-complement pattern. Nothing may follow. Throws EConvertError.
int32_t StrToSeed(std::string_view text);
