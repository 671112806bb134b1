#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Seeds from First to Last, both included. 64-bit so that a range that
// ends at 2147483647 can be walked without overflow.
struct TSeedRange {
  int64_t First = INT32_MIN;
  int64_t Last = INT32_MAX;
  int64_t Count() const { return Last - First + 1; }
};

// "SEED" or "A..B", each end converted as seed text (StrToSeed). Throws a
// TSearchError: NotASeed for a bad seed (its Text the seed's text),
// EmptyRange for B < A; `field` names what the text was given as.
TSeedRange ParseSeedRange(std::string_view text, const std::string& field = {});

std::vector<TSeedRange> ParseSeedRanges(const std::vector<std::string>& texts);

// One seed's text, as ParseSeedRange judges it.
int32_t ParseSeed(std::string_view text, const std::string& field = {});

// A shard as "I/N" names it (0 <= I < N <= 2^32): {I, N}, or nothing.
std::optional<std::pair<uint64_t, uint64_t>> ParseShard(std::string_view text);

// The slice of `range` that shard `index` of `count` searches: contiguous
// slices, in order, that together cover the range exactly.
TSeedRange ShardOf(const TSeedRange& range, uint64_t index, uint64_t count);
