#pragma once

#include <chrono>
#include <cstdint>
#include <string>

// A progress line on standard error, redrawn at most a few times a second,
// and only when standard error is a terminal.
class TProgress {
 public:
  // `startDone` of `total` were done before (a resumed search): they count
  // towards the fraction but not towards the speed.
  TProgress(std::string verb, int64_t total, bool enabled = true,
            int64_t startDone = 0);
  ~TProgress();

  // `extra` is appended to the line (for example "12 matches").
  void Update(int64_t done, const std::string& extra = {});
  void Finish();

 private:
  using Clock = std::chrono::steady_clock;
  std::string verb_;
  int64_t total_;
  int64_t startDone_;
  bool enabled_;
  bool drawn_ = false;
  Clock::time_point start_ = Clock::now();
  Clock::time_point last_{};
};
