#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Seeds from First to Last, both included. 64-bit so that a range that
// ends at 2147483647 can be walked without overflow.
struct TSeedRange {
  int64_t First = INT32_MIN;
  int64_t Last = INT32_MAX;
  int64_t Count() const { return Last - First + 1; }
};

// "SEED" or "A..B", each end converted as seed text (StrToSeed). Throws
// EConvertError for a bad seed and std::invalid_argument for B < A.
TSeedRange ParseSeedRange(const std::string& text);

std::vector<TSeedRange> ParseSeedRanges(const std::vector<std::string>& texts);

// What is said of a text that is no seed: "'TEXT' is not a seed (...)".
std::string NotASeed(std::string_view text);

// A count in plain decimal digits (at most 18), or nothing.
std::optional<int64_t> ParseCount(std::string_view text);

// The slice of `range` that shard `index` of `count` searches: contiguous
// slices, in order, that together cover the range exactly.
TSeedRange ShardOf(const TSeedRange& range, uint64_t index, uint64_t count);
