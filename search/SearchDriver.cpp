#include "search/SearchDriver.h"

#include <algorithm>
#include <memory>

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
                         const std::atomic<int>* within,
                         const std::atomic<bool>* stop) {
  for (int64_t at = from; at <= to; at += kChunk) {
    if (stop && stop->load()) return false;
    if (within) matcher_.SetWithin(within->load());
    seeds_.clear();
    for (int64_t i = at; i <= std::min(at + kChunk - 1, to); ++i)
      seeds_.push_back(request_.SeedAt(i));
    matcher_.MatchMany(seeds_, matches);
  }
  return true;
}

TNearestMaps::TNearestMaps(const TSearchRequest& request)
    : limit_(request.Filter.Within),
      k_(static_cast<size_t>(request.Nearest.value_or(0))),
      nearest_(k_),
      within_(limit_) {}

bool TNearestMaps::Offer(const TMapStats& stats) {
  if (!nearest_.Offer(stats.Distance.value_or(0), stats.Seed, stats))
    return false;
  within_.store(std::min(limit_, nearest_.Bound()));
  return true;
}

std::optional<int> TNearestMaps::Farthest() const {
  if (k_ == 0 || nearest_.Size() < k_) return std::nullopt;
  return nearest_.Bound();
}

std::vector<TMapStats> TNearestMaps::Sorted() const {
  std::vector<TMapStats> sorted;
  for (auto& entry : nearest_.Sorted()) sorted.push_back(entry.Payload);
  return sorted;
}

TSearchDriver::TSearchDriver(const TSearchRequest& request)
    : request_(request), next_(request.Range.First) {}

std::vector<TMapStats> TSearchDriver::Nearest() const {
  return nearest_ ? nearest_->Sorted() : std::vector<TMapStats>{};
}

bool TSearchDriver::Run(const TSearchResume& resume) {
  const TSearchRequest& r = request_;
  next_ = resume.Next.value_or(r.Range.First);
  progress_ = {next_ - r.Range.First, r.Range.Count(), resume.Matches, {}};
  if (r.Nearest) {
    nearest_.emplace(r);
    // The maps that were among the nearest, found again: the same stats.
    TSeedMatcher matcher(r.Filter, r.Shape);
    std::vector<TMapStats> kept;
    matcher.MatchMany(resume.Nearest, kept);
    for (const TMapStats& stats : kept) nearest_->Offer(stats);
    progress_.Matches = static_cast<int64_t>(nearest_->Size());
    progress_.Farthest = nearest_->Farthest();
  }
  const auto limitReached = [&] {
    return r.Limit && progress_.Matches >= *r.Limit;
  };
  if (next_ > r.Range.Last || limitReached()) return true;

  bool done = false;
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
                          nearest_ ? &nearest_->Within() : nullptr, &stop))
        return std::nullopt;
      return result;
    };
  };
  std::vector<TMapStats> entered;
  const auto take = [&](TBlockResult&& block) {
    const int64_t blockFirst = next_;
    std::span<const TMapStats> rows = block.Matches;
    next_ = block.Next;
    if (nearest_) {
      entered.clear();
      for (const TMapStats& stats : block.Matches)
        if (nearest_->Offer(stats)) entered.push_back(stats);
      rows = entered;
      progress_.Matches = static_cast<int64_t>(nearest_->Size());
      progress_.Farthest = nearest_->Farthest();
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
      done = true;
    }
    if (!nearest_) progress_.Matches += static_cast<int64_t>(rows.size());
    progress_.Searched = next_ - r.Range.First;
    done = done || next_ > r.Range.Last;
    if (OnRows && !OnRows(rows, next_)) return false;
    if (nearest_ && !entered.empty() && OnNearest)
      OnNearest(nearest_->Sorted());
    if (OnProgress && !OnProgress(progress_)) return false;
    return !done;
  };
  const auto idle = [&] { return !OnProgress || OnProgress(progress_); };
  RunInOrder(blocks, static_cast<unsigned>(std::max<int64_t>(1, r.Threads)),
             newMaker, take, idle);
  return done;
}
