#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/MapStats.h"
#include "core/Measures.h"
#include "search/Nearest.h"
#include "search/SeedRange.h"

// A census of worlds: for every measure (the six class counts, then the
// shape measures), how many of the counted worlds have each value.
// The seeds counted follow a rule: a range, a seed list, or a sample of
// Count seeds i * kSampleStep (i = 0 ... Count - 1, modulo 2^32) that holds
// no two seeds 2^30 or 2^31 apart, whose worlds are alike.
//
// Its file, which `vorlune-cli census` writes and every program reads:
//   # vorlune-census 3
//   # rule: sample 67108864            (or: range A..B, list N:CRC)
//   # shard: 0/1
//   # next: 67108864                   (positions counted, from the shard's
//                                        first; the shard is done when all are)
//   # worlds: 67108864
//   # records: 16                      (the record holders kept; 0: none)
//   # made by: vorlune-cli census --sample 67108864 --records 16  (the
//                                        command: the same for a merge)
//   # checksum: 1c291ca3               (the CRC-32 of every other line of
//                                        the file, line ends included)
//   measure,value,worlds
//   sea,3408,1
//   ...
// Lines starting with "#" hold the header, in this order; then the CSV
// rows, one per value that occurs, measures in order, values ascending;
// then, with records, the line "record,measure,seed,value" and for each
// measure in order its record holders, the most first (most,desert,
// 4778012,268 ...), then the fewest (fewest,desert,...).
// Files of versions 1 and 2, made before the measures of where the land
// lies, are refused with a word on how to make them again.
//
// A census is at most 17 measures of 6,145 values, under 3 MB as text: a
// file larger than kMaxCensusBytes is no census and is refused unread.
constexpr int64_t kMaxCensusBytes = 4 << 20;
// The most record holders kept of each side of each measure.
constexpr int kMaxRecords = 1000;
constexpr uint32_t kSampleStep = 0x9E3779B1;  // odd: i * step never repeats

// The seed at position `at` of the rule.
struct TCensusRule {
  enum TKind { Range, Sample, List } Kind = Range;
  TSeedRange Seeds;             // Range
  int64_t Count = 0;            // Sample, List: how many
  std::string ListId;           // List: "N:CRC" of its seeds
  std::string Text() const;     // as the header says it
  std::string Command() const;  // the census command of it
  int64_t Size() const;         // positions 0 ... Size() - 1
};

struct TCensus {
  static constexpr int kValues = MapWidth * MapHeight + 1;  // 0 ... 6144

  TCensusRule Rule;
  uint64_t ShardIndex = 0, ShardCount = 1;
  int64_t Next = 0;    // positions of the shard counted
  int64_t Worlds = 0;  // worlds counted
  std::array<std::vector<int64_t>, MeasureCount> Histogram;
  // With Records K: for every measure, the K worlds with the most of it and
  // the K with the fewest, best first, ties first in the order of the
  // rule's positions (a range's seeds ascending), each seed once: what
  // find --top K --by NAME and --by -NAME keep.
  struct TRecord {
    int32_t Seed = 0;
    int Value = 0;
  };
  int Records = 0;
  std::vector<TNearest<TRecord>> Most, Fewest;  // by measure, with Records

  TCensus();
  // Keeps K record holders of each side of each measure (0 ... kMaxRecords).
  void KeepRecords(int k);
  // Counts one world, at `position` of the shard: its stats must carry its
  // seed and shape.
  void Add(const TMapStats& stats, int64_t position = 0);
  // Adds another census of the same rule (another shard, or a block).
  void AddCounts(const TCensus& other);
  bool Done() const;
  // Whether it counts every seed of its rule: done, and no shard of a
  // split. Rarity from anything less is to be said to be so.
  bool Whole() const { return Done() && ShardCount == 1; }
  // The shard's positions.
  TSeedRange Positions() const;

  // The share of the counted worlds whose `measure` is at least, and at
  // most, `value`; and the world's rarest measure: the one whose smaller
  // share is least.
  double AtLeast(int measure, int value) const;
  double AtMost(int measure, int value) const;

  std::string Rows() const;    // the CSV rows with their header line
  std::string Format() const;  // the whole file
};

// A census summed for ranking by rarity: for each measure and value, the
// worlds counted whose value is at least, and at most, that value.
class TRarityCounts {
 public:
  explicit TRarityCounts(const TCensus& census);
  // The fewest worlds on the rarer side of any measure of the map (`stats`
  // with its shape): Worlds() times the share of its Headline.
  int64_t RarerWorlds(const TMapStats& stats) const;
  int64_t Worlds() const { return worlds_; }
  // The census it sums, named for a checkpoint: its rule, shard and the
  // CRC-32 of its rows ("sample 67108864,0/1,2b50c43a").
  const std::string& Id() const { return id_; }

 private:
  std::array<std::vector<int64_t>, MeasureCount> atLeast_, atMost_;
  int64_t worlds_ = 0;
  std::string id_;
};

// Reads a census file's text; throws TSearchError (SeedList fault: "census")
// saying what is wrong.
TCensus ParseCensus(std::string_view text);

// Whether two censuses count the same rule's seeds in shards of one split.
bool SameCensus(const TCensus& a, const TCensus& b);
// What `a` is that `b` is not ("shard 1/4", "the census of range 0..9 in 4
// shards"), or nothing when they are the same shard of one census.
std::optional<std::string> CensusDifference(const TCensus& a, const TCensus& b);

// How rare a world is by one measure: the shares of the census's worlds
// whose value is at least, and at most, the world's Value (of the census's
// Worlds, when known).
struct TRarity {
  int Measure = 0;
  double AtLeast = 0, AtMost = 0;
  int Value = 0;
  int64_t Worlds = 0;
  double Rarest() const { return AtLeast < AtMost ? AtLeast : AtMost; }
};
// For each measure in order; `stats` must carry the world's shape.
std::vector<TRarity> RarityOf(const TCensus& census, const TMapStats& stats);
// The measure whose rarer side is the least shared: the world's headline.
TRarity Headline(const std::vector<TRarity>& rarity);

// A rarity as every surface says it: the rarer side (the most of the
// measure, or the least), the share of worlds on it as a percentage in
// three significant figures and never in E notation ("0.00000298",
// "2.56", "25.6", "100"), and the same as one world in N, N in three
// significant figures (33,600,000; 39); no N when no world counted is as
// rare (a share of 0). For the rare, at most kExactlyRare worlds of the
// census on that side, their exact count (3: "3 of 4,294,967,296 worlds
// have 268 or more").
constexpr int64_t kExactlyRare = 1000;
struct TRaritySaid {
  bool Most = true;
  std::string Percent;
  std::optional<int64_t> OneIn;
  std::optional<int64_t> Exactly;
};
TRaritySaid SayRarity(const TRarity& rarity);

// The census file a program uses, the first that exists of: `given`; then,
// in each of `folders`, census-all.csv (a census of all 2^32 seeds, made by
// anyone with the census command) and census.csv (the one shipped).
std::optional<std::string> CensusFile(const std::string& given,
                                      const std::vector<std::string>& folders);
// Where Vorlune keeps its data, for a program in `programFolder`: the
// installed share/vorlune beside its bin/, then the source tree's data/.
std::vector<std::string> DataFolders(const std::string& programFolder);
// Reads a census file: a regular file (a device or a FIFO is refused before
// a byte is read) of at most kMaxCensusBytes; throws TSearchError saying
// what is wrong. ReadCensusIfAny: nothing when there is no such file.
TCensus ReadCensus(const std::string& path);
std::optional<TCensus> ReadCensusIfAny(const std::string& path);
