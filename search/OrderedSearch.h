#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "core/MapStats.h"

// The maps of a block of seeds that pass the filter, in seed (or list)
// order: their stats, with the distance to the sketch when there is one.
struct TBlockResult {
  int64_t Next = 0;  // the first seed (or list position) after the block
  std::vector<TMapStats> Matches;
};

// What one worker thread runs: makes the result of a block, or nothing
// when it sees `stop` set on the way.
using TBlockMaker = std::function<std::optional<TBlockResult>(
    int64_t block, const std::atomic<bool>& stop)>;

// The engine of the search (TSearchDriver): blocks 0 ... count - 1 made on
// `threads` threads, each by a maker that `newMaker` gives the thread, and
// taken in order. Workers run at most a few blocks ahead of `take`. An
// exception anywhere (a thread that cannot start, a worker out of memory,
// `take`) stops the workers and passes through to the caller once they have
// ended: the first one, if several threads fail.
void RunInOrder(int64_t count, unsigned threads,
                const std::function<TBlockMaker()>& newMaker,
                const std::function<bool(TBlockResult&&)>& take,
                const std::function<bool()>& idle);
