/*
 * Splits a range into numbered blocks that worker threads take from a shared counter, and parks
 * each finished block in a map until the calling thread has handed over those before it. One mutex
 * guards the counters and the map; `ready` tells the caller that a block was parked, and `space`
 * tells the workers that the caller has moved on. Leaving the hand-over loop, normally or by an
 * exception, stops and joins the workers, since they use this call's locals by reference.
 */
#include "cli/OrderedSearch.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

void SearchInOrder(const TOrderedSearch& search,
                   const std::function<bool(TBlockResult&&)>& take,
                   const std::function<bool()>& idle) {
  const int64_t first = search.Range.First;
  // Rounded up, so that a short last block counts: 10000 seeds in blocks of 4096 make 3 blocks,
  // the last of 1808.
  const int64_t blocks =
      (search.Range.Count() + search.BlockSeeds - 1) / search.BlockSeeds;
  // Bounds the results held in memory while one block is slow: with 8 threads, block 32 is not
  // started before block 0 is taken.
  const int64_t window = 4 * static_cast<int64_t>(search.Threads);

  std::mutex mutex;
  std::condition_variable ready, space;
  int64_t nextBlock = 0;  // the next block a worker takes
  int64_t taken = 0;      // blocks handed to `take` so far
  std::map<int64_t, TBlockResult> done;
  std::atomic<bool> stop{false};

  const auto work = [&] {
    TSeedMatcher matcher(search.Filter, search.Shape);
    for (;;) {
      int64_t block;
      {
        std::unique_lock lock(mutex);
        space.wait(lock, [&] {
          return stop || nextBlock >= blocks || nextBlock < taken + window;
        });
        if (stop || nextBlock >= blocks) return;
        block = nextBlock++;
      }
      const int64_t from = first + block * search.BlockSeeds;
      const int64_t to =
          std::min(from + search.BlockSeeds - 1, search.Range.Last);
      TBlockResult result{to + 1, {}, 0, {}};
      for (int64_t at = from; at <= to; ++at) {
        // Once in 256 seeds, so that a stop or a smaller distance takes effect within a block
        // without atomic loads for every seed.
        if (((at - from) & 255) == 0) {
          if (stop) return;  // the block is dropped
          if (search.Within) matcher.SetWithin(search.Within->load());
        }
        const int32_t seed = search.List
                                 ? (*search.List)[static_cast<size_t>(at)]
                                 : static_cast<int32_t>(at);
        auto stats = matcher.Match(seed);
        if (!stats) continue;
        // Read before the reset below: ranking needs the distance even when the row does not show
        // it.
        const int distance = stats->Distance.value_or(0);
        if (!search.Distance) stats->Distance.reset();
        ++result.Matches;
        if (search.Ranked)
          result.Ranked.push_back(
              {distance, seed, StatsRow(*stats, search.Format)});
        else
          result.Rows += StatsRow(*stats, search.Format);
      }
      std::lock_guard lock(mutex);
      done[block] = std::move(result);
      ready.notify_one();
    }
  };
  std::vector<std::thread> workers;
  for (unsigned i = 0; blocks > 0 && i < search.Threads; ++i)
    workers.emplace_back(work);
  const auto end = [&] {
    {
      std::lock_guard lock(mutex);  // so that no waiting worker misses it
      stop = true;
    }
    space.notify_all();
    for (auto& worker : workers) worker.join();
  };

  try {
    while (taken < blocks) {
      TBlockResult result;
      {
        std::unique_lock lock(mutex);
        if (!ready.wait_for(lock, std::chrono::milliseconds(200),
                            [&] { return done.count(taken) > 0; })) {
          // `idle` runs unlocked, so that workers can go on delivering blocks meanwhile.
          lock.unlock();
          if (!idle()) break;
          continue;
        }
        result = std::move(done[taken]);
        done.erase(taken);
        ++taken;
      }
      space.notify_all();
      if (!take(std::move(result))) break;
    }
  } catch (...) {
    end();
    throw;
  }
  end();
}
