/*
 * Decides whether a seed's map meets a filter, in steps that stop at the first refusal: counts
 * that write no field, then heights, then aridities, then classes. The constructor and the two
 * narrowing methods turn the filter, the condition and the score into flags that say which steps
 * have something to test. Match and MatchMany both run FieldsPass, classify the survivors and
 * finish with ClassesPass, one map at a time or a batch at a time. The maps, the lanes and the
 * running pass rate belong to the matcher, so it serves one call at a time.
 */
#include "core/SeedSearch.h"

#include <algorithm>

#include "core/GenerationRules.h"

namespace {

// Both ends are included, so a class narrowed until Min exceeds Max refuses any count.
bool InBounds(const TSearchFilter& f, int cls, int count) {
  return count >= f.Min[cls] && count <= f.Max[cls];
}

// The default range, 0 to the number of cells, refuses nothing, so such a class need not be
// counted.
bool Bounded(const TSearchFilter& f, int cls) {
  return f.Min[cls] > 0 || f.Max[cls] < MapWidth * MapHeight;
}

// Calls term(c) for every comparison of a condition.
template <class TTerm>
void EachTerm(const TCondition& c, const TTerm& term) {
  if (c.Kind == TCondition::Compare) return term(c.Term);
  // Parts under a "not" are visited like the others: what matters here is which measures are
  // needed, not how they combine.
  for (const TCondition& part : c.Parts) EachTerm(part, term);
}

// A measure of a map over a region, known at `stage`: the sea and the
// shape from the heights, ice and desert from both fields, the rest from
// the classes. The shape of the last region asked is kept for the next.
class TMeasured {
 public:
  TMeasured(const TGenMap& map, int stage, unsigned shapeParts,
            std::optional<int> sea,
            std::optional<TGenMap::TDryCells> dry = std::nullopt)
      : map_(map), stage_(stage), parts_(shapeParts), sea_(sea), dry_(dry) {}

  int Of(int measure, const TRegion& r) {
    if (measure >= msIslands) {
      if (!masked_) SeaMaskOfHeights(map_, isSea_);
      masked_ = true;
      // Consecutive questions on one region share a single ShapeOf; switching between two regions
      // computes it anew each time. The mask covers the whole map and serves all regions.
      if (!shaped_ || shaped_->first != r)
        shaped_.emplace(r, ShapeOf(isSea_, r, parts_));
      return MeasureOf(shaped_->second, measure);
    }
    // The counts handed in and the class table are of the whole map, so a smaller region has to be
    // counted cell by cell below.
    if (r.Whole()) {
      if (measure == tcSea && sea_) return *sea_;
      if (measure == tcIce && dry_) return dry_->Ice;
      if (measure == tcDesert && dry_) return dry_->Desert;
      if (stage_ == 2) {  // every class's count in one read of the map
        if (!counts_) counts_ = TerrainCounts(map_);
        return (*counts_)[static_cast<size_t>(measure)];
      }
    }
    int value = 0;
    for (int x = r.X0; x <= r.X1; ++x)
      for (int y = r.Y0; y <= r.Y1; ++y) {
        const int32_t h = map_.Height[x][y];
        switch (StageOfMeasure(measure)) {
          case 0:
            value += IsSea(h);
            break;
          case 1:  // ice and desert: arid low and middle land
            // The equality picks the rows: for ice the right side is true and polar rows count,
            // for desert it is false and the other rows count.
            value += IsDryLand(h, map_.Aridity[x][y]) &&
                     IsPolarRow(y) == (measure == tcIce);
            break;
          default:
            value += map_.Terrain[x][y] == measure;
        }
      }
    return value;
  }

 private:
  // Held by reference beside cached results, so the map must neither change nor go away while this
  // object is in use.
  const TGenMap& map_;
  int stage_;
  unsigned parts_;
  std::optional<int> sea_;
  std::optional<TGenMap::TDryCells> dry_;  // whole-map ice and desert
  TSeaMask isSea_;
  bool masked_ = false;
  std::optional<std::pair<TRegion, TShape>> shaped_;
  std::optional<std::array<int, TerrainClassCount>> counts_;
};

}  // namespace

