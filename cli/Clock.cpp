/*
 * Prints the clock seed for given times of day or for now, or writes the seeds of a whole day as
 * binary. Each TIME is turned into milliseconds since midnight, the one form that ClockSeed and
 * TimeText are given. Bad input leaves as a TCliError before any output is written.
 */
#include <cstdio>
#include <ctime>
#include <optional>
#include <string>

#include "cli/Command.h"
#include "cli/Commands.h"
#include "cli/Errors.h"
#include "cli/Output.h"
#include "core/ClockSeed.h"

namespace {

constexpr uint32_t kMillisecondsPerDay = 86400000;

// "HH:MM", "HH:MM:SS" or "HH:MM:SS.mmm" with exactly these digit counts;
// nothing else.
std::optional<uint32_t> ParseTimeOfDay(const std::string& text) {
  // Gives -1 for anything but digits and does not check the length, so the caller must do that
  // first.
  const auto number = [&](size_t at, size_t digits) -> int {
    int n = 0;
    for (size_t i = at; i < at + digits; ++i) {
      if (text[i] < '0' || text[i] > '9') return -1;
      n = n * 10 + (text[i] - '0');
    }
    return n;
  };
  const size_t n = text.size();
  if ((n != 5 && n != 8 && n != 12) || text[2] != ':') return std::nullopt;
  if (n >= 8 && text[5] != ':') return std::nullopt;
  if (n == 12 && text[8] != '.') return std::nullopt;
  const int h = number(0, 2), m = number(3, 2);
  const int s = n >= 8 ? number(6, 2) : 0;
  const int ms = n == 12 ? number(9, 3) : 0;
  // The -1 of a non-digit fails these tests too. Milliseconds need no upper bound, as three digits
  // cannot exceed 999.
  if (h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59 || ms < 0)
    return std::nullopt;
  // For 12:34:56.789 this is ((12 * 60 + 34) * 60 + 56) * 1000 + 789 = 45296789.
  return static_cast<uint32_t>(((h * 60 + m) * 60 + s) * 1000 + ms);
}

std::string TimeText(uint32_t ms) {
  char text[16];
  std::snprintf(text, sizeof text, "%02u:%02u:%02u.%03u", ms / 3600000,
                ms / 60000 % 60, ms / 1000 % 60, ms % 1000);
  return text;
}

// localtime_r knows only whole seconds, so the milliseconds come from tv_nsec. The result is the
// reading of the local clock, not the time elapsed, which differs on days when the clocks change.
uint32_t NowSinceLocalMidnight() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  return static_cast<uint32_t>(
      ((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec) * 1000 +
      now.tv_nsec / 1000000);
}

// The seed of every millisecond of a day, in order, each as four bytes
// little-endian: for comparing builds (345,600,000 bytes).
void WriteWholeDay() {
  if (OutIsTerminal())
    throw TCliError(ExitUsage, "--whole-day writes binary; redirect it");
  std::string block;
  block.reserve(1 << 20);
  for (uint32_t ms = 0; ms < kMillisecondsPerDay; ++ms) {
    const auto seed = static_cast<uint32_t>(ClockSeed(ms));
    // Lowest byte first whatever the machine's own order: 0x01020304 is written as 04 03 02 01.
    for (int shift = 0; shift < 32; shift += 8)
      block.push_back(static_cast<char>(seed >> shift & 0xFF));
    // Four bytes at a time fill the block to exactly 1,048,576, so it never outgrows what was
    // reserved.
    if (block.size() >= (1 << 20)) {
      WriteOut(block);
      block.clear();
    }
  }
  // The day is no whole number of blocks: after 329 full ones, 618,496 bytes remain to be written.
  WriteOut(block);
}

}  // namespace

int RunClock(const std::vector<std::string>& args) {
  TCommand command("clock",
                   "Prints the seed that the window's \"ランダマイズ\" takes "
                   "at each TIME of "
                   "day (local time), or now.",
                   "\nExamples:\n"
                   "  vorlune-cli clock\n"
                   "  vorlune-cli clock 06:00 12:34:56.789\n");
  std::vector<std::string> times;
  bool wholeDay = false;
  command.App
      .add_option("TIME", times,
                  "HH:MM, HH:MM:SS or HH:MM:SS.mmm (00:00 to "
                  "23:59:59.999). Default: now.")
      ->type_name("");
  command.App.add_flag("--whole-day", wholeDay)->group("");  // for builds
  if (!command.Parse(args)) return ExitOk;

  if (wholeDay) {
    WriteWholeDay();
    return ExitOk;
  }
  // All times are read before any seed is printed, so one bad TIME among good ones gives an error
  // and no partial list.
  std::vector<uint32_t> moments;
  for (const std::string& text : times) {
    const auto ms = ParseTimeOfDay(text);
    if (!ms)
      throw TCliError(ExitUsage, "clock: " + Quoted(text) +
                                     " is not a time of day (HH:MM, "
                                     "HH:MM:SS or HH:MM:SS.mmm)");
    moments.push_back(*ms);
  }
  if (moments.empty()) moments.push_back(NowSinceLocalMidnight());
  std::string out;
  for (const uint32_t ms : moments)
    out += TimeText(ms) + "\t" + std::to_string(ClockSeed(ms)) + "\n";
  WriteOut(out);
  return ExitOk;
}
