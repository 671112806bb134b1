#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

// One thread that runs jobs strictly in the order they are posted: the
// files the windows write, so that the last favourites written are the
// last ones set. Finish (or the destructor) runs what was posted, then
// ends the thread.
class TJobThread {
 public:
  TJobThread();
  ~TJobThread() { Finish(); }
  TJobThread(const TJobThread&) = delete;
  TJobThread& operator=(const TJobThread&) = delete;

  // A job posted after Finish runs at once, on the caller's thread.
  void Post(std::function<void()> job);
  void Finish();

 private:
  void Run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  bool ending_ = false;
  std::thread thread_;  // last: starts once the rest is ready
};