int MeasureIn(const TGenMap& map, int measure, const TRegion& region) {
  // Stage 2 reads the classes, so the map must already be classified.
  return TMeasured(map, 2, spAll, std::nullopt).Of(measure, region);
}

TSeedMatcher::TSeedMatcher(const TSearchFilter& filter, bool shape)
    : filter_(filter), shape_(shape), maps_(TBatchClassifier::kLanes) {
  for (const TBound& b : filter_.Bounds) {
    boundsAt_[StageOfMeasure(b.Measure)] = true;
    if (b.Measure >= msIslands) shapeParts_ |= ShapePartOf(b.Measure);
  }
  if (filter_.Where)
    EachTerm(*filter_.Where, [&](const TComparison& t) {
      whereAt_[StageOfMeasure(t.Measure)] = true;
      if (t.Measure >= msIslands) shapeParts_ |= ShapePartOf(t.Measure);
      // Shape measures can also belong to an early stage, but they need the cells' positions,
      // which plain counts don't have; hence the separate test against msIslands.
      if (t.Region.Whole() && StageOfMeasure(t.Measure) < 2 &&
          t.Measure < msIslands) {
        whereCounts_ = true;
        whereDry_ = whereDry_ || t.Measure != tcSea;
        dryAsked_ = dryAsked_ || t.Measure != tcSea;
      }
    });
  // LikeSeed takes precedence when the filter carries a Sketch as well.
  if (filter_.LikeSeed) {
    auto like = std::make_unique<TGenMap>();
    like->GenerateAnew(*filter_.LikeSeed);
    sketch_ = std::make_shared<const TSketch>(TSketch::OfMap(*like));
  } else {
    sketch_ = filter_.Sketch;
  }
  checkSea_ = Bounded(filter_, tcSea) || sketch_;
  checkFields_ = Bounded(filter_, tcIce) || Bounded(filter_, tcDesert);
  countFirst_ = Bounded(filter_, tcSea) || checkFields_ || whereCounts_;
}

void TSeedMatcher::Narrow(int measure, int min, int max) {
  if (measure < TerrainClassCount) {
    // Limits can only tighten: 100 ... 6144 narrowed by 50 ... 3000 becomes 100 ... 3000. The
    // flags are worked out again because a class without limits may just have gained one.
    filter_.Min[measure] = std::max(filter_.Min[measure], min);
    filter_.Max[measure] = std::min(filter_.Max[measure], max);
    checkSea_ = Bounded(filter_, tcSea) || sketch_;
    checkFields_ = Bounded(filter_, tcIce) || Bounded(filter_, tcDesert);
    countFirst_ = Bounded(filter_, tcSea) || checkFields_ || whereCounts_;
    return;
  }
  // The first call appends a bound and later calls tighten that same entry, so they must name the
  // same measure. An index is kept because a pointer would not survive growth of the vector.
  if (!narrowed_) {
    narrowed_ = filter_.Bounds.size();
    filter_.Bounds.push_back({measure, TRegion{}, 0, INT_MAX});
    boundsAt_[StageOfMeasure(measure)] = true;
    shapeParts_ |= ShapePartOf(measure);
  }
  TBound& b = filter_.Bounds[*narrowed_];
  b.Min = std::max(b.Min, min);
  b.Max = std::min(b.Max, max);
}

void TSeedMatcher::NarrowScore(const TScore& score, int min) {
  // The score is taken from the first call; later calls just raise the minimum.
  if (score_.empty()) {
    score_ = score;
    scoreMin_ = min;
    scoreStage_ = StageOfScore(score);
    boundsAt_[scoreStage_] = true;
    scoreCounts_ = scoreStage_ < 2;
    for (const TScoreTerm& t : score) {
      if (t.Measure >= msIslands) shapeParts_ |= ShapePartOf(t.Measure);
      if (t.Measure != tcSea && StageOfMeasure(t.Measure) < 2)
        scoreDry_ = dryAsked_ = true;
      scoreCounts_ = scoreCounts_ && t.Measure < msIslands;
    }
    // A score of the sea, ice and desert alone is decided on counts that
    // write no field.
    if (scoreCounts_) countFirst_ = true;
  }
  scoreMin_ = std::max(scoreMin_, min);
}

