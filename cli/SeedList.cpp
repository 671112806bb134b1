/*
 * Reads a whole seed list into memory, from a file or from standard input for `-`, then cuts it
 * into lines and converts each line that is neither blank nor a comment. The order of the list and
 * its duplicates are kept. The first line that fails to convert ends the reading with an
 * exception, so a caller gets every seed or none.
 */
#include "cli/SeedList.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "cli/Errors.h"
#include "core/SeedText.h"

namespace {

// An input that cannot be read is a bad argument: nothing has been done.
[[noreturn]] void Unreadable(const std::string& path, int error) {
  throw TCliError(ExitUsage, "cannot read the seed list '" + path +
                                 "': " + std::strerror(error));
}

std::string ReadAllOf(const std::string& path) {
  const bool stdinput = path == "-";
  const int fd = stdinput
                     ? STDIN_FILENO
                     : ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) Unreadable(path, errno);
  std::string text;
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // close() may set errno itself, so the reason of the failed read is kept first.
      const int error = errno;
      if (!stdinput) ::close(fd);
      Unreadable(path, error);
    }
    if (n == 0) break;
    text.append(buffer, static_cast<size_t>(n));
  }
  if (!stdinput) ::close(fd);
  return text;
}

}  // namespace

std::vector<int32_t> ReadSeedList(const std::string& path) {
  const std::string text = ReadAllOf(path);
  std::vector<int32_t> seeds;
  size_t at = 0;
  for (int64_t number = 1; at < text.size(); ++number) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + at, end - at);
    // A last line without '\n' puts `at` one past the end, which ends the loop. Skipped lines
    // still count, so the number in an error matches the file.
    at = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos || line[first] == '#') continue;
    try {
      seeds.push_back(StrToSeed(line));
    } catch (const EConvertError& e) {
      throw TCliError(
          ExitUsage,
          "the seed list '" +
              (path == "-" ? std::string("(standard input)") : path) +
              "', line " + std::to_string(number) + ": " + e.what());
    }
  }
  return seeds;
}
