/*
 * Converts the texts of seeds, seed ranges and shards, and cuts a range into shards. Seeds and
 * ranges report bad text by throwing a TSearchError, while a bad shard text gives nothing and
 * leaves the message to the caller.
 */
#include "search/SeedRange.h"

#include "core/SeedText.h"
#include "io/Quoted.h"
#include "search/SearchError.h"

int32_t ParseSeed(std::string_view text, const std::string& field) {
  try {
    return StrToSeed(text);
  } catch (const EConvertError& e) {
    throw TSearchError(TSearchError::NotASeed, field, e.Text(), e.what());
  }
}

TSeedRange ParseSeedRange(std::string_view text, const std::string& field) {
  // Splits at the first "..", so "-5..10" gives -5 and 10. The ends are converted from left to
  // right, so when both are bad the first is reported.
  const size_t dots = text.find("..");
  if (dots == std::string_view::npos) {
    const int32_t seed = ParseSeed(text, field);
    return {seed, seed};
  }
  const TSeedRange range{ParseSeed(text.substr(0, dots), field),
                         ParseSeed(text.substr(dots + 2), field)};
  if (range.Last < range.First)
    throw TSearchError(TSearchError::EmptyRange, field, std::string(text),
                       "the range " + Quoted(text) +
                           " is empty: its end lies before its start");
  return range;
}

std::vector<TSeedRange> ParseSeedRanges(const std::vector<std::string>& texts) {
  std::vector<TSeedRange> ranges;
  ranges.reserve(texts.size());
  for (const std::string& text : texts) ranges.push_back(ParseSeedRange(text));
  return ranges;
}

TSeedRange ShardOf(const TSeedRange& range, uint64_t index, uint64_t count) {
  // floor(seeds * i / count) without the product, which can reach 2^64.
  const uint64_t seeds = static_cast<uint64_t>(range.Count());  // <= 2^32
  // Ten seeds in 3 shards start at 0, 3 and 6 and end before 10, so they hold 3, 3 and 4.
  const auto start = [&](uint64_t i) {
    return range.First +
           static_cast<int64_t>(seeds / count * i + seeds % count * i / count);
  };
  // Each slice ends just before the next one starts, which rules out gaps and overlaps. With more
  // shards than seeds some slices are empty, their Last one below their First.
  return {start(index), start(index + 1) - 1};
}

std::optional<std::pair<uint64_t, uint64_t>> ParseShard(std::string_view text) {
  const size_t slash = text.find('/');
  const auto i = ParseCount(text.substr(0, slash));
  const auto n = slash == std::string_view::npos
                     ? std::nullopt
                     : ParseCount(text.substr(slash + 1));
  // Shards count from 0, so "0/4" to "3/4" are valid and "4/4" is not. The upper limit keeps the
  // products in ShardOf within 64 bits.
  if (!i || !n || *n < 1 || *i >= *n || *n > (int64_t{1} << 32))
    return std::nullopt;
  return std::pair{static_cast<uint64_t>(*i), static_cast<uint64_t>(*n)};
}