// Sea is h < kLowLandFrom with no draw. A cell whose sea-ness the sketch
// refuses is refused whatever the draws do.
bool TSeedMatcher::SeaDecides(const TGenMap& map, int sea) const {
  // True means refuse. The sketch is compared only when the sea count is within bounds.
  return !InBounds(filter_, tcSea, sea) ||
         (sketch_ && SeaLandDistance(*sketch_, map) > filter_.Within);
}

// Ice and desert: counted as the aridity is set.
bool TSeedMatcher::FieldsDecide(const TGenMap::TDryCells& dry) const {
  return !InBounds(filter_, tcIce, dry.Ice) ||
         !InBounds(filter_, tcDesert, dry.Desert);
}

bool TSeedMatcher::Rejects(const TGenMap& map, int stage,
                           std::optional<int> sea,
                           std::optional<TGenMap::TDryCells> dry) const {
  // NarrowScore marks its stage in boundsAt_ too, so a score without any bound still gets past
  // this exit.
  if (!boundsAt_[stage] && !(filter_.Where && whereAt_[stage])) return false;
  // One object for the whole call, so bounds, score and condition share the mask, the shape and
  // the counts.
  TMeasured measured(map, stage, shapeParts_, sea, dry);
  for (const TBound& b : filter_.Bounds) {
    // Bounds of earlier stages have been tested by now, and those of later stages can't be known
    // yet.
    if (StageOfMeasure(b.Measure) != stage) continue;
    const int value = measured.Of(b.Measure, b.Region);
    if (value < b.Min || value > b.Max) return true;
  }
  if (!score_.empty() && stage == scoreStage_ &&
      ScoreOf(score_, [&](int m) { return measured.Of(m, TRegion{}); }) <
          scoreMin_)
    return true;
  // The last stage with a term of the condition knows all its terms, so later stages need not ask
  // again.
  if (!filter_.Where || !whereAt_[stage]) return false;
  // The condition as far as this stage knows it: false rejects.
  const std::optional<bool> holds =
      Decide(*filter_.Where, [&](const TComparison& t) -> std::optional<int> {
        if (StageOfMeasure(t.Measure) > stage) return std::nullopt;
        return measured.Of(t.Measure, t.Region);
      });
  // An undecided result is not equal to false, so it lets the map go on; at stage 2 nothing more
  // will be learned and undecided refuses too.
  return holds == false || (stage == 2 && !holds);
}

bool TSeedMatcher::CountsReject(const TGenMap::TFieldCounts& n,
                                bool dry) const {
  // A score with ice or desert in it waits until those were counted. scoreCounts_ leaves just
  // three possible measures, so the last branch below is desert.
  if (scoreCounts_ && (dry || !scoreDry_) &&
      ScoreOf(score_, [&](int m) {
        return m == tcSea ? n.Sea : m == tcIce ? n.Dry.Ice : n.Dry.Desert;
      }) < scoreMin_)
    return true;
  if (!whereCounts_) return false;
  return Decide(*filter_.Where,
                [&](const TComparison& t) -> std::optional<int> {
                  if (!t.Region.Whole()) return std::nullopt;
                  if (t.Measure == tcSea) return n.Sea;
                  if (dry && t.Measure == tcIce) return n.Dry.Ice;
                  if (dry && t.Measure == tcDesert) return n.Dry.Desert;
                  // Unknown here, so the condition refuses only if it is false whatever this term
                  // turns out to be.
                  return std::nullopt;
                }) == false;
}

