#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Condition.h"
#include "core/GenMap.h"
#include "core/SeedSearch.h"
#include "search/SeedRange.h"

class TRarityCounts;  // search/Census.h

// The most cells a map can differ from a sketch in: a distance allowed
// beyond it allows every map.
constexpr int kMapCells = MapWidth * MapHeight;
// The most maps a search for the nearest or the top keeps: all are held in
// memory.
constexpr int64_t kMaxNearest = 100'000;
// The most matches a surface keeps of a search that lists them (the
// windows' walls, the page's, Python's find): a list of a million worlds is
// more than anyone looks through. The tool writes every row it finds.
constexpr int64_t kMaxKept = 1'000'000;
// The most worker threads a search starts.
constexpr int64_t kMaxThreads = 1024;

// Everything a search is asked, the same for every program: which seeds,
// which maps pass, and what is kept of them. Built from the texts of the
// tool's options (SearchRequestOf) or from values (set the fields, then
// Check); either way checked in one place, Check.
struct TSearchRequest {
  // Seeds, or positions 0 ... N - 1 in List when there is one.
  TSeedRange Range;
  std::shared_ptr<const std::vector<int32_t>> List;
  // The position of List's first seed: a list read as it comes is searched
  // a batch at a time.
  int64_t ListFirst = 0;
  // Bounds, and a seed to be like or a sketch. Filter.Within is what Check
  // makes of Within.
  TSearchFilter Filter;
  // With a seed to be like or a sketch: the most cells a match may differ
  // in (nothing: any), and/or keep only the K nearest.
  std::optional<int64_t> Within;
  std::optional<int64_t> Nearest;
  // Stop after the first K matches in seed (or list) order.
  std::optional<int64_t> Limit;
  // Keep only the K matches with the most of measure By (with Fewest: the
  // least), the highest Score, or the rarest (Rarest: the fewest worlds of
  // Rarity at least as extreme in the world's rarest measure); ties first
  // in the order of the range or list.
  std::optional<int64_t> Top;
  int By = -1;  // TMeasure
  bool Fewest = false;
  TScore Score;
  bool Rarest = false;
  std::shared_ptr<const TRarityCounts> Rarity;  // with Rarest
  bool Shape = false;   // the shape measures of every match
  int64_t Threads = 0;  // 0: every processor this process may use

  bool Sketched() const { return Filter.Sketch || Filter.LikeSeed; }
  // Whether only the best K are kept (nearest or top), known once all are
  // searched.
  bool Ranked() const { return Nearest || Top; }
  std::optional<int64_t> Kept() const { return Nearest ? Nearest : Top; }
  // Whether a row carries the distance to the sketch (as the tool prints
  // it: with a sketch file, or when keeping the nearest).
  bool Distance() const { return Filter.Sketch != nullptr || Nearest; }
  // The column a row carries for a ranking by a score or by rarity.
  TRankColumn RankColumn() const {
    return !Score.empty() ? TRankColumn::Score
           : Rarest       ? TRankColumn::Rarity
                          : TRankColumn::None;
  }
  // Whether the top is ranked by a measure (not a score nor rarity).
  bool ByMeasure() const { return By >= 0; }
  // The seeds the range covers, with a list its positions.
  int32_t SeedAt(int64_t at) const {
    return List ? (*List)[static_cast<size_t>(at - ListFirst)]
                : static_cast<int32_t>(at);
  }

  // Checks the request as a whole and settles Filter.Within, Shape (on
  // when ranking by a shape measure, a score or rarity) and Threads; throws
  // a TSearchError naming the first thing wrong: a count out of its range,
  // like and a sketch together, like or a sketch without within or nearest
  // (or the other way round), top without by (or the other way round), two
  // of nearest, top and limit, rarity without a census, a range past the
  // end of the list.
  void Check();
};

// The request in the words of `vorlune-cli find`'s options, each a text as
// typed (empty: not given). The sketch file and the seed list are read by
// the program and given as values.
struct TSearchTexts {
  std::string Range;  // "A..B" or one seed; empty: all seeds
  std::vector<std::string> Min, Max;
  std::string Like, Within, Nearest, Limit, Threads;
  std::string Top, By;  // By: NAME (the most) or -NAME (the least)
  bool Shape = false;
  std::string Where;  // a condition (search/Where.h); empty: none
};

// Sets the text of the option named `field` ("range", "min", "max",
// "where", "like", "within", "nearest", "limit", "top", "by"; min and max
// add a bound each time): false for any other name.
bool SetSearchText(TSearchTexts& texts, std::string_view field,
                   std::string value);
// The text of the option named `field` (min and max: their bounds, a blank
// between them; empty when not given or no such option).
std::string SearchTextPart(const TSearchTexts& texts, std::string_view field);

// The request of the texts, checked: throws a TSearchError naming the first
// text that is wrong. `rarity`: the census to rank by rarity with.
TSearchRequest SearchRequestOf(
    const TSearchTexts& texts, std::shared_ptr<const TSketch> sketch = nullptr,
    std::shared_ptr<const std::vector<int32_t>> list = nullptr,
    std::shared_ptr<const TRarityCounts> rarity = nullptr);

// What a search ranks by, as `by` takes it: "NAME" (the most of a
// measure), "-NAME" (the least), "rarity" (the rarest worlds, by the census
// in use) or a score, "desert + 2 * ice - lakes" (search/Score.h: the
// highest first).
struct TRanking {
  int By = -1;  // TMeasure
  bool Fewest = false;
  TScore Score;
  bool Rarest = false;
};
// The ranking of the text, or a BadMeasure (BadScore) TSearchError.
TRanking RankingOf(const std::string& text);
// Sets the request's ranking.
void SetRanking(TSearchRequest& request, const TRanking& ranking);
// The text of a request's ranking, as RankingOf reads it ("" without one).
std::string RankingText(const TSearchRequest& request);

// A count as a request takes it: the digits of `text`, from `low` to
// `high`, or a BadCount TSearchError naming `field`.
int64_t CountOf(const std::string& field, const std::string& text, int64_t low,
                int64_t high);

// The processors this process may run on (its affinity, which taskset and
// Slurm set), at least 1.
unsigned UsableProcessors();
