/*
 * Searches a range or list of seeds in blocks: worker threads match the seeds, and the calling
 * thread takes the blocks in order and hands their rows to the hooks. Both forms of Run set the
 * position and the progress, then leave the work to Round, once for a request or once a batch for
 * a feed. In a ranked search the maps taken go to the keeper of the K best, whose atomic bar flows
 * back to the workers so that they can reject maps earlier.
 */
#include "search/SearchDriver.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <unordered_map>

#include "search/Census.h"
#include "search/OrderedSearch.h"

namespace {

// Seeds matched a call: the workers look at `stop` and at the distance
// still worth a match between calls.
constexpr int64_t kChunk = 256;

// Whether a ranking's key is its value negated: the most of a measure,
// the highest score.
bool Negated(const TSearchRequest& r) {
  return r.Top && !r.Rarest && !(r.ByMeasure() && r.Fewest);
}

}  // namespace

TSpanMatcher::TSpanMatcher(const TSearchRequest& request)
    : request_(request), matcher_(request.Filter, request.Shape) {
  seeds_.reserve(kChunk);
}

bool TSpanMatcher::Match(int64_t from, int64_t to,
                         std::vector<TMapStats>& matches,
                         const std::atomic<int64_t>* bar,
                         const std::atomic<bool>* stop) {
  const TSearchRequest& r = request_;
  for (int64_t at = from; at <= to; at += kChunk) {
    if (stop && stop->load()) return false;
    // The bar may be out of date when it is used, but it only tightens, so an old one lets through
    // maps that Offer then refuses and loses none. With the most of a measure, a K-th value of 40
    // has the key -40, so a match needs 1 + 40 = 41; with the least, the key 40 allows 39 at most.
    if (bar && !r.Top) {
      matcher_.SetWithin(static_cast<int>(bar->load()));
    } else if (const int64_t key = bar ? bar->load() : TRankedMaps::kNoBar;
               key != TRankedMaps::kNoBar) {
      // A map tying the K-th comes later in the order: it must beat it.
      // (Rarity is known only once the map is classified: no bar.)
      if (r.ByMeasure() && r.Fewest)
        matcher_.Narrow(r.By, INT_MIN, static_cast<int>(key - 1));
      else if (r.ByMeasure())
        matcher_.Narrow(r.By, static_cast<int>(1 - key), INT_MAX);
      else if (!r.Score.empty())
        matcher_.NarrowScore(r.Score, static_cast<int>(1 - key));
    }
    seeds_.clear();
    for (int64_t i = at; i <= std::min(at + kChunk - 1, to); ++i)
      seeds_.push_back(r.SeedAt(i));
    // Earlier chunks have their columns already. RankKeyOf is called here for what it writes, the
    // score or rarity, so that the worker threads work it out and Offer finds it done.
    const size_t first = matches.size();
    matcher_.MatchMany(seeds_, matches);
    if (r.RankColumn() != TRankColumn::None)
      for (size_t i = first; i < matches.size(); ++i) RankKeyOf(r, matches[i]);
  }
  return true;
}

// A score or rarity already in the stats is used as it stands, so it must come from the same
// request.
int64_t RankKeyOf(const TSearchRequest& r, TMapStats& stats) {
  if (!r.Top) return stats.Distance.value_or(0);
  if (r.Rarest) {
    if (!stats.RarityWorlds) stats.RarityWorlds = r.Rarity->RarerWorlds(stats);
    return *stats.RarityWorlds;
  }
  if (!r.Score.empty()) {
    if (!stats.Score)
      stats.Score = ScoreOf(
          r.Score, [&](int measure) { return MeasureValue(stats, measure); });
    return -int64_t{*stats.Score};
  }
  const int value = MeasureValue(stats, r.By);
  return r.Fewest ? value : -value;
}

int64_t RankValueOf(const TSearchRequest& r, TMapStats& stats) {
  const int64_t key = RankKeyOf(r, stats);
  return Negated(r) ? -key : key;
}

TRankedMaps::TRankedMaps(const TSearchRequest& request)
    : request_(request),
      k_(static_cast<size_t>(request.Kept().value_or(0))),
      kept_(k_),
      bar_(request.Top ? kNoBar : request.Filter.Within) {}

