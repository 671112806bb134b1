/*
 * Runs a search on a thread of its own and hands its rows to Python through a bounded queue. Run
 * fills the queue and sleeps while it is full, Next takes from its front, and Close sets stop_,
 * which ends the waits on both sides. One condition variable serves both directions, so waiters
 * are woken together and each tests its own condition again.
 */
#include "python/RowStream.h"

#include <optional>
#include <span>
#include <utility>

#include "search/SearchDriver.h"

TRowStream::TRowStream(TSearchRequest request)
    : request_(std::move(request)),
      columns_(StatsColumns(request_.Shape, request_.Distance(),
                            request_.RankColumn())) {
  // Started in the body, once the members are all built, because Run uses them at once.
  thread_ = std::thread([this] { Run(); });
}

TRowStream::~TRowStream() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  std::lock_guard join(joinMutex_);
  if (thread_.joinable()) thread_.join();
}

py::tuple TRowStream::Next() {
  for (;;) {
    std::optional<TMapStats> row;
    bool ended = false;
    WithoutGil([&] {
      std::unique_lock lock(mutex_);
      // The timeout brings the loop round to the signal check below even when no row comes.
      changed_.wait_for(lock, std::chrono::milliseconds(100),
                        [&] { return !rows_.empty() || ended_ || stop_; });
      // Rows go before the end flag, so what is still queued when the search finishes is handed
      // out first.
      if (!rows_.empty()) {
        row = rows_.front();
        rows_.pop_front();
        changed_.notify_all();
      } else {
        ended = ended_ || stop_;
      }
    });
    if (row) return RowOf(*row, columns_);
    if (ended) {
      Close();
      std::lock_guard lock(mutex_);
      if (failure_) {
        // Taken out as it is raised: one caller gets the failure, later calls a plain end of
        // iteration.
        const std::exception_ptr failure = std::exchange(failure_, nullptr);
        std::rethrow_exception(failure);
      }
      throw py::stop_iteration();
    }
    if (PyErr_CheckSignals() != 0) {  // Ctrl-C stops the search
      Close();
      throw py::error_already_set();
    }
  }
}

void TRowStream::Close() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  WithoutGil([&] {
    std::lock_guard join(joinMutex_);  // one thread joins, others wait
    if (thread_.joinable()) thread_.join();
    std::lock_guard lock(mutex_);
    rows_.clear();
  });
}

void TRowStream::Run() {
  std::exception_ptr failure;
  try {
    TSearchDriver driver(request_);
    const auto put = [&](std::span<const TMapStats> rows) {
      std::unique_lock lock(mutex_);
      for (const TMapStats& row : rows) {
        changed_.wait(lock,
                      [&] { return stop_ || rows_.size() < kMaxWaiting; });
        if (stop_) return false;
        rows_.push_back(row);
        changed_.notify_all();
      }
      return true;
    };
    driver.OnRows = [&](std::span<const TMapStats> rows, int64_t) {
      // A ranked search has its final rows after the run, so batches are passed over here and Kept
      // is queued instead.
      return request_.Ranked() || put(rows);
    };
    driver.OnProgress = [&](const TSearchProgress&) {
      std::lock_guard lock(mutex_);
      return !stop_;
    };
    if (driver.Run() && request_.Ranked()) put(driver.Kept());
  } catch (...) {
    failure = std::current_exception();
  }
  std::lock_guard lock(mutex_);
  // Set under the same lock as ended_, so whoever sees the end sees the failure too.
  failure_ = failure;
  ended_ = true;
  changed_.notify_all();
}
