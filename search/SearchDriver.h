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

// Matches the seeds of a request, a stretch at a time, on one thread: the
// one loop that hands the matcher its seeds (a few hundred a call, so that
// the maps that reach the classification are classified many at once) and
// narrows the distance a match may have between calls.
class TSpanMatcher {
 public:
  explicit TSpanMatcher(const TSearchRequest& request);

  // Appends the stats of the maps of positions from ... to (both included)
  // that pass, in order. Before each call of the matcher it reads the
  // distance still worth a match from `within` (when given) and looks at
  // `stop` (when given): false when it stopped.
  bool Match(int64_t from, int64_t to, std::vector<TMapStats>& matches,
             const std::atomic<int>* within = nullptr,
             const std::atomic<bool>* stop = nullptr);

 private:
  const TSearchRequest& request_;
  TSeedMatcher matcher_;
  std::vector<int32_t> seeds_;
};

// The K maps nearest the sketch among those offered, and the distance a
// map must beat to be kept: the request's within until K are kept, then
// the K-th distance.
class TNearestMaps {
 public:
  explicit TNearestMaps(const TSearchRequest& request);

  // Whether the map entered the K nearest.
  bool Offer(const TMapStats& stats);
  const std::atomic<int>& Within() const { return within_; }
  size_t Size() const { return nearest_.Size(); }
  // The K-th distance, once K are kept.
  std::optional<int> Farthest() const;
  std::vector<TMapStats> Sorted() const;

 private:
  int limit_;
  size_t k_;
  TNearest<TMapStats> nearest_;
  std::atomic<int> within_;
};

// How far a search is.
struct TSearchProgress {
  int64_t Searched = 0;  // seeds (or list positions) searched from the start
  int64_t Total = 0;
  int64_t Matches = 0;          // rows given (nearest: the maps kept so far)
  std::optional<int> Farthest;  // nearest: the K-th distance, once K are kept
};

// Where a search resumes: the next position, the matches given before it,
// and (nearest) the seeds that were among the nearest then.
struct TSearchResume {
  std::optional<int64_t> Next;
  int64_t Matches = 0;
  std::vector<int32_t> Nearest;
};

// Runs a request on its threads and hands what it finds to the program, on
// the calling thread, in the same order for any number of threads: every
// program's search.
class TSearchDriver {
 public:
  explicit TSearchDriver(const TSearchRequest& request);

  // The matches of each block, in seed (or list) order, and the position
  // after the block; with a limit, no more than it. With nearest, the maps
  // that entered the K nearest when they were found (a resumable output
  // keeps them). False stops the search.
  std::function<bool(std::span<const TMapStats> rows, int64_t next)> OnRows;
  // With nearest: the K nearest so far, nearest first, after each block
  // that changed them.
  std::function<void(const std::vector<TMapStats>& nearest)> OnNearest;
  // After each block and about five times a second while waiting. False
  // stops the search.
  std::function<bool(const TSearchProgress&)> OnProgress;
  // Blocks of this many seeds are shared out to the threads.
  int64_t BlockSeeds = 4096;

  // Searches from the start or from `resume` until the range ends, the
  // limit is reached or a hook says stop; true when the search is complete.
  // Exceptions of the workers and the hooks pass through.
  bool Run(const TSearchResume& resume = {});

  // The answer of a search for the nearest, nearest first.
  std::vector<TMapStats> Nearest() const;
  const TSearchProgress& Progress() const { return progress_; }
  // The position after the last one searched: with a limit reached, after
  // the seed of the last match.
  int64_t Next() const { return next_; }

 private:
  const TSearchRequest& request_;
  std::optional<TNearestMaps> nearest_;
  TSearchProgress progress_;
  int64_t next_;
};
