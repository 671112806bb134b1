#include "Progress.h"

#include <unistd.h>

#include <cstdio>

TProgress::TProgress(std::string verb, int64_t total, bool enabled,
                     int64_t startDone)
    : verb_(std::move(verb)),
      total_(total),
      startDone_(startDone),
      enabled_(enabled && isatty(STDERR_FILENO) == 1) {}

TProgress::~TProgress() { Finish(); }

void TProgress::Update(int64_t done, const std::string& extra) {
  if (!enabled_) return;
  const auto now = Clock::now();
  if (drawn_ && now - last_ < std::chrono::milliseconds(200) && done < total_)
    return;
  last_ = now;
  drawn_ = true;
  const double seconds = std::chrono::duration<double>(now - start_).count();
  const double rate = seconds > 0 ? (done - startDone_) / seconds : 0;
  char eta[32] = "--:--:--";
  if (rate > 0) {
    const auto left = static_cast<long long>((total_ - done) / rate);
    std::snprintf(eta, sizeof eta, "%02lld:%02lld:%02lld", left / 3600,
                  left / 60 % 60, left % 60);
  }
  std::fprintf(stderr, "\r\033[K%s %lld of %lld (%.1f%%), %.0f seeds/s%s%s, %s left",
               verb_.c_str(), static_cast<long long>(done),
               static_cast<long long>(total_),
               total_ > 0 ? 100.0 * done / total_ : 100.0, rate,
               extra.empty() ? "" : ", ", extra.c_str(), eta);
  std::fflush(stderr);
}

void TProgress::Finish() {
  if (!drawn_) return;
  std::fputs("\n", stderr);
  drawn_ = false;
}