bool TSeedMatcher::FieldsPass(TGenMap& map, int32_t seed, TFirstPass* pass) {
  // Bounds on the sea, ice and desert counts decide on counts that write
  // no field; the fields of the maps that pass are set afterwards, which
  // pays while few pass (it stops when a quarter of the last 1,024 did).
  if (countFirst_) {
    bool passes;
    if (checkFields_ || whereDry_ || scoreDry_) {
      const TGenMap::TFieldCounts n = map.CountFields(seed);
      passes = InBounds(filter_, tcSea, n.Sea) && !FieldsDecide(n.Dry) &&
               !CountsReject(n, true);
    } else {
      // Dry stays empty; passing false below keeps it from being taken for real counts.
      const TGenMap::TFieldCounts n{map.CountSea(seed), {}};
      passes = InBounds(filter_, tcSea, n.Sea) && !CountsReject(n, false);
    }
    passed_ += passes;
    if (++counted_ == 1024) {
      // With 255 passes, 1020 < 1024 keeps the counting on; with 256 it goes off. This block is
      // then skipped, so it stays off until a narrowing method turns it on again.
      countFirst_ = passed_ * 4 < counted_;
      counted_ = passed_ = 0;
    }
    if (!passes) return false;
  }
  const int sea = map.SetHeights(seed);
  // Needed even after the counts passed: the sketch compares cells, and the counting may be
  // switched off.
  if (checkSea_ && SeaDecides(map, sea)) return false;
  if (Rejects(map, 0, sea)) return false;
  TGenMap::TDryCells dry;
  const bool counted = checkFields_ || dryAsked_;
  map.SetAridities(counted ? &dry : nullptr, pass);
  if (checkFields_ && FieldsDecide(dry)) return false;
  // Without counts nullopt is passed, so the unfilled dry is not read and the cells are counted
  // instead.
  return !Rejects(map, 1, sea, counted ? std::optional(dry) : std::nullopt);
}

std::optional<TMapStats> TSeedMatcher::ClassesPass(const TGenMap& map,
                                                   int32_t seed) const {
  if (Rejects(map, 2, std::nullopt)) return std::nullopt;
  // Without a sketch the distance is 0, which a Within of 0 or more lets through.
  const int distance = sketch_ ? SketchDistance(*sketch_, map) : 0;
  if (distance > filter_.Within) return std::nullopt;
  for (int c = 0; c < TerrainClassCount; ++c)
    if (Bounded(filter_, c) &&
        !InBounds(filter_, c, TerrainCount(map, static_cast<TerrainClass>(c))))
      return std::nullopt;
  TMapStats stats = MapStatsOf(map, seed);
  if (sketch_) stats.Distance = distance;
  if (shape_) stats.Shape = ShapeOfTerrain(map);
  return stats;
}

std::optional<TMapStats> TSeedMatcher::Match(int32_t seed) {
  TGenMap& map = maps_[0];
  if (!FieldsPass(map, seed)) return std::nullopt;
  map.Classify();
  return ClassesPass(map, seed);
}

void TSeedMatcher::MatchMany(std::span<const int32_t> seeds,
                             std::vector<TMapStats>& matches) {
  int32_t waiting[TBatchClassifier::kLanes];  // the seeds of maps_[0 ... n)
  size_t n = 0;
  lanes_.Clear();  // nothing left over from a call that failed
  // Survivors fill the maps in seed order and are read back in that order, which keeps matches in
  // the order of seeds.
  const auto classify = [&] {
    lanes_.Run();
    for (size_t i = 0; i < n; ++i)
      if (auto stats = ClassesPass(maps_[i], waiting[i]))
        matches.push_back(*stats);
    n = 0;
  };
  for (const int32_t seed : seeds) {
    // A refused seed leaves n alone, so the next one overwrites the same map.
    if (!FieldsPass(maps_[n], seed, &pass_)) continue;
    // pass_ is reused for each seed, so it must be handed over before the next FieldsPass.
    lanes_.Add(maps_[n], &pass_);
    waiting[n++] = seed;
    if (n == maps_.size()) classify();
  }
  // Classifies the last batch when it is not full; otherwise its matches would be lost.
  if (n != 0) classify();
}
