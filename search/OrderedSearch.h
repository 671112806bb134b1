#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "core/SeedSearch.h"
#include "search/SeedRange.h"

// The maps of a block of seeds that pass the filter, in seed (or list)
// order: their stats, with the distance to the sketch when there is one.
// What is printed of them is the program's affair.
struct TBlockResult {
  int64_t Next = 0;  // the first seed (or list position) after the block
  std::vector<TMapStats> Matches;
};

struct TOrderedSearch {
  TSeedRange Range;  // seeds, or positions in List when there is one
  const std::vector<int32_t>* List = nullptr;
  TSearchFilter Filter;
  bool Shape = false;  // the shape of every match
  // When given, the largest distance still worth a match (lowered as the
  // search goes, by a search for the nearest maps; the workers follow it).
  const std::atomic<int>* Within = nullptr;
  unsigned Threads = 1;
  int64_t BlockSeeds = 4096;
};

// Searches the range in blocks of seeds on several threads and hands each
// block's result to `take` strictly in ascending order, on the calling
// thread, so the output is the same for any number of threads. `take`
// returns false to stop; `idle` is called about five times a second while
// the next block is awaited and returns false to stop.
void SearchInOrder(const TOrderedSearch& search,
                   const std::function<bool(TBlockResult&&)>& take,
                   const std::function<bool()>& idle);

// What one worker thread runs: makes the result of a block, or nothing
// when it sees `stop` set on the way.
using TBlockMaker = std::function<std::optional<TBlockResult>(
    int64_t block, const std::atomic<bool>& stop)>;

// The engine of SearchInOrder: blocks 0 ... count - 1 made on `threads`
// threads, each by a maker that `newMaker` gives the thread, and taken in
// order. Workers run at most a few blocks ahead of `take`. An exception
// anywhere (a thread that cannot start, a worker out of memory, `take`)
// stops the workers and passes through to the caller once they have ended:
// the first one, if several threads fail.
void RunInOrder(int64_t count, unsigned threads,
                const std::function<TBlockMaker()>& newMaker,
                const std::function<bool(TBlockResult&&)>& take,
                const std::function<bool()>& idle);
