#include "search/SeedList.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "core/SeedText.h"
#include "io/Quoted.h"
#include "search/SearchError.h"
#include "search/SeedRange.h"

namespace {

class TSeedListReader {
 public:
  explicit TSeedListReader(const std::string& path)
      : path_(path),
        name_(path == "-" ? "standard input"
                          : "the seed list " + Quoted(path)) {}

  std::vector<int32_t> Read() {
    const bool stdinput = path_ == "-";
    const int fd = stdinput
                       ? STDIN_FILENO
                       : ::open(path_.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) Unreadable(errno);
    try {
      char buffer[1 << 16];
      for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) Unreadable(errno);
        if (n == 0) break;
        Take({buffer, static_cast<size_t>(n)});
      }
      if (!line_.empty()) Judge();
    } catch (...) {
      if (!stdinput) ::close(fd);
      throw;
    }
    if (!stdinput) ::close(fd);
    return std::move(seeds_);
  }

 private:
  [[noreturn]] void Unreadable(int error) const {
    throw TSearchError("cannot read " + name_ + ": " + std::strerror(error));
  }
  [[noreturn]] void Refuse(const std::string& why) const {
    throw TSearchError(name_ + ", line " + std::to_string(number_) + ": " +
                       why);
  }

  void Take(std::string_view bytes) {
    while (!bytes.empty()) {
      const size_t newline = bytes.find('\n');
      const std::string_view part = bytes.substr(0, newline);
      if (part.find('\0') != std::string_view::npos)
        Refuse("it holds a NUL byte, so this is no list of seeds");
      if (line_.size() + part.size() > kMaxSeedListLine + 1)  // + CR
        Refuse("it is longer than " + std::to_string(kMaxSeedListLine) +
               " bytes, which no seed needs: " +
               Quoted(line_ + std::string(part), 60));
      line_ += part;
      if (newline == std::string_view::npos) return;
      Judge();
      bytes.remove_prefix(newline + 1);
    }
  }

  void Judge() {
    std::string_view text = line_;
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    const size_t first = text.find_first_not_of(" \t");
    if (first != std::string_view::npos && text[first] != '#') {
      text = text.substr(first, text.find_last_not_of(" \t") + 1 - first);
      try {
        seeds_.push_back(StrToSeed(text));
      } catch (const EConvertError&) {
        Refuse(NotASeed(text));
      }
    }
    line_.clear();
    ++number_;
  }

  std::string path_, name_;
  std::string line_;  // line number_ so far
  int64_t number_ = 1;
  std::vector<int32_t> seeds_;
};

}  // namespace

std::vector<int32_t> ReadSeedList(const std::string& path) {
  return TSeedListReader(path).Read();
}
