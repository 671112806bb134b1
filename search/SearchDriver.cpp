#include "search/SearchDriver.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <unordered_map>

#include "search/OrderedSearch.h"

namespace {

// Seeds matched a call: the workers look at `stop` and at the distance
// still worth a match between calls.
constexpr int64_t kChunk = 256;

}  // namespace

TSpanMatcher::TSpanMatcher(const TSearchRequest& request)
    : request_(request), matcher_(request.Filter, request.Shape) {
  seeds_.reserve(kChunk);
}

bool TSpanMatcher::Match(int64_t from, int64_t to,
                         std::vector<TMapStats>& matches,
                         const std::atomic<int>* bar,
                         const std::atomic<bool>* stop) {
  const TSearchRequest& r = request_;
  for (int64_t at = from; at <= to; at += kChunk) {
    if (stop && stop->load()) return false;
    if (bar && !r.Top) {
      matcher_.SetWithin(bar->load());
    } else if (const int key = bar ? bar->load() : INT_MAX; key != INT_MAX) {
      // A map tying the K-th comes later in the order: it must beat it.
      if (r.Fewest)
        matcher_.Narrow(r.By, INT_MIN, key - 1);
      else
        matcher_.Narrow(r.By, 1 - key, INT_MAX);
    }
    seeds_.clear();
    for (int64_t i = at; i <= std::min(at + kChunk - 1, to); ++i)
      seeds_.push_back(r.SeedAt(i));
    matcher_.MatchMany(seeds_, matches);
  }
  return true;
}

TRankedMaps::TRankedMaps(const TSearchRequest& request)
    : request_(request),
      k_(static_cast<size_t>(request.Kept().value_or(0))),
      kept_(k_),
      bar_(request.Top ? INT_MAX : request.Filter.Within) {}

int TRankedMaps::KeyOf(const TMapStats& stats) const {
  const TSearchRequest& r = request_;
  if (!r.Top) return stats.Distance.value_or(0);
  const int value = MeasureValue(stats, r.By);
  return r.Fewest ? value : -value;
}

bool TRankedMaps::Offer(const TMapStats& stats, int64_t position) {
  const TSearchRequest& r = request_;
  if (!kept_.Offer(KeyOf(stats), r.Top ? position : stats.Seed, stats.Seed,
                   stats))
    return false;
  bar_.store(r.Top ? kept_.Bound() : std::min(r.Filter.Within, kept_.Bound()));
  return true;
}

std::optional<int> TRankedMaps::Kth() const {
  if (k_ == 0 || kept_.Size() < k_) return std::nullopt;
  return request_.Top && !request_.Fewest ? -kept_.Bound() : kept_.Bound();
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
  std::unordered_map<int32_t, int64_t> positions;
  for (const TMapStats& stats : kept) positions.emplace(stats.Seed, stats.Seed);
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
  const int64_t first = next_;
  const int64_t blocks = (r.Range.Last - first + BlockSeeds) / BlockSeeds;
  const auto newMaker = [&]() -> TBlockMaker {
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
  if (limited) return TRoundEnd::Limit;
  return next_ > r.Range.Last ? TRoundEnd::Covered : TRoundEnd::Stopped;
}