bool TRankedMaps::Offer(const TMapStats& stats, int64_t position) {
  const TSearchRequest& r = request_;
  // Ranking may write a column, so it works on a copy, and the copy is what is kept.
  TMapStats ranked = stats;
  const int64_t key = RankKeyOf(r, ranked);
  if (!kept_.Offer(key, r.Top ? position : stats.Seed, stats.Seed, ranked))
    return false;
  // Until K are kept Bound is INT64_MAX, so a nearest search stays at the filter's own distance:
  // with Within 50 the bar is 50, then 30 once the K-th is at 30.
  bar_.store(r.Top ? kept_.Bound()
                   : std::min<int64_t>(r.Filter.Within, kept_.Bound()));
  return true;
}

std::optional<int64_t> TRankedMaps::Kth() const {
  // With k_ at 0, Bound would read the front of an empty heap.
  if (k_ == 0 || kept_.Size() < k_) return std::nullopt;
  return Negated(request_) ? -kept_.Bound() : kept_.Bound();
}

std::vector<TMapStats> TRankedMaps::Sorted() const {
  std::vector<TMapStats> sorted;
  for (auto& entry : kept_.Sorted()) sorted.push_back(entry.Payload);
  return sorted;
}

TSearchDriver::TSearchDriver(const TSearchRequest& request)
    : request_(request), next_(request.Range.First) {}

std::vector<TMapStats> TSearchDriver::Kept() const {
  return kept_ ? kept_->Sorted() : std::vector<TMapStats>{};
}

void TSearchDriver::Restore(const std::vector<int32_t>& seeds) {
  const TSearchRequest& r = request_;
  kept_.emplace(r);
  // The maps that were kept, found again: the same stats. In a list, each
  // at its first position before the resume.
  TSeedMatcher matcher(r.Filter, r.Shape);
  std::vector<TMapStats> kept;
  matcher.MatchMany(seeds, kept);
  for (TMapStats& stats : kept) RankKeyOf(r, stats);
  std::unordered_map<int32_t, int64_t> positions;
  for (const TMapStats& stats : kept) positions.emplace(stats.Seed, stats.Seed);
  // Going backwards, the last write wins: a seed at positions 3 and 7 gets 7, then 3. The position
  // decides the ties of a top search.
  if (r.List)
    for (int64_t at = next_ - 1; at >= r.Range.First; --at)
      if (auto found = positions.find(r.SeedAt(at)); found != positions.end())
        found->second = at;
  for (const TMapStats& stats : kept)
    kept_->Offer(stats, positions[stats.Seed]);
  progress_.Matches = static_cast<int64_t>(kept_->Size());
  progress_.Kth = kept_->Kth();
}

bool TSearchDriver::Run(const TSearchResume& resume) {
  const TSearchRequest& r = request_;
  next_ = resume.Next.value_or(r.Range.First);
  progress_ = {next_ - r.Range.First, r.Range.Count(), resume.Matches, {}};
  if (r.Ranked()) Restore(resume.Kept);
  // Round cuts the rows to what the limit leaves and reads the last of them, so at least one match
  // must still be open.
  if (r.Limit && progress_.Matches >= *r.Limit) return true;
  return Round(r) != TRoundEnd::Stopped;
}

bool TSearchDriver::Run(TSeedListFeed& feed) {
  const TSearchRequest& r = request_;
  next_ = 0;
  progress_ = {0, -1, 0, {}};
  if (r.Ranked()) kept_.emplace(r);
  // A batch keeps every thread busy for a while: a round's threads wait
  // for its last blocks.
  const auto most =
      static_cast<size_t>(BlockSeeds * 16 * std::max<int64_t>(1, r.Threads));
  const auto waiting = [&] { return !OnProgress || OnProgress(progress_); };
  // One vector serves every batch: Round returns once its workers have ended, so none of them
  // reads it while the feed refills it.
  auto seeds = std::make_shared<std::vector<int32_t>>();
  for (;;) {
    if (!feed.Next(*seeds, most, waiting)) return feed.Ended();
    TSearchRequest round = r;
    round.List = seeds;
    round.ListFirst = next_;
    round.Range = {next_, next_ + static_cast<int64_t>(seeds->size()) - 1};
    switch (Round(round)) {
      case TRoundEnd::Covered:
        break;
      case TRoundEnd::Limit:
        return true;
      case TRoundEnd::Stopped:
        return false;
    }
  }
}

