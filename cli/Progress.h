#pragma once

#include <chrono>
#include <cstdint>
#include <string>

// A progress line on standard error, only when it is a terminal, redrawn
// a few times a second and never wider than the terminal (its width is
// read again when the window is resized): the line shortens by dropping
// its less important parts, the fraction and the time left going last.
class TProgress {
 public:
  // `total` -1: not known (the line has no fraction and no time left).
  // `startDone` of `total` were done before (a resumed search): they count
  // towards the fraction but not towards the speed.
  TProgress(std::string verb, int64_t total, bool enabled = true,
            int64_t startDone = 0);
  ~TProgress();

  // `extra` is shown after the speed (for example "12 matches").
  void Update(int64_t done, const std::string& extra = {});
  void Finish();

  // The line for the given state, at most `width` characters (none when
  // even the shortest form does not fit).
  static std::string Line(const std::string& verb, int64_t done, int64_t total,
                          double seedsPerSecond, const std::string& extra,
                          int width);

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
