/*
 * Turns seed texts into inclusive ranges, a single seed becoming a range of one, and words the
 * message for a text that is no seed.
 */
#include "cli/SeedRange.h"

#include <stdexcept>

#include "core/SeedText.h"
#include "io/Quoted.h"

TSeedRange ParseSeedRange(const std::string& text) {
  // The first ".." splits the text: -10..-5 gives -10 and -5. An end left empty goes to StrToSeed
  // like any other text.
  const size_t dots = text.find("..");
  if (dots == std::string::npos) {
    const int32_t seed = StrToSeed(text);
    return {seed, seed};
  }
  const TSeedRange range{StrToSeed(text.substr(0, dots)),
                         StrToSeed(text.substr(dots + 2))};
  if (range.Last < range.First)
    throw std::invalid_argument("the range " + Quoted(text) +
                                " is empty: its end lies before its start");
  return range;
}

std::vector<TSeedRange> ParseSeedRanges(const std::vector<std::string>& texts) {
  std::vector<TSeedRange> ranges;
  for (const std::string& text : texts) ranges.push_back(ParseSeedRange(text));
  return ranges;
}

std::string NotASeed(std::string_view text) {
  return Quoted(text) +
         " is not a seed (a whole number from -2147483648 to 2147483647, "
         "or up to 8 hex digits after $ or 0x)";
}
