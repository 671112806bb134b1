#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/StatsFormat.h"
#include "search/SeedRange.h"

// What a search is, as far as its output goes (not its thread count): its
// seeds, its shard, its format, its filters and counts, as fields in a
// fixed order. Built by the search, recorded as one line in its checkpoint,
// read back by a resume and by merge; the one place that knows the line:
//   range=A..B | seeds-from=N:CRC, shard=I/N, format=csv|json, one field a
//   filter (sea=0..4000, like=12, limit=-, islands@0..9,0..9=3..5, ...),
//   top=K by=NAME|-NAME|rarity|SCORE when ranked (a score without blanks;
//   rarity with census=RULE,SHARD,CRC), and bare flags (shape).
class TSignature {
 public:
  void Add(std::string key, std::string value);
  void AddFlag(std::string key);

  std::string Text() const;
  // Nothing when the line is not one of these.
  static std::optional<TSignature> Parse(std::string_view text);

  // The whole search's seeds (positions in a list for seeds-from).
  TSeedRange Whole() const;
  uint64_t ShardIndex() const { return shardIndex_; }
  uint64_t ShardCount() const { return shardCount_; }
  TSeedRange Shard() const {
    return ShardOf(Whole(), shardIndex_, shardCount_);
  }
  TOutputFormat Format() const;
  std::optional<int64_t> Limit() const { return Count("limit"); }
  std::optional<int64_t> Nearest() const { return Count("nearest"); }
  std::optional<int64_t> Top() const { return Count("top"); }
  // With top: the measure ranked by (TMeasure; -1 for the last column, a
  // score's or rarity's) and whether the least first.
  std::optional<std::pair<int, bool>> By() const;
  // Whether two shards are of one search: every field but the shard.
  bool SameSearch(const TSignature& other) const;

  friend bool operator==(const TSignature&, const TSignature&) = default;

 private:
  std::optional<std::string_view> Value(std::string_view key) const;
  std::optional<int64_t> Count(std::string_view key) const;

  // In order; a flag has no value.
  std::vector<std::pair<std::string, std::optional<std::string>>> fields_;
  uint64_t shardIndex_ = 0, shardCount_ = 1;
};
