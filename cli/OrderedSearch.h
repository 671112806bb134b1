#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cli/SeedRange.h"
#include "cli/StatsFormat.h"
#include "core/SeedSearch.h"

// A match ranked by its distance to the sketch, with its row.
struct TRankedRow {
  int Distance = 0;
  int32_t Seed = 0;
  std::string Row;
};

// The rows a block of seeds gave: all in Rows or, in a ranked search, each
// in Ranked.
struct TBlockResult {
  int64_t Next = 0;  // the first seed (or list position) after the block
  std::string Rows;
  int64_t Matches = 0;
  std::vector<TRankedRow> Ranked;
};

struct TOrderedSearch {
  TSeedRange Range;  // seeds, or positions in List when there is one
  const std::vector<int32_t>* List = nullptr;
  TSearchFilter Filter;
  TOutputFormat Format = TOutputFormat::Csv;
  bool Shape = false;     // the shape columns in every row
  bool Distance = false;  // the distance column in every row
  // A search for the nearest maps: rows go to Ranked, and Within, when
  // given, is the largest distance still worth a row (lowered as the
  // search goes; the workers follow it).
  bool Ranked = false;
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
