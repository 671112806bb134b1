#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "core/MapStats.h"
#include "core/SeedSearch.h"
#include "search/Nearest.h"
#include "search/SearchRequest.h"
#include "search/SeedList.h"

// Matches the seeds of a request, a stretch at a time, on one thread: the
// one loop that hands the matcher its seeds (a few hundred a call, so that
// the maps that reach the classification are classified many at once) and
// narrows what a match must beat between calls.
class TSpanMatcher {
 public:
  explicit TSpanMatcher(const TSearchRequest& request);

  // Appends the stats of the maps of positions from ... to (both included)
  // that pass, in order. Before each call of the matcher it reads the bar
  // a match must beat from `bar` (when given; TRankedMaps::Bar) and looks
  // at `stop` (when given): false when it stopped.
  bool Match(int64_t from, int64_t to, std::vector<TMapStats>& matches,
             const std::atomic<int64_t>* bar = nullptr,
             const std::atomic<bool>* stop = nullptr);

 private:
  const TSearchRequest& request_;
  TSeedMatcher matcher_;
  std::vector<int32_t> seeds_;
};

// What a request ranks a map by, as a key (the smaller the better): the
// distance to the sketch; the measure (negated for the most); the score,
// negated; the rarity. With a score or rarity, the stats take its column.
int64_t RankKeyOf(const TSearchRequest& request, TMapStats& stats);
// The value a map is ranked by, as a row says it: the distance, the
// measure, the score or the rarity.
int64_t RankValueOf(const TSearchRequest& request, TMapStats& stats);

// The K best maps among those offered, as the request ranks them: the
// nearest the sketch (ties: the smaller seed), or the most (the least) of
// a measure, the highest score, the rarest (ties: the first in the range
// or list). Offered in the order of the search, so that a map tying the
// K-th is never better.
class TRankedMaps {
 public:
  explicit TRankedMaps(const TSearchRequest& request);

  // Whether the map at this position entered the K best.
  bool Offer(const TMapStats& stats, int64_t position);
  // The bar a map must beat, as a ranking key: the distance within which
  // it may be (nearest), or the key the K-th has (top; kNoBar until K are
  // kept).
  static constexpr int64_t kNoBar = TNearest<int>::kNoBound;
  const std::atomic<int64_t>& Bar() const { return bar_; }
  size_t Size() const { return kept_.Size(); }
  // The K-th distance or value (measure, score, rarity), once K are kept.
  std::optional<int64_t> Kth() const;
  std::vector<TMapStats> Sorted() const;

 private:
  const TSearchRequest& request_;
  size_t k_;
  TNearest<TMapStats> kept_;
  std::atomic<int64_t> bar_;
};

// How far a search is.
struct TSearchProgress {
  int64_t Searched = 0;  // seeds (or list positions) searched from the start
  int64_t Total = 0;     // -1: not known (a list read as it comes)
  int64_t Matches = 0;   // rows given (nearest, top: the maps kept so far)
  // Nearest: the K-th distance; top: the K-th value; once K are kept.
  std::optional<int64_t> Kth;
};

// Where a search resumes: the next position, the matches given before it,
// and (nearest, top) the seeds that were among the kept then.
struct TSearchResume {
  std::optional<int64_t> Next;
  int64_t Matches = 0;
  std::vector<int32_t> Kept;
};

// Runs a request on its threads and hands what it finds to the program, on
// the calling thread, in the same order for any number of threads: every
// program's search.
class TSearchDriver {
 public:
  explicit TSearchDriver(const TSearchRequest& request);

  // The matches of each block, in seed (or list) order, and the position
  // after the block; with a limit, no more than it. With nearest or top,
  // the maps that entered the K kept when they were found (a resumable
  // output keeps them). False stops the search.
  std::function<bool(std::span<const TMapStats> rows, int64_t next)> OnRows;
  // With nearest or top: the K kept so far, best first, after each block
  // that changed them.
  std::function<void(const std::vector<TMapStats>& kept)> OnKept;
  // After each block and about five times a second while waiting. False
  // stops the search.
  std::function<bool(const TSearchProgress&)> OnProgress;
  // Blocks of this many seeds are shared out to the threads.
  int64_t BlockSeeds = 4096;

  // Searches from the start or from `resume` until the range ends, the
  // limit is reached or a hook says stop; true when the search is complete.
  // Exceptions of the workers and the hooks pass through.
  bool Run(const TSearchResume& resume = {});
  // The same over a list read as it comes, the request's List and Range
  // aside: positions count from 0 in the order the seeds come, and the
  // progress's Total is -1 (not known). True when the list ended or the
  // limit was reached; a bad line of the list throws once the rows before
  // it are given.
  bool Run(TSeedListFeed& feed);

  // The answer of a search for the nearest or the top, best first.
  std::vector<TMapStats> Kept() const;
  const TSearchProgress& Progress() const { return progress_; }
  // The position after the last one searched: with a limit reached, after
  // the seed of the last match.
  int64_t Next() const { return next_; }

 private:
  // Keeps again the maps of `seeds`, kept before a resume.
  void Restore(const std::vector<int32_t>& seeds);
  // Searches from next_ to the end of r's range: whether it got there, the
  // limit was reached first, or a hook said stop.
  enum class TRoundEnd { Covered, Limit, Stopped };
  TRoundEnd Round(const TSearchRequest& r);

  const TSearchRequest& request_;
  std::optional<TRankedMaps> kept_;
  TSearchProgress progress_;
  int64_t next_;
};