TSearchDriver::TRoundEnd TSearchDriver::Round(const TSearchRequest& r) {
  if (next_ > r.Range.Last) return TRoundEnd::Covered;
  bool limited = false;
  // A fixed copy, as take moves next_ while the workers still count their blocks from here.
  const int64_t first = next_;
  // Rounded up: 0 to 4096 are 4097 seeds, and (4096 + 4096) / 4096 gives 2 blocks.
  const int64_t blocks = (r.Range.Last - first + BlockSeeds) / BlockSeeds;
  const auto newMaker = [&]() -> TBlockMaker {
    // Each thread needs its own matcher, whose buffer and bar change; the shared pointer keeps it
    // one when the std::function is copied.
    auto matcher = std::make_shared<TSpanMatcher>(r);
    return [this, &r, first, matcher](
               int64_t block,
               const std::atomic<bool>& stop) -> std::optional<TBlockResult> {
      const int64_t from = first + block * BlockSeeds;
      const int64_t to = std::min(from + BlockSeeds - 1, r.Range.Last);
      TBlockResult result{to + 1, {}};
      if (!matcher->Match(from, to, result.Matches,
                          kept_ ? &kept_->Bar() : nullptr, &stop))
        return std::nullopt;
      return result;
    };
  };
  std::vector<TMapStats> entered;
  const auto take = [&](TBlockResult&& block) {
    const int64_t blockFirst = next_;
    std::span<const TMapStats> rows = block.Matches;
    next_ = block.Next;
    if (kept_) {
      entered.clear();
      int64_t at = blockFirst;  // the position of each match, in a list
      for (const TMapStats& stats : block.Matches) {
        while (r.List && r.SeedAt(at) != stats.Seed) ++at;
        // In a list, at moves on even when the map is refused, so a seed listed twice takes its
        // next position.
        if (kept_->Offer(stats, r.List ? at++ : stats.Seed))
          entered.push_back(stats);
      }
      rows = entered;
      progress_.Matches = static_cast<int64_t>(kept_->Size());
      progress_.Kth = kept_->Kth();
    } else if (r.Limit &&
               progress_.Matches + static_cast<int64_t>(rows.size()) >=
                   *r.Limit) {
      rows = rows.first(static_cast<size_t>(*r.Limit - progress_.Matches));
      // Searched exactly up to the last match kept: the position after its
      // occurrence in the block (a list may hold a seed more than once).
      const int32_t last = rows.back().Seed;
      // Finds which occurrence was the last kept: with the list 4, 8, 4, 6 cut after three rows,
      // seed 4 counts two, so next_ lands after the second 4.
      auto occurrences =
          std::count_if(rows.begin(), rows.end(),
                        [&](const TMapStats& s) { return s.Seed == last; });
      for (int64_t at = blockFirst; at < block.Next; ++at)
        if (r.SeedAt(at) == last && --occurrences == 0) {
          next_ = at + 1;
          break;
        }
      limited = true;
    }
    if (!kept_) progress_.Matches += static_cast<int64_t>(rows.size());
    progress_.Searched = next_ - request_.Range.First;
    const bool done = limited || next_ > r.Range.Last;
    if (OnRows && !OnRows(rows, next_)) return false;
    if (kept_ && !entered.empty() && OnKept) OnKept(kept_->Sorted());
    if (OnProgress && !OnProgress(progress_)) return false;
    return !done;
  };
  const auto idle = [&] { return !OnProgress || OnProgress(progress_); };
  RunInOrder(blocks, static_cast<unsigned>(std::max<int64_t>(1, r.Threads)),
             newMaker, take, idle);
  // next_ moves before the hooks are called, so a stop on the last block still counts as covered.
  if (limited) return TRoundEnd::Limit;
  return next_ > r.Range.Last ? TRoundEnd::Covered : TRoundEnd::Stopped;
}
