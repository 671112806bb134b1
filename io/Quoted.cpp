#include "io/Quoted.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace {

// The length of the UTF-8 sequence of a printable character at the start
// of `s`, or 0 when it is not one (a bad sequence or a C1 control).
size_t PrintableUtf8(std::string_view s) {
  const auto b = [&](size_t i) { return static_cast<uint8_t>(s[i]); };
  const auto continuation = [&](size_t i) {
    return i < s.size() && (b(i) & 0xC0) == 0x80;
  };
  const uint8_t lead = b(0);
  if (lead >= 0x20 && lead < 0x7F) return 1;
  if (lead >= 0xC2 && lead <= 0xDF)  // C1 controls are C2 80 ... C2 9F
    return continuation(1) && !(lead == 0xC2 && b(1) < 0xA0) ? 2 : 0;
  if (lead >= 0xE0 && lead <= 0xEF) {
    if (!continuation(1) || !continuation(2)) return 0;
    if (lead == 0xE0 && b(1) < 0xA0) return 0;   // overlong
    if (lead == 0xED && b(1) >= 0xA0) return 0;  // a surrogate
    return 3;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    if (!continuation(1) || !continuation(2) || !continuation(3)) return 0;
    if (lead == 0xF0 && b(1) < 0x90) return 0;   // overlong
    if (lead == 0xF4 && b(1) >= 0x90) return 0;  // beyond U+10FFFF
    return 4;
  }
  return 0;
}

// Appends to `quoted` as many of the first `shown` bytes of the text as
// make whole characters, escaped (' and \ too when `quotes`, line ends
// not when `lines`); returns how many bytes it took.
size_t Escape(std::string_view text, size_t shown, bool quotes, bool lines,
              std::string& quoted) {
  size_t at = 0;
  while (at < text.size()) {
    const char c = text[at];
    const size_t n = PrintableUtf8(text.substr(at));
    if (at + std::max<size_t>(n, 1) > shown) break;
    if (quotes && (c == '\'' || c == '\\')) {
      quoted += '\\';
      quoted += c;
    } else if (n > 0) {
      quoted.append(text, at, n);
      at += n;
      continue;
    } else if (c == '\t') {
      quoted += "\\t";
    } else if (c == '\r') {
      quoted += "\\r";
    } else if (c == '\n') {
      quoted += lines ? "\n" : "\\n";
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<uint8_t>(c));
      quoted += hex;
    }
    ++at;
  }
  return at;
}

}  // namespace

std::string Quoted(std::string_view text, size_t shown) {
  std::string quoted = "'";
  const size_t at = Escape(text, shown, true, false, quoted);
  quoted += '\'';
  if (at < text.size())
    quoted += "... (" + std::to_string(text.size()) + " bytes)";
  return quoted;
}

std::string Printable(std::string_view text) {
  std::string printable;
  Escape(text, text.size(), false, true, printable);
  return printable;
}

std::optional<std::string> NearestWord(
    std::string_view word, const std::vector<std::string>& candidates) {
  // Levenshtein distance, a row at a time.
  const auto distance = [&](std::string_view other) {
    std::vector<size_t> row(other.size() + 1);
    for (size_t j = 0; j <= other.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= word.size(); ++i) {
      size_t diagonal = row[0];
      row[0] = i;
      for (size_t j = 1; j <= other.size(); ++j) {
        const size_t above = row[j];
        row[j] = std::min({row[j] + 1, row[j - 1] + 1,
                           diagonal + (word[i - 1] == other[j - 1] ? 0 : 1)});
        diagonal = above;
      }
    }
    return row.back();
  };
  std::optional<std::string> best;
  size_t bestDistance = std::min<size_t>(3, (word.size() + 1) / 2);
  for (const std::string& candidate : candidates) {
    const size_t d = distance(candidate);
    if (d > 0 && d < bestDistance) {
      best = candidate;
      bestDistance = d;
    }
  }
  return best;
}

std::string JsonQuoted(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20 || byte == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}
