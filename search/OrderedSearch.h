#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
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
template <class TResult>
using TMakerOf = std::function<std::optional<TResult>(
    int64_t block, const std::atomic<bool>& stop)>;
using TBlockMaker = TMakerOf<TBlockResult>;

// The engine of the search (TSearchDriver) and of the census: blocks
// 0 ... count - 1 made on `threads` threads, each by a maker that `newMaker`
// gives the thread, and taken in order. Workers run at most a few blocks
// ahead of `take`. An exception anywhere (a thread that cannot start, a
// worker out of memory, `take`) stops the workers and passes through to the
// caller once they have ended: the first one, if several threads fail.
template <class TResult>
void RunInOrderOf(int64_t count, unsigned threads,
                  const std::function<TMakerOf<TResult>()>& newMaker,
                  const std::function<bool(TResult&&)>& take,
                  const std::function<bool()>& idle) {
  const int64_t window = 4 * static_cast<int64_t>(threads);
  std::mutex mutex;
  std::condition_variable ready, space;
  int64_t nextBlock = 0;  // the next block a worker takes
  int64_t taken = 0;      // blocks handed to `take` so far
  std::map<int64_t, TResult> done;
  std::atomic<bool> stop{false};
  std::exception_ptr failure;  // the first a worker met

  const auto work = [&] {
    try {
      const TMakerOf<TResult> make = newMaker();
      for (;;) {
        int64_t block;
        {
          std::unique_lock lock(mutex);
          space.wait(lock, [&] {
            return stop || nextBlock >= count || nextBlock < taken + window;
          });
          if (stop || nextBlock >= count) return;
          block = nextBlock++;
        }
        std::optional<TResult> result = make(block, stop);
        if (!result) return;  // stopped: the block is dropped
        std::lock_guard lock(mutex);
        done[block] = std::move(*result);
        ready.notify_one();
      }
    } catch (...) {
      {
        std::lock_guard lock(mutex);
        if (!failure) failure = std::current_exception();
        stop = true;
      }
      ready.notify_all();
      space.notify_all();
    }
  };
  std::vector<std::thread> workers;
  const auto end = [&] {
    {
      std::lock_guard lock(mutex);  // so that no waiting worker misses it
      stop = true;
    }
    space.notify_all();
    for (auto& worker : workers) worker.join();
  };

  try {
    for (unsigned i = 0; count > 0 && i < threads; ++i) {
      try {
        workers.emplace_back(work);
      } catch (const std::system_error& e) {
        throw std::system_error(e.code(), "cannot start worker thread " +
                                              std::to_string(i + 1) + " of " +
                                              std::to_string(threads));
      }
    }
    while (taken < count) {
      TResult result;
      {
        std::unique_lock lock(mutex);
        if (!ready.wait_for(lock, std::chrono::milliseconds(200),
                            [&] { return failure || done.count(taken) > 0; })) {
          lock.unlock();
          if (!idle()) break;
          continue;
        }
        if (failure) break;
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
  if (failure) std::rethrow_exception(failure);
}

inline void RunInOrder(int64_t count, unsigned threads,
                       const std::function<TBlockMaker()>& newMaker,
                       const std::function<bool(TBlockResult&&)>& take,
                       const std::function<bool()>& idle) {
  RunInOrderOf<TBlockResult>(count, threads, newMaker, take, idle);
}
