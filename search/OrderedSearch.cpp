/*
 * Worker threads claim block numbers under one mutex, make the blocks unlocked and park the
 * results in a map keyed by block. The calling thread removes them in ascending order and runs
 * `take` and `idle` itself, so those callbacks need no locking against each other. Every way out
 * after the workers start goes through `end`, which joins them before the locals they reference
 * disappear.
 */
#include "search/OrderedSearch.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

void RunInOrder(int64_t count, unsigned threads,
                const std::function<TBlockMaker()>& newMaker,
                const std::function<bool(TBlockResult&&)>& take,
                const std::function<bool()>& idle) {
  // Bounds the results held in memory when one block is slow: with 8 threads and 10 blocks taken,
  // only blocks below 42 may start.
  const int64_t window = 4 * static_cast<int64_t>(threads);
  std::mutex mutex;
  std::condition_variable ready, space;
  int64_t nextBlock = 0;  // the next block a worker takes
  int64_t taken = 0;      // blocks handed to `take` so far
  std::map<int64_t, TBlockResult> done;
  std::atomic<bool> stop{false};
  std::exception_ptr failure;  // the first a worker met

  const auto work = [&] {
    try {
      const TBlockMaker make = newMaker();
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
        std::optional<TBlockResult> result = make(block, stop);
        // A maker may return nothing only once `stop` is set; otherwise the caller would keep
        // waiting for this block.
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
    // If a thread fails to start, the outer catch still joins the earlier ones; destroying a
    // joinable std::thread would terminate the program.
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
      TBlockResult result;
      {
        std::unique_lock lock(mutex);
        if (!ready.wait_for(lock, std::chrono::milliseconds(200),
                            [&] { return failure || done.count(taken) > 0; })) {
          // `idle` runs unlocked so that workers can deliver while it works.
          lock.unlock();
          if (!idle()) break;
          continue;
        }
        // A failure wins over a block that is ready, so nothing more is taken after it is seen.
        if (failure) break;
        result = std::move(done[taken]);
        done.erase(taken);
        ++taken;
      }
      // Taking a block moved the window up by one, which may let a waiting worker start.
      space.notify_all();
      if (!take(std::move(result))) break;
    }
  } catch (...) {
    end();
    throw;
  }
  end();
  // Read without the lock because all workers have been joined.
  if (failure) std::rethrow_exception(failure);
}
