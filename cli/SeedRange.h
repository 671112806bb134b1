#pragma once

#include <cstdint>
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

// What the tool says of a text that is no seed: "'TEXT' is not a seed (...)".
std::string NotASeed(std::string_view text);
