#include "search/SeedRange.h"

#include <stdexcept>

#include "core/SeedText.h"
#include "io/Quoted.h"

TSeedRange ParseSeedRange(const std::string& text) {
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

std::optional<int64_t> ParseCount(std::string_view text) {
  if (text.empty() || text.size() > 18) return std::nullopt;
  int64_t n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  return n;
}

TSeedRange ShardOf(const TSeedRange& range, uint64_t index, uint64_t count) {
  // floor(seeds * i / count) without the product, which can reach 2^64.
  const uint64_t seeds = static_cast<uint64_t>(range.Count());  // <= 2^32
  const auto start = [&](uint64_t i) {
    return range.First +
           static_cast<int64_t>(seeds / count * i + seeds % count * i / count);
  };
  return {start(index), start(index + 1) - 1};
}
