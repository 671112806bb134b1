/*
 * Passes jobs from posting threads to one worker through a queue; the queue and ending_ are
 * touched only under mutex_, so a job is either queued before the end or run by its poster.
 */
#include "window/JobThread.h"

TJobThread::TJobThread() : thread_([this] { Run(); }) {}

void TJobThread::Post(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    if (!ending_) {
      jobs_.push_back(std::move(job));
      wake_.notify_one();
      return;
    }
  }
  job();
}

void TJobThread::Finish() {
  {
    std::lock_guard lock(mutex_);
    ending_ = true;
  }
  wake_.notify_one();
  if (thread_.joinable()) thread_.join();
}

void TJobThread::Run() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return ending_ || !jobs_.empty(); });
      if (jobs_.empty()) return;  // ending, and all is done
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    // Runs unlocked, so Post never waits for a job in progress.
    job();
  }
}
