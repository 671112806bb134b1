#pragma once

// The rows of a search for Python, as they come (find_iter), and the one
// way the module waits without the GIL.
#include <pybind11/pybind11.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "core/MapStats.h"
#include "search/SearchRequest.h"

namespace py = pybind11;

// Runs `wait` without the GIL, which it takes back after, unless the
// interpreter is ending: a daemon thread still waiting then never returns
// (taking the GIL back would end the thread through C++ frames that cannot
// be unwound), and the process ends around it as it would around Python.
template <class Wait>
void WithoutGil(Wait&& wait) {
  PyThreadState* const state = PyEval_SaveThread();
  try {
    wait();
  } catch (...) {
    PyEval_RestoreThread(state);
    throw;
  }
  while (_Py_IsFinalizing()) std::this_thread::sleep_for(std::chrono::hours(1));
  PyEval_RestoreThread(state);
}

// A row as a tuple of the columns' values.
inline py::tuple RowOf(const TMapStats& stats,
                       const std::vector<TStatsColumn>& columns) {
  py::tuple row(columns.size());
  for (size_t i = 0; i < columns.size(); ++i)
    row[i] = ColumnValue(stats, columns[i]).value_or(0);
  return row;
}

// The rows of a search as they come, for a search too large to hold: the
// driver runs on a thread of its own and waits while kMaxWaiting rows wait
// to be taken, so memory stays bounded whatever the search finds. Safe from
// any number of Python threads: each row goes to one of them, and close()
// from any thread stops the search and waits for its thread, once.
class TRowStream {
 public:
  static constexpr size_t kMaxWaiting = 1 << 16;

  explicit TRowStream(TSearchRequest request);
  ~TRowStream();

  // The next row, a tuple in the tool's column order.
  py::tuple Next();
  // Stops the search, waits for its thread and drops the rows not taken.
  void Close();

 private:
  void Run();

  const TSearchRequest request_;
  const std::vector<TStatsColumn> columns_;
  std::mutex mutex_;  // guards what follows, up to joinMutex_
  std::condition_variable changed_;
  std::deque<TMapStats> rows_;
  bool stop_ = false, ended_ = false;
  std::exception_ptr failure_;
  std::mutex joinMutex_;  // held by the one thread that joins thread_
  std::thread thread_;
};
