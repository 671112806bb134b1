/*
 * Keeps one status line on standard error and redraws it in place. Update drops calls that come
 * too soon, works out the speed and has Line pick the longest form that fits the terminal. A
 * window resize only sets a flag, which TerminalWidth takes up at the next draw. Finish ends a
 * drawn line, and the destructor calls it too.
 */
#include "cli/Progress.h"

#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <vector>

namespace {

// Starts true so that the first draw asks the terminal for its width.
std::atomic<bool> gResized{true};

extern "C" void OnResize(int) { gResized.store(true); }

int TerminalWidth() {
  static int width = 80;
  // The flag is cleared even when ioctl fails; the last known width (80 at first) then stays until
  // the next resize.
  if (gResized.exchange(false)) {
    winsize size{};
    if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
      width = size.ws_col;
  }
  return width;
}

std::string Duration(double seconds) {
  // Part seconds are cut off: 3725.9 gives "1:02:05", and 90000 gives "1d 01h".
  const auto s = static_cast<long long>(seconds);
  char text[48];
  if (s >= 86400)
    std::snprintf(text, sizeof text, "%lldd %02lldh", s / 86400, s / 3600 % 24);
  else
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", s / 3600,
                  s / 60 % 60, s % 60);
  return text;
}

}  // namespace

TProgress::TProgress(std::string verb, int64_t total, bool enabled,
                     int64_t startDone)
    : verb_(std::move(verb)),
      total_(total),
      startDone_(startDone),
      enabled_(enabled && isatty(STDERR_FILENO) == 1) {
  if (enabled_) {
    struct sigaction action {};
    action.sa_handler = OnResize;
    // Without SA_RESTART a resize could make a blocked read or write elsewhere in the program fail
    // with EINTR.
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(SIGWINCH, &action, nullptr);
  }
}

TProgress::~TProgress() { Finish(); }

std::string TProgress::Line(const std::string& verb, int64_t done,
                            int64_t total, double seedsPerSecond,
                            const std::string& extra, int width) {
  char fraction[32], counts[64], speed[32];
  std::snprintf(
      fraction, sizeof fraction, "%.1f%%",
      total > 0 ? 100.0 * static_cast<double>(done) / static_cast<double>(total)
                : 100.0);
  std::snprintf(counts, sizeof counts, " (%lld of %lld)",
                static_cast<long long>(done), static_cast<long long>(total));
  std::snprintf(speed, sizeof speed, ", %.0f seeds/s", seedsPerSecond);
  const std::string left =
      seedsPerSecond > 0
          ? ", " +
                Duration(static_cast<double>(total - done) / seedsPerSecond) +
                " left"
          : "";
  const std::string more = extra.empty() ? "" : ", " + extra;
  // From the fullest form to the barest.
  const std::string count = std::to_string(done);
  const std::vector<std::string> forms = total < 0 ? std::vector<std::string>{
      verb + " " + count + speed + more,
      verb + " " + count + more,
      count + more,
      count,
  } : std::vector<std::string>{
      verb + " " + fraction + counts + speed + more + left,
      verb + " " + fraction + speed + more + left,
      verb + " " + fraction + more + left,
      std::string(fraction) + more + left,
      std::string(fraction) + left,
      fraction,
  };
  for (const std::string& form : forms)
    if (static_cast<int>(form.size()) <= width) return form;
  // Nothing fits: Update then only clears the line.
  return {};
}

void TProgress::Update(int64_t done, const std::string& extra) {
  if (!enabled_) return;
  const auto now = Clock::now();
  // The first draw and the one that reaches a known total are exempt from the 200 ms limit, so the
  // line can end on 100%.
  if (drawn_ && now - last_ < std::chrono::milliseconds(200) &&
      (total_ < 0 || done < total_))
    return;
  last_ = now;
  drawn_ = true;
  const double seconds = std::chrono::duration<double>(now - start_).count();
  // With startDone 1000, reaching 1500 after 5 seconds is 100 seeds/s, not 300.
  const double rate =
      seconds > 0 ? static_cast<double>(done - startDone_) / seconds : 0;
  // One column short of the width: a full line would wrap on some terminals.
  const std::string line =
      Line(verb_, done, total_, rate, extra, TerminalWidth() - 1);
  // The escape sequence erases the old line, so a shorter one leaves no remains.
  std::fprintf(stderr, "\r\033[K%s", line.c_str());
  std::fflush(stderr);
}

void TProgress::Finish() {
  if (!drawn_) return;
  std::fputs("\n", stderr);
  // Makes a second Finish do nothing, such as the destructor's after an explicit call.
  drawn_ = false;
}
