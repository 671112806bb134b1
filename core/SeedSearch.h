#pragma once

#include <array>
#include <climits>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "core/Condition.h"
#include "core/GenMap.h"
#include "core/MapStats.h"
#include "core/Measures.h"
#include "core/Shape.h"
#include "core/Sketch.h"

// A measure of the cells of a region kept within Min ... Max.
struct TBound {
  int Measure = tcSea;
  TRegion Region;
  int Min = 0, Max = INT_MAX;
};

// What a searched map must satisfy: class counts within bounds and, with a
// sketch (or the map of LikeSeed as one), at most Within cells that it
// does not accept.
struct TSearchFilter {
  std::array<int, TerrainClassCount> Min{};
  std::array<int, TerrainClassCount> Max{6144, 6144, 6144, 6144, 6144, 6144};
  // Counts within regions and shape measures, beyond the whole-map counts.
  std::vector<TBound> Bounds;
  // And a condition of comparisons joined by and, or and not (--where).
  std::shared_ptr<const TCondition> Where;
  std::optional<int32_t> LikeSeed;  // its map is the sketch
  std::shared_ptr<const TSketch> Sketch;
  int Within = 0;
};

// A measure of a classified map over a region: a class's cells, or a
// measure of the land's shape there.
int MeasureIn(const TGenMap& map, int measure, const TRegion& region);

// Decides seeds against a filter, generating no more of each map than the
// decision needs: the sea count and the shape of the land follow from the
// height field alone, the ice and desert counts from the two fields, so
// filters on them reject before the classification draws (and sea and
// shape before the aridity stamps).
class TSeedMatcher {
 public:
  // With `shape`, the stats of a passing map carry its TShape.
  explicit TSeedMatcher(const TSearchFilter& filter, bool shape = false);

  // The stats of the seed's map when it passes, nothing otherwise; with a
  // sketch, they carry the map's distance to it.
  std::optional<TMapStats> Match(int32_t seed);

  // Match for many seeds: appends the stats of the maps that pass to
  // `matches`, in the order of `seeds`. Faster for a block of seeds: the
  // maps that reach the classification are classified many at once.
  void MatchMany(std::span<const int32_t> seeds,
                 std::vector<TMapStats>& matches);

  // Narrows the distance a match may have (a search for the nearest maps
  // does, as nearer ones are found).
  void SetWithin(int within) { filter_.Within = within; }
  // Narrows the bounds on a measure of the whole map to min ... max (a
  // search for the most of a measure does, as better maps are found).
  void Narrow(int measure, int min, int max);
  // Rejects the maps whose score is less than `min`, at the stage that
  // knows all its measures (a search for the highest score does, as better
  // maps are found).
  void NarrowScore(const TScore& score, int min);

 private:
  // Generates the fields of the seed's map and whether no bound that they
  // decide rejects it.
  // With `pass`, the first pass of its classification where it can.
  bool FieldsPass(TGenMap& map, int32_t seed, TFirstPass* pass = nullptr);
  // The rest of Match, on a map that is classified.
  std::optional<TMapStats> ClassesPass(const TGenMap& map, int32_t seed) const;
  bool SeaDecides(const TGenMap& map, int sea) const;
  bool FieldsDecide(const TGenMap::TDryCells& dry) const;
  // Whether a bound of this stage, or the condition (Where) as far as the
  // stage knows it, rejects the map: 0 on the heights, 1 on both fields, 2
  // on the classes. `sea`: the map's sea cells when known.
  // `dry`: its whole ice and desert, when counted.
  bool Rejects(const TGenMap& map, int stage, std::optional<int> sea,
               std::optional<TGenMap::TDryCells> dry = std::nullopt) const;
  // The condition decided on the counts alone (sea, ice, desert), before
  // any field is written.
  bool CountsReject(const TGenMap::TFieldCounts& n, bool dry) const;

  TSearchFilter filter_;
  bool shape_;
  bool boundsAt_[3] = {};
  bool whereAt_[3] = {};      // the condition has a term of the stage
  bool whereCounts_ = false;  // a term on the whole map's sea, ice or desert
  bool whereDry_ = false;     // on its ice or desert
  unsigned shapeParts_ = 0;   // what the bounds on shape measures need
  std::optional<size_t> narrowed_;  // the bound Narrow added, in Bounds
  TScore score_;                    // and NarrowScore's score
  int scoreMin_ = 0, scoreStage_ = 0;
  bool scoreCounts_ = false;   // of the sea, ice and desert alone
  bool scoreDry_ = false;      // with ice or desert
  bool dryAsked_ = false;      // the aridity's stamps count the dry cells
  std::vector<TGenMap> maps_;  // one for each lane of the classifier
  TBatchClassifier lanes_;
  TFirstPass pass_;                        // of the map last added to lanes_
  std::shared_ptr<const TSketch> sketch_;  // Sketch, or the map of LikeSeed
  bool checkSea_, checkFields_;
  bool countFirst_ = false;  // and how it went over the last seeds:
  int counted_ = 0, passed_ = 0;
};
